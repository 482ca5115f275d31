// Event callbacks of the managers and the chart views.
#include "overlays/ManagerEvents.h"

#include "overlays/ChartRedrawSteps.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "safety/DangerStep.h"
#include "senc/Splash.h"
#include "settings/TranslatedMessage.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/StartupState.h"
#include "state/StartupSteps.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstdio>
#include <functional>

ManagerEventState ManagerEvents;

namespace {

constexpr int kManagerProgress = 1;
constexpr int kManagerDatabases = 4;
constexpr int kManagerUpdatesSetAside = 8;
constexpr int kViewDrawn = 1;
constexpr int kViewLookAhead = 4;
constexpr int kViewRouteCheck = 5;
constexpr int kViewDatabases = 6;
constexpr int kAlertsChanged = 0;
constexpr int kDangerUpdateRunning = 1;

// Runs the work at once when the caller is already on the application object's thread. Otherwise
// the work is queued there and the caller goes on without waiting, so the work must hold copies of
// what it uses. Without an application object it is dropped.
void RunOnGuiThread(std::function<void()> work)
{
    QObject* target = QCoreApplication::instance();
    if (!target)
        return;
    if (QThread::currentThread() == target->thread())
        work();
    else
        QMetaObject::invokeMethod(target, std::move(work), Qt::QueuedConnection);
}

} // namespace

int OnChartManagerEvent(std::int32_t event, std::int32_t value, void*, std::int32_t, const char* text)
{
    // Log lines (event 0) are on the debug output already.
    if (event == kManagerProgress && text) {
        // Copied because the queued work may run after this callback has returned, when the
        // caller's text may be gone.
        const std::string line = text;
        RunOnGuiThread([line] { SplashStatus(line); });
    } else if (event == kManagerDatabases) {
        mainWindowState.ChartDatabaseListPending = true;
    } else if (event == kManagerUpdatesSetAside && text) {
        // The path and the outcome are copied for the same reason. The path is read as UTF-8 while
        // the message goes through FromCp1252, so it is filled in only after that conversion.
        const QString path = QString::fromStdString(text);
        const bool moved = value == 0;
        RunOnGuiThread([path, moved] {
            const QString message = FromCp1252(
                moved ? LanguageText("FormMU", "m60",
                                     "The manual updates could not be read and are not shown. The damaged "
                                     "file was kept as %1")
                      : LanguageText("FormMU", "m61",
                                     "The manual updates could not be read and are not shown. The damaged "
                                     "file %1 could not be moved: no new manual updates are kept."));
            // Looked up when the box is about to be shown, not when the event arrived. Without a
            // main window the box simply has no parent.
            MainWindowLink* window = MainWindow();
            ShowMessageBox(window ? window->Window() : nullptr, message.arg(path),
                           QStringLiteral("Manual Update"), MB_OK | MB_ICONWARNING);
        });
    }
    return 0;
}

int OnMainViewEvent(int event, int value, MapView*, int, const char*)
{
    // Log lines (event 3) are on the debug output already.
    if (event == kViewDrawn) {
        // While SystemInitialised is false, a drawing with value 1 only sets it, which also opens
        // the overview and server callbacks below. The next such drawing is the first to raise
        // MainChartImageReady.
        if (value != 1)
            ChartRedraw.MainChartRepaintPending = true;
        else if (!startupState.SystemInitialised)
            startupState.SystemInitialised = true;
        else
            ChartRedraw.MainChartImageReady = true;
    } else if (event == kViewRouteCheck) {
        ManagerEvents.RouteCheckFinished = true;
    } else if (event == kViewDatabases) {
        mainWindowState.ChartDatabaseListPending = true;
    }
    // Any word from the view ends the wait shown on the chart timer.
    StartupSteps.ChartRedrawSeconds = -1;
    return 0;
}

int OnMiniViewEvent(int event, int value, MapView* view, int value2, const char*)
{
    if (!startupState.SystemInitialised)
        return 0;
    if (event == kViewDrawn) {
        ChartRedraw.MiniChartImageReady = true;
    } else if (event == kViewLookAhead) {
        // The pending flag goes up last, after the count, the view and the danger step have this
        // report. A second report before the first is taken replaces the count and the view.
        ManagerEvents.DangerObjectsCount = value;
        ManagerEvents.DangerObjectsView = view;
        ManagerEvents.LookAheadDangers.NoteLookAheadEvent(value, value2, true);
        ManagerEvents.DangerResultsPending = true;
    }
    return 0;
}

int OnServerViewEvent(int event, int, MapView*, int, const char*)
{
    // The value is not looked at here, unlike in the main view's callback.
    if (event == kViewDrawn && startupState.SystemInitialised)
        ChartRedraw.ServerChartImageReady = true;
    return 0;
}

int OnAlarmManagerEvent(int event, int value, int, int, const char*)
{
    if (event != kAlertsChanged)
        return 0;
    // A change reported from inside the manager's danger update is refreshed by the next tick.
    if (value == kDangerUpdateRunning) {
        ManagerEvents.AlarmStatePending = true;
        return 0;
    }
    // This refresh also covers a request left by an earlier event. The flag is cleared before the
    // command runs, so a request raised during the command is kept for the next tick.
    ManagerEvents.AlarmStatePending = false;
    if (MainWindowLink* window = MainWindow())
        window->Run(MainCommand::UpdateAlarmState);
    return 0;
}

int OnRadarOverlayError(int event, int stage, int error, int, const char*)
{
    if (!ManagerEvents.RadarOverlayPresent)
        return 0;
    // Only event 1 also asks for the overlay to be switched off; the other cases just change the
    // message code. An event without a case leaves the last code standing.
    switch (event) {
    case 0:
        ManagerEvents.RadarOverlayState = 0;
        break;
    case 1:
        ManagerEvents.RadarOverlayState = 99;
        ManagerEvents.RadarOverlayOffPending = true;
        break;
    case 5: {
        char text[96];
        // The fixed words take 34 characters and two 32-bit numbers at most 11 each, 56 in all, so
        // the text fits the buffer uncut.
        std::snprintf(text, sizeof text, "Radar overlay error: stage %d error %d", stage, error);
        // The text is stored before code 98 is set, so that the code does not appear beside the
        // text of an earlier error.
        ManagerEvents.RadarOverlayErrorText = text;
        ManagerEvents.RadarOverlayState = 98;
        break;
    }
    case 6:
        ManagerEvents.RadarOverlayState = 97;
        break;
    case 7:
        ManagerEvents.RadarOverlayState = 96;
        break;
    case 8:
        ManagerEvents.RadarOverlayState = 95;
        break;
    default:
        break;
    }
    return 0;
}
