// The main window's 10-second timer: slow housekeeping, in a fixed order.
#include "mainwindow/Form1.h"
#include "mainwindow/Tick2NetworkAddress.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ViewOverlayContext.h"
#include "routes/CriticalPoints.h"
#include "routes/RouteTransfer.h"
#include "routes/UserDataState.h"
#include "routing/WeatherRoutingMain.h"
#include "sensors/MonitorCommands.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/SensorDataAge.h"
#include "state/StartupState.h"
#include "windows/targets/AisListDlg.h"
#include "voyage/RecordingTimers.h"

#include <QCursor>
#include <QToolButton>

void TForm1::iTimers1Timer4(QObject*)
{
    if (!startupState.FormsCreated)
        return;
    // The output thread sends its event sentences (operator activity, emergency call) again.
    SensorData.BnwasActivityEvent = true;
    // The bands at the own ship change as it moves, between chart drawings too.
    if (ChartFollow.autoOn && CurrentOwnShip().positionValid)
        UpdateChartBandButtons();
    for (QToolButton* zoom : {ZoomInBtn, ZoomInBtn2})
        if (zoom && zoom->isHidden())
            zoom->show();
    QueueMonitorCommand(19);
    // Operator keyboards may be plugged in or out; the panel hears that the program runs.
    SendPanelCommand("A07,0");
    ReadKeyboardPresence();
    // The target list follows the table while it shows.
    if (AisListDlg && AisListDlg->isVisible())
        AisListDlg->UpdateList();
    // Routes for the partner station, then what an archive import left to say.
    RouteTransferTenSecondTick();
    ReportUserDataImportError(
        [this] { QCursor::setPos(mapToGlobal(QPoint(MainWindowCentreX - 25, MainWindowCentreY + 60))); });
    // External video on the bridge monitor needs the partner's network among this station's own.
    CheckOwnNetworkAddress(bridgeMonitor.PartnerNetworkReachable);
    WeatherRoutingTenSecondTick();
    EtaDisplayTenSecondTick();
    supervision.HourlyHousekeeping();
    // Every day of the voyage gets a track of its own.
    RecordingTenSecondTick();
    CheckRouteCriticalPoints([this](int slot, bool isWaypoint) { CheckCriticalPoints(slot, isWaypoint); });
    ArrangeInfoPanels(0);
}
