// Drives arriving and going through the drive folders of the settings; an arrival starts the chart update
// monitor.
#include "chartloader/DriveArrival.h"

#include "chartlibrary/RemovableMedia.h"
#include "chartloader/ChartUpdateMonitor.h"
#include "state/MainIniValues.h"
#include "state/ServiceMarkers.h"

#include <QDir>
#include <QFileInfo>

namespace chartupdates {

namespace {

// Finds out which configured drive folders have appeared or gone between two looks, and hands the
// last load paths, moved onto a folder that appeared, to a monitor callback. DriveFolders
// remembers what the previous look found, so Look has to be called repeatedly on the same object.
// Its list of arrivals is what WatchDrives takes. WatchDrives rewrites both stored paths through
// MovedToDrive and calls the monitor at most once.
QStringList DriveFolderList()
{
    QStringList folders;
    for (char letter = 'C'; letter <= 'G'; ++letter)
        if (const QString folder = DriveFolder(letter); !folder.isEmpty())
            folders << QDir::cleanPath(folder);
    return folders;
}

} // namespace

std::string MovedToDrive(const std::string& path, const QString& drive, const QStringList& drives)
{
    const QString text = QString::fromStdString(path);
    QString part = removablemedia::MediumOf(text);
    // The slash is added before comparing so that "/srv/drives/E" does not match a path below
    // "/srv/drives/EX".
    if (part.isEmpty())
        for (const QString& folder : drives)
            if (text == folder || text.startsWith(folder + QLatin1Char('/')))
                part = folder;
    if (part.isEmpty() || drive.isEmpty())
        return path;
    QString moved = text;
    return moved.replace(part, drive, Qt::CaseSensitive).toStdString();
}

DriveChange DriveFolders::Look()
{
    QStringList now;
    for (const QString& folder : DriveFolderList())
        if (QFileInfo(folder).isDir())
            now << folder;
    DriveChange change;
    if (!first_) {
        for (const QString& folder : now)
            if (!present_.contains(folder))
                change.arrived << folder;
        for (const QString& folder : present_)
            if (!now.contains(folder))
                change.gone << folder;
    }
    first_ = false;
    // The whole list is replaced at each look, so one arrival or removal is reported a single
    // time.
    present_ = now;
    return change;
}

void WatchDrives(const QStringList& arrived, const MonitorStart& startMonitor)
{
    if (arrived.isEmpty() || !startMonitor)
        return;
    const QStringList all = DriveFolderList();
    for (const QString& drive : arrived) {
        const std::string chartPath = MovedToDrive(MainIniValues.LatestChartLoadPath, drive, all);
        const std::string aioPath = MovedToDrive(MainIniValues.LatestAioLoadPath, drive, all);
        // One existing folder is enough, so the monitor may be given a second path that does not
        // exist.
        if (IsExistingFolder(chartPath) || IsExistingFolder(aioPath)) {
            startMonitor(chartPath, aioPath);
            return;
        }
    }
}

} // namespace chartupdates
