// What the operator is told of a settings file that is there but cannot be read (damaged, cut short, too
// large): which file and why. Its settings take their defaults, and the program does not write over it.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

// From now on each ini file refused as it is read is told in a "Settings" box on the GUI thread, soon after;
// files named in `toldByOwner` (file names) are told by the part that reads them.
void InstallDamagedSettingsNotice(QStringList toldByOwner);

// Shows the refusals noted and not yet told.
void TellDamagedSettingsFiles();

// The text for one file.
QString DamagedSettingsFileText(const QString& path, const std::string& reason);
