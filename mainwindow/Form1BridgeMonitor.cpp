// The bridge monitor's commands of the main window: the radar overlay button's right press asks for the
// first external source; the selection itself is the monitor's controller's.
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "state/MainIniValues.h"

#include <QTimer>

void TForm1::CreateBridgeMonitor()
{
    for (PressButton* b : {RadarBtn, RadarBtn2})
        if (b)
            b->mouseDown = [this, b](int button) { RadarBtnMouseDown(b, button); };
}

void TForm1::LoadBridgeMonitorInitials()
{
    bridgeMonitor.LoadInitials();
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
    bridgeMonitor.SelectVideoInput(source);
}

void TForm1::RestoreMonitorInput()
{
    bridgeMonitor.RestoreInput();
}
