// Whole-file reading and writing aside with a rename, so no reader ever sees half a file.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class FileReadStatus { Ok, Missing, Failed };

// Reads the whole file into `bytes` (emptied unless Ok), or its first `maxBytes` bytes. Missing when there is no
// such file, Failed when it exists but cannot be read.
FileReadStatus ReadFileBytes(const QString& path, std::string& bytes, std::size_t maxBytes = SIZE_MAX);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`; the old file stays intact
// and no temporary file remains when anything fails (any write, flush or sync). The folder must exist. On
// failure `error`, when given, holds the reason the file system gave; without it the failure reporter is told.
bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error = nullptr);

// Told of each file that could not be saved, with the reason, from the thread that wrote it, unless its writer
// took the reason itself; the program sets it once so the operator learns which file was not saved. Empty:
// nobody is told.
using FileWriteFailureReporter = std::function<void(const QString& path, const QString& reason)>;
void SetFileWriteFailureReporter(FileWriteFailureReporter reporter);
// For writers that do not go through WriteFileAtomically (files appended to).
void ReportFileWriteFailure(const QString& path, const QString& reason);
