// The operator's control settings as a user settings file holds them: the current display preset's chart
// display settings and viewing groups, then one key per setting, each applied to the main window's control
// the moment it is read.
#pragma once

#include <QString>

class IniDocument;
class TForm1;

// Writes the "MapConfig" and "ViewGroups" sections of the current display preset and every setting's key
// into the document, in file order; other keys of the document stay. False when a section cannot be written.
bool WriteUserSettings(const TForm1& form, const QString& path, IniDocument& ini);

// Reads the file into the settings and the main window's controls: the viewing groups, the chart display
// settings, then every key in file order with the setting's present value as default, so that a missing or
// unreadable key leaves its setting as it is. A list choice beyond its list is taken as unreadable. Ends
// with the presentation the file names and the chart views asked to take the display preset.
void ApplyUserSettings(TForm1& form, const QString& path);
