// Chart library: removable media arriving with the folders of the last chart loads.
#include "app/Form1.h"
#include "app/MainIniValues.h"
#include "chartlibrary/RemovableMedia.h"
#include "chartloader/TCIMainWin.h"

#include <QDir>
#include <QFileInfo>

void TForm1::CreateChartLibrary()
{
    MediaMounts = new removablemedia::MountTable(QStringLiteral("/proc/self/mounts"), this);
}

void TForm1::LoadChartLibraryInitials() {}

void TForm1::ChartLibrarySecondTick() {}

void TForm1::OnVolumesChanged()
{
    CheckServiceMarkers();
    if (!MediaMounts)
        return;
    for (const QString& medium : MediaMounts->Arrived()) {
        MediaChartPath = removablemedia::OnMedium(QString::fromStdString(LatestChartLoadPath), medium);
        MediaAioPath = removablemedia::OnMedium(QString::fromStdString(LatestAioLoadPath), medium);
        const QString found = QFileInfo(MediaChartPath).isDir() ? MediaChartPath
                              : QFileInfo(MediaAioPath).isDir() ? MediaAioPath
                                                                 : QString();
        // The loader offers the medium's charts unless the operator uses it or switched the offer off.
        if (found.isEmpty() || !CIMainWin || CIMainWin->isVisible() || UpdateMonitorDisabled ||
            RunningLoaderJobs > 0)
            continue;
        CIMainWin->SelectFolder(QDir(found).absolutePath());
        CIMainWin->show();
        return;
    }
}
