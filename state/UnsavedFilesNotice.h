// What the operator is told of files that could not be saved (a full disk, a folder that cannot be written):
// which file and why, and that it keeps what it held before.
#pragma once

#include <QString>

// From now on every file write that fails is noted and told in a warning box on the GUI thread, soon after.
void InstallUnsavedFilesNotice();

// Shows the failures noted and not yet told; the exit calls it after its save, when no later turn of the event
// loop may come. A file is told once per run for one reason, except at exit (`atExit`), which tells each
// failure of its own save.
void TellUnsavedFiles(bool atExit = false);

// The text for one file.
QString UnsavedFileText(const QString& path, const QString& reason);
