// Where user settings files live and which chosen names are accepted: only plain files directly in the
// folder, so a name from the operator never reaches another folder.
#pragma once

#include <QString>

// "user_settings" in the program folder, made when it does not exist; empty when it cannot be made.
QString UserSettingsFolder();

// The file a save writes for the name chosen in the dialog: ".vrlcfg" appended unless the name already ends
// so (in any case). A relative name counts from the folder. Empty when the file would not lie directly in
// the folder, or the name typed is blank, "." or "..".
QString UserSettingsSavePath(const QString& folder, const QString& chosen);

// The file a load reads: the chosen name as it stands, when it names a regular file (not a link) directly
// in the folder; empty otherwise.
QString UserSettingsLoadPath(const QString& folder, const QString& chosen);
