// Event callbacks of the chart manager and the chart views.
#include "app/ManagerEvents.h"

#include "app/Form1.h"
#include "app/Splash.h"
#include "app/StartupState.h"
#include "platform/win/Cp1252.h"

#include <QDebug>
#include <QMetaObject>
#include <QThread>

#include <functional>

namespace {

// Receives events from the chart manager, the views and the alert manager, and moves work that
// touches windows to the GUI thread. Drawn events end in a panel update, progress texts in the
// splash line. Alert changes only set a flag for the main cycle. The callbacks all return 0.
constexpr int kEventProgress = 1;
constexpr int kViewEventDrawn = 1;
constexpr int kViewEventLog = 3;

void RunOnGuiThread(std::function<void()> work)
{
    // Without an application object there is no thread to run on, and the work is dropped.
    QObject* target = QCoreApplication::instance();
    if (!target)
        return;
    // On the GUI thread the work is done before this returns; from another thread it runs later.
    if (QThread::currentThread() == target->thread())
        work();
    else
        QMetaObject::invokeMethod(target, std::move(work), Qt::QueuedConnection);
}

void RepaintPanel(QWidget* TForm1::*panel)
{
    // Form1 and the panel are tested when the work runs, as they may have changed since it was
    // queued.
    RunOnGuiThread([panel] {
        if (Form1 && Form1->*panel)
            (Form1->*panel)->update();
    });
}

} // namespace

int OnChartManagerEvent(std::int32_t event, std::int32_t, void*, std::int32_t, const char* text)
{
    if (event == kEventProgress && text) {
        // Copied because queued work may run after the caller's text is gone.
        const std::string line = text;
        RunOnGuiThread([line] { SplashStatus(line); });
    }
    return 0;
}

int OnMainViewEvent(int event, int value, MapView*, int, const char* text)
{
    if (event == kViewEventDrawn && value == 1) {
        RunOnGuiThread([] {
            if (!SystemInitialised)
                SystemInitialised = true;
        });
        RepaintPanel(&TForm1::MapPanel);
    } else if (event == kViewEventLog && text) {
        qDebug().noquote() << FromCp1252(text);
    }
    return 0;
}

int OnMiniViewEvent(int event, int value, MapView*, int, const char*)
{
    if (event == kViewEventDrawn && value == 1)
        RepaintPanel(&TForm1::MiniPanel);
    return 0;
}

int OnServerViewEvent(int, int, MapView*, int, const char*)
{
    return 0;
}

bool AlarmStatePending = false;

int OnAlarmManagerEvent(int event, int, int, int, const char*)
{
    // The alert displays are refreshed by the main cycle, never from inside the manager's change.
    if (event == 0)
        AlarmStatePending = true;
    return 0;
}
