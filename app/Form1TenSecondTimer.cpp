// The main window's 10-second timer.
#include "app/Form1.h"
#include "mainwindow/OperatorKeypad.h"
#include "routes/RouteTransfer.h"
#include "routes/UserDataState.h"
#include "routing/WeatherRoutingMain.h"
#include "voyage/RecordingTimers.h"

void TForm1::iTimers1Timer4(QObject*)
{
    RecordingTenSecondTick();
    // The bands at the own ship change as it moves, between chart drawings too.
    UpdateChartBandButtons();
    ArrangeInfoPanels(0);
    // Operator keyboards may be plugged in or out; the panel hears that the program runs.
    ReadKeyboardPresence();
    SendPanelCommand("A07,0");
    // Routes for the partner station, then what an archive import left to say.
    RouteTransferTenSecondTick();
    ReportUserDataImportError();
    // The ETA list, then the early warnings of the monitored route.
    EtaDisplayTenSecondTick();
    NavtexTenSecondTick();
    WeatherRoutingTenSecondTick();
}
