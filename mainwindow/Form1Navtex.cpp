// NAVTEX messages: their store, window and marks on the chart.
#include "mainwindow/Form1.h"
#include "overlays/NavtexMarks.h"
#include "overlays/StaticOverlays.h"
#include "overlays/ViewOverlayContext.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/MainOutput.h"
#include "sensors/NavtexSentences.h"
#include "sensors/NavtexStore.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorSlot.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"
#include "tools/NavtexDlg.h"

#include <QPainter>

namespace {

// The receiver is asked for its masks 10 s after start, every minute while the window lists no message,
// then hourly.
constexpr int kFirstMaskQuery = 10;
constexpr int kMaskQueryRetry = 60;
constexpr int kMaskQueryInterval = 3600;
// At the widest scales the marks are drawn only while the window is put away.
constexpr int kWideScaleStep = 18;

bool ReceiverOnSerialPort()
{
    const int port = SetupParameters.sensor_port[kSlotNavtex];
    return port >= 1 && port <= 12;
}

} // namespace

void TForm1::CreateNavtex()
{
    staticOverlaySteps.navtexMarks = [](QPainter& canvas) {
        if (Form1)
            Form1->DrawNavtexMarks(&canvas);
    };
    DispatcherHandlers.InputHooks.refreshNavtexWindow = [] {
        if (NavtexDlg)
            NavtexDlg->RefreshList();
    };
}

void TForm1::LoadNavtexInitials()
{
    // The store and the receiver's masks start empty with every run.
    ClearNavtexMessages();
    ResetNavtexCollection();
    NavtexReceiverMasks.clear();
    DispatcherHandlers.NavtexMaskQueryCountdown = kFirstMaskQuery;
    if (SetupParameters.show_navtex)
        LoadNavtexMessages(NavtexFilePath());
    if (NavtexDlg)
        NavtexDlg->RefreshList();
}

void TForm1::NavtexSecondTick()
{
    if (DispatcherHandlers.NavtexStore.NavtexNewMessage) {
        DispatcherHandlers.NavtexStore.NavtexNewMessage = false;
        if (NavtexDlg)
            NavtexDlg->RefreshList();
        mainWindowState.ChartRedrawRequest = true;
    }
    if (ReceiverOnSerialPort() && DispatcherHandlers.NavtexMaskQueryCountdown > 0 &&
        --DispatcherHandlers.NavtexMaskQueryCountdown == 0) {
        const bool listed = NavtexDlg && NavtexDlg->RowSlot(1) >= 0;
        DispatcherHandlers.NavtexMaskQueryCountdown = listed ? kMaskQueryInterval : kMaskQueryRetry;
        DispatcherHandlers.OutputRequests.NavtexRequestPending = true;
    }
}

void TForm1::SaveNavtexStore()
{
    if (SetupParameters.show_navtex)
        SaveNavtexMessages(NavtexFilePath());
}

void TForm1::DrawNavtexMarks(QPainter* canvas)
{
    const bool windowShown = NavtexDlg && NavtexDlg->isVisible();
    if (!canvas || !SetupParameters.show_navtex || !toolBarController.NavtexWanted || !g_map ||
        (StartupSteps.ScaleStepIndex >= kWideScaleStep && windowShown))
        return;
    const OverlayContext view = MakeOverlayContext(g_map, {0, 0, MapPanel->width(), MapPanel->height()});
    ::DrawNavtexMarks(canvas, view, windowShown ? NavtexDlg->m_selectedSlot : -1);
}
