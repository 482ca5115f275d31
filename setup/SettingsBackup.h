// The station's settings archive ("V-setup-<digits>.vsz" on the service drive): written at every close of
// the set-up program, read back by "Restore saved default values". Entries carry bare file names.
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Archive entries in their order: bare name and the file it is taken from. Listed files that do not
// exist are left out.
std::vector<std::pair<QString, QString>> SettingsBackupItems(const QString& programFolder);

// Writes the archive of the program folder's settings to the service drive when one is there and its
// marker is writable. Written aside, then renamed over the old archive. False when nothing was written.
bool WriteSettingsBackup(const QString& programFolder, const QString& systemDigits);

// The entries of an archive, each checked whole; empty with `error` set when the archive is damaged, is
// not a settings archive or names a member with a folder or an unsafe name.
struct ArchiveEntry {
    QString name;
    QByteArray bytes;
};
std::vector<ArchiveEntry> ReadSettingsArchive(const QByteArray& archive, QString* error);

// Puts the entries of a checked archive into place: the station's own dta4.res and monitor type file
// stay, a complete colour set goes to the Color folder, the rest to the program folder. Every file is
// written aside before any is renamed into place; when one cannot be put into place, the files
// already replaced are put back. False, with every file as it was, when a file could not be written.
bool RestoreSettingsEntries(const std::vector<ArchiveEntry>& entries, const QString& programFolder);
