// Chart library: removable media arriving with the folders of the last chart loads.
#include "mainwindow/Form1.h"
#include "chartlibrary/FormCCErrorReport.h"
#include "chartlibrary/RemovableMedia.h"
#include "windows/chartloader/TCIMainWin.h"
#include "exchangeset/S57Importer.h"
#include "state/MainIniValues.h"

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
    S57Importer* importer = CIMainWin ? CIMainWin->LoadProgress.g_s57Importer : nullptr;
    if (importer && FormCCErrorReport)
        importer->reportWindow = [](const std::string& message, const std::string&) {
            return FormCCErrorReport ? FormCCErrorReport->Ask(QString::fromStdString(message), CIMainWin) : 1;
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
        // The folders of the last loads moved to the new medium; the update monitor looks there and offers
        // what it finds (it starts nothing while the loader is open or the operator switched it off).
        const std::string chartPath =
            OnMedium(QString::fromStdString(MainIniValues.LatestChartLoadPath), medium).toStdString();
        const std::string aioPath =
            OnMedium(QString::fromStdString(MainIniValues.LatestAioLoadPath), medium).toStdString();
        if (CIMainWin && (QFileInfo(QString::fromStdString(chartPath)).isDir() ||
                          QFileInfo(QString::fromStdString(aioPath)).isDir()))
            CIMainWin->StartUpdateMonitor(chartPath, aioPath);
    }
}
