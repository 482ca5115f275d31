// Chart library: removable media arriving with the folders of the last chart loads.
#include "app/Form1.h"
#include "app/MainIniValues.h"
#include "chartlibrary/FormCCErrorReport.h"
#include "chartlibrary/RemovableMedia.h"
#include "chartloader/TCIMainWin.h"
#include "exchangeset/S57Importer.h"

#include <QDir>
#include <QFileInfo>

void TForm1::CreateChartLibrary()
{
    auto* mounts = new removablemedia::MountTable(QStringLiteral("/proc/self/mounts"), this);
    mounts->setObjectName(QStringLiteral("MediaMounts"));
}

void TForm1::LoadChartLibraryInitials()
{
    // The importer asks the operator through the error report, placed over the chart loader.
    if (g_s57Importer && FormCCErrorReport)
        g_s57Importer->reportWindow = [](const std::string& message, const std::string&) {
            return FormCCErrorReport ? FormCCErrorReport->Ask(QString::fromStdString(message), CIMainWin) : 2;
        };
}

void TForm1::ChartLibrarySecondTick() {}

void removablemedia::OnVolumesChanged(TForm1* form)
{
    form->CheckServiceMarkers();
    auto* mounts = dynamic_cast<MountTable*>(form->findChild<QObject*>(QStringLiteral("MediaMounts")));
    if (!mounts)
        return;
    for (const QString& medium : mounts->Arrived()) {
        const QString chartPath = OnMedium(QString::fromStdString(LatestChartLoadPath), medium);
        const QString aioPath = OnMedium(QString::fromStdString(LatestAioLoadPath), medium);
        const QString found = QFileInfo(chartPath).isDir() ? chartPath
                              : QFileInfo(aioPath).isDir() ? aioPath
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
