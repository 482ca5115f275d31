// Where user settings files live by default and the files chosen names stand for; the dialogs start in the
// folder, but the operator may choose a file anywhere.
#pragma once

#include <QString>

// "user_settings" in the program folder, made when it does not exist; empty when it cannot be made.
QString UserSettingsFolder();

// The file a save writes for the name chosen in the dialog: ".vrlcfg" appended unless the name already ends
// so (in any case). A relative name counts from the folder. Empty when the name typed is blank, "." or "..",
// or a folder stands at that path.
QString UserSettingsSavePath(const QString& folder, const QString& chosen);

// The file a load reads: the chosen name as it stands (a relative name counted from the folder), when it
// names an existing file; empty otherwise.
QString UserSettingsLoadPath(const QString& folder, const QString& chosen);
