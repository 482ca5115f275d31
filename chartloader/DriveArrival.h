// Drives arriving: a folder of the [Drives] setting that comes into existence is a medium put in. The
// folders of the last chart and overlay loads, moved onto it, are given to the chart update monitor.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>

namespace chartupdates {

// The path with its drive part (a drive letter such as "E:", a removable mount folder, or one of the
// `drives` folders holding it) replaced by `drive`; unchanged when it has none.
std::string MovedToDrive(const std::string& path, const QString& drive, const QStringList& drives);

// Follows the drive folders; Arrived() gives those that exist now and did not at the last look (none at
// the first look: drives present at start have not arrived).
class DriveFolders : public QObject {
public:
    using QObject::QObject;
    QStringList Arrived();

private:
    bool first_ = true;
    QStringList present_;
};

// One second of the main window: a drive that arrived starts the monitor on the last load folders moved
// onto it, when either exists there.
void WatchDrives(DriveFolders& drives);

} // namespace chartupdates
