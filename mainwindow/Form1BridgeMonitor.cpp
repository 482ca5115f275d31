// Bridge monitor video input selection: the monitor shows an external source until the operator's next
// key or mouse press brings this system's picture back.
#include "mainwindow/Form1.h"
#include "common/ScaleControls.h"
#include "sensors/MonitorCommands.h"
#include "sensors/OperatorKeypad.h"
#include "state/MainIniValues.h"
#include "state/RouteCommandState.h"

#include <QTimer>

void TForm1::CreateBridgeMonitor()
{
    for (PressButton* b : {RadarBtn, RadarBtn2})
        if (b)
            b->mouseDown = [this, b](int button) { RadarBtnMouseDown(b, button); };
}

void TForm1::LoadBridgeMonitorInitials()
{
    MonitorCommands.SelectedVideoSource = 0;
    ExternalVideoSelected = false;
}

void TForm1::RadarBtnMouseDown(QObject*, int button)
{
    const int kRightButton = 1;
    if (button != kRightButton)
        return;
    // After the press has gone its way: a press while the external source shows would switch it back.
    if (MainIniValues.MainWindowIni.otherVideoSource[0] >= 0 &&
        MainIniValues.MainWindowIni.ecdisVideoSource >= 0)
        QTimer::singleShot(0, this, [this] { SelectMonitorVideoInput(0); });
}

void TForm1::SelectMonitorVideoInput(int source)
{
    if (source < 0 || source > 3)
        return;
    MonitorCommands.SelectedVideoSource = source;
    // In standby without an operator keyboard nobody could switch the picture back.
    if (!OperatorKeypad.Keyboard1Present && !OperatorKeypad.Keyboard2Present && RouteCommand.StandbyModeTicked)
        return;
    const MainWindowIniFields& ini = MainIniValues.MainWindowIni;
    if (!PartnerNetworkReachable || ini.otherVideoSource[source] < 0 || ini.ecdisVideoSource < 0)
        return;
    ExternalVideoSelected = true;
    QueueMonitorCommand(ini.videoSourceAltProtocol ? 33 : 31);
}

void TForm1::RestoreMonitorInput()
{
    // A monitor whose input is never switched keeps whatever it shows.
    if (MainIniValues.MainWindowIni.ecdisVideoSource < 0)
        return;
    QueueMonitorCommand(MainIniValues.MainWindowIni.videoSourceAltProtocol ? 32 : 30);
    ExternalVideoSelected = false;
}
