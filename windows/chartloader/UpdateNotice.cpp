// The Chart Loader's side of chart update notices: starting the monitor, handing its notice to the main
// window, and 1-click loading of the folder it found.
#include "windows/chartloader/TCIMainWin.h"
#include "chartloader/SetupManager.h"

#include "chartloader/ChartUpdateMonitor.h"
#include "exchangeset/S63Manager.h"
#include "senc/OstrelS63Manager.h"

#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

// The last argument is true only when ostrelS63Manager exists and its builder is available; the
// short circuit keeps a null pointer from being followed.
void TCIMainWin::StartUpdateMonitor(const std::string& folder, const std::string& secondFolder)
{
    // The operator is in the loader already, or switched the monitoring off.
    if (isVisible() || UpdateMonitorDisabled)
        return;
    // Anything thrown while starting is swallowed, so the caller goes on without a monitor.
    try {
        ChartUpdateMonitorThread::Start(this, folder, secondFolder,
                                        ostrelS63Manager && ostrelS63Manager->m_BuilderAvailable);
    } catch (...) {
    }
}

bool TCIMainWin::HasUpdateNotice()
{
    // Once the window is visible a pending notice is dropped, not kept for later.
    if (isVisible()) {
        NoticeFolder.clear();
        NoticeSecondFolder.clear();
        NoticeText.clear();
        NoticeDatabase.clear();
        return false;
    }
    return !NoticeText.empty();
}

TCIMainWin::UpdateNotice TCIMainWin::TakeUpdateNotice()
{
    std::lock_guard hold(NoticeLock);
    // The copy has to come before the clearing; a second call then returns empty fields, so one
    // notice is handed out once.
    UpdateNotice notice{NoticeFolder, NoticeSecondFolder, NoticeText, NoticeDatabase};
    NoticeFolder.clear();
    NoticeSecondFolder.clear();
    NoticeText.clear();
    NoticeDatabase.clear();
    return notice;
}

void TCIMainWin::OneClickLoad(const std::string& folder, const std::string& secondFolder)
{
    if (!g_s63Manager)
        return;
    OneClickActive = true;
    try {
        std::string f1 = folder, f2 = secondFolder;
        // The same folder given twice would otherwise come round again through NextSourceFolder.
        if (f2 == f1)
            f2.clear();
        // When only the second folder exists it moves into first place, and nothing is left to
        // follow it.
        if (!IsExistingFolder(f1) && IsExistingFolder(f2)) {
            f1 = f2;
            f2.clear();
        }
        if (IsExistingFolder(f1)) {
            SourceFolder = f1;
            if (isVisible()) {
                if (PageControlMain->currentWidget() != TabMain)
                    PageControlMain->setCurrentWidget(TabMain);
                if (PageControlMainSub->currentWidget() != TabLoadCharts)
                    PageControlMainSub->setCurrentWidget(TabLoadCharts);
                DetectSource();
                repaint();
            } else {
                show();
            }
            // The load action of the page the source brought up, without its questions.
            QWidget* page = PageControlChartRight->currentWidget();
            if (page == TabChartS63 && ButtonLoadChartsS63->isEnabled()) {
                // With IncludeAioPending set the window stays open after the charts, because the
                // overlay is still to come.
                CloseWhenFinished = !IncludeAioPending;
                ButtonLoadChartsS63Click();
            } else if (page == TabChartS63Media && ButtonLoadChartsS63Media->isEnabled()) {
                CloseWhenFinished = true;
                ButtonLoadChartsS63Media->click();
            } else if (page == TabChartTrummel && ButtonOstrelLoadCharts->isEnabled()) {
                CloseWhenFinished = true;
                ButtonLoadChartsS63Click();
            } else if (page == TabChartCM93v3 && setupManager) {
                // State 1 picks Install and State 3 picks Update; with another state choice stays
                // null and nothing is started.
                QRadioButton* choice = setupManager->State == 1 ? radInstall
                                       : setupManager->State == 3 ? radUpdate
                                                                    : nullptr;
                // isHidden() asks about the button's own hide flag, so a parent not yet on screen
                // does not rule the choice out.
                if (choice && !choice->isHidden() && choice->isEnabled()) {
                    CloseWhenFinished = true;
                    choice->setChecked(true);
                    btnDBExecuteClick();
                }
            }
            NextSourceFolder = IsExistingFolder(f2) ? f2 : std::string();
        }
    } catch (...) {
    }
    // Placed after the try block so that the flag is also cleared when a step has thrown.
    OneClickActive = false;
}
