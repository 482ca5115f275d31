// Bridge monitor video input selection: the monitor shows an external source until the operator's next
// key or mouse press brings this system's picture back.
#include "mainwindow/BridgeMonitorController.h"

#include "sensors/MonitorCommands.h"
#include "sensors/OperatorKeypad.h"
#include "state/MainIniValues.h"
#include "state/RouteCommandState.h"

void BridgeMonitorController::LoadInitials()
{
    MonitorCommands.SelectedVideoSource = 0;
    ExternalVideoSelected = false;
}

void BridgeMonitorController::SelectVideoInput(int source)
{
    if (source < 0 || source > 3)
        return;
    MonitorCommands.SelectedVideoSource = source;
    // In standby without an operator keyboard nobody could switch the picture back.
    if (!OperatorKeypad.Keyboard1Present && !OperatorKeypad.Keyboard2Present &&
        RouteCommand.StandbyModeTicked)
        return;
    const MainWindowIniFields& ini = MainIniValues.MainWindowIni;
    if (!PartnerNetworkReachable || ini.otherVideoSource[source] < 0 || ini.ecdisVideoSource < 0)
        return;
    ExternalVideoSelected = true;
    QueueMonitorCommand(ini.videoSourceAltProtocol ? 33 : 31);
}

void BridgeMonitorController::RestoreInput()
{
    // A monitor whose input is never switched keeps whatever it shows.
    if (MainIniValues.MainWindowIni.ecdisVideoSource < 0)
        return;
    QueueMonitorCommand(MainIniValues.MainWindowIni.videoSourceAltProtocol ? 32 : 30);
    ExternalVideoSelected = false;
}
