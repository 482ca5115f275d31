// Drives arriving and going: a folder of the [Drives] setting that comes into existence is a medium put in,
// one that disappears a medium taken out. The folders of the last chart and overlay loads, moved onto an
// arrived medium, are given to the chart update monitor.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace chartupdates {

// The path with its drive part (a drive letter such as "E:", a removable mount folder, or one of the
// `drives` folders holding it) replaced by `drive`; unchanged when it has none.
std::string MovedToDrive(const std::string& path, const QString& drive, const QStringList& drives);

// What changed among the drive folders since the last look.
struct DriveChange {
    QStringList arrived, gone;
    bool Any() const { return !arrived.isEmpty() || !gone.isEmpty(); }
};

// Follows the drive folders; Look() gives those that exist now and did not at the last look, and those that
// went (nothing at the first look: drives present at start have not arrived).
class DriveFolders : public QObject {
public:
    using QObject::QObject;
    DriveChange Look();

private:
    bool first_ = true;
    QStringList present_;
};

// Starts the chart update monitor on a chart folder and an overlay folder (the loader window's).
using MonitorStart = std::function<void(const std::string& chartFolder, const std::string& aioFolder)>;

// A drive that arrived starts the monitor on the last load folders moved onto it, when either exists there;
// nothing starts without a monitor.
void WatchDrives(const QStringList& arrived, const MonitorStart& startMonitor);

} // namespace chartupdates
