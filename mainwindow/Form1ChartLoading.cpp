// Chart loading: the Chart Loader releases a chart database through the main window before it rewrites
// it, and has the main window take it back afterwards; the main window runs the chart update monitor and
// offers what it finds.
#include "mainwindow/Form1.h"

#include "chartengine/MapManager.h"
#include "chartloader/ChartUpdateMonitor.h"
#include "chartloader/DriveArrival.h"
#include "windows/chartloader/ChartUpdateOffer.h"
#include "windows/chartloader/TCIMainWin.h"
#include "senc/DravnSyncManager.h"
#include "senc/Splash.h"
#include "state/MainIniValues.h"

void TForm1::CreateChartLoading()
{
    auto* drives = new chartupdates::DriveFolders(this);
    drives->setObjectName(QStringLiteral("DriveFolders"));
}

void TForm1::LoadChartLoadingInitials()
{
    AttachChartLoader();
    // The operator's choice from the settings file reaches the loader's switch.
    if (CIMainWin)
        CIMainWin->UpdateMonitorDisabled = MainIniValues.DisableChartUpdateMonitor;
}

void TForm1::ChartLoadingSecondTick()
{
    // The loader window may come after the main window's start.
    AttachChartLoader();
    if (auto* drives =
            dynamic_cast<chartupdates::DriveFolders*>(findChild<QObject*>(QStringLiteral("DriveFolders")))) {
        // A medium put in or taken out may carry the service marker.
        const chartupdates::DriveChange change = drives->Look();
        if (change.Any())
            CheckServiceMarkers();
        if (CIMainWin)
            chartupdates::WatchDrives(change.arrived,
                                      [](const std::string& chartFolder, const std::string& aioFolder) {
                                          CIMainWin->StartUpdateMonitor(chartFolder, aioFolder);
                                      });
    }
    chartupdates::SecondTick(*this);
}

void TForm1::AttachChartLoader()
{
    if (!CIMainWin || CIMainWin->releaseChartDatabase)
        return;
    CIMainWin->releaseChartDatabase = [this](const std::string& name) { return UnloadChartDatabase(name); };
    CIMainWin->reattachChartDatabase = [this](const std::string& name) { ReloadChartDatabase(name); };
}

namespace chartupdates {

namespace {

std::string offeredFolder, offeredSecondFolder;

void Offer(TForm1& form)
{
    const TCIMainWin::UpdateNotice notice = CIMainWin->TakeUpdateNotice();
    if (notice.text.empty())
        return;
    const std::string line1 = notice.text.size() < 41 ? notice.text + " found for " + notice.database + "."
                                                      : notice.text + " found.";
    // Loading into the database in use takes it away for a while: that offer is shown as a caution.
    const bool inUse = g_MapManager && g_MapManager->IsDatabaseLoaded(notice.database);
    const std::string line2 = inUse ? "WARNING: " + notice.database + " will be unavailable while loading!"
                                    : "Load charts to " + notice.database + " now?";
    form.HideChartWindows(true);
    offeredFolder = notice.folder;
    offeredSecondFolder = notice.secondFolder;
    form.ShowMessagePanel(line1, line2, "Load Charts", "Later", inUse ? 1 : 0, false, -1,
                          kMessageChartUpdates);
}

} // namespace

void SecondTick(TForm1& form)
{
    if (!CIMainWin)
        return;
    OfferCountdowns& countdowns = form.chartUpdateCountdowns;
    if (--countdowns.MonitorSeconds <= 0) {
        countdowns.MonitorSeconds = 3600;
        if (IsExistingFolder(MainIniValues.LatestChartLoadPath) ||
            IsExistingFolder(MainIniValues.LatestAioLoadPath))
            CIMainWin->StartUpdateMonitor(MainIniValues.LatestChartLoadPath, MainIniValues.LatestAioLoadPath);
    }
    if (--countdowns.NoticeSeconds <= 0) {
        countdowns.NoticeSeconds = 10;
        if (!(frmSplash && frmSplash->isVisible()) && CIMainWin->HasUpdateNotice())
            Offer(form);
    }
}

void LoadOfferedCharts()
{
    if (!CIMainWin || !(IsExistingFolder(offeredFolder) || IsExistingFolder(offeredSecondFolder)))
        return;
    CIMainWin->OneClickLoad(offeredFolder, offeredSecondFolder);
    CIMainWin->IncludeAioPending = false;
}

} // namespace chartupdates
