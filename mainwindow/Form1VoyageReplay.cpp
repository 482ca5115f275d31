// Voyage replay and logs: the replay stepping, the ENC usage ring and the chart information for the VDR
// screen sender on the one-second tick, and the AIS register behind the target table.
#include "mainwindow/Form1.h"

#include "chartlibrary/ChartDataState.h"
#include "state/MainWindowState.h"
#include "state/TickClock.h"
#include "voyage/AisRegister.h"
#include "voyage/EncUsage.h"
#include "windows/voyage/ReplayDlg.h"
#include "voyage/VdrChartInfo.h"

#include <memory>

void TForm1::CreateVoyageReplay()
{
    ConnectAisRegister();
    VdrCollector = std::make_unique<VDRDataCollector>();
    VdrLastMinute = -1;
}

void TForm1::LoadVoyageReplayInitials() {}

void TForm1::VoyageReplaySecondTick()
{
    if (mainWindowState.ReplayActive && ReplayDlg != nullptr)
        ReplayDlg->SecondTick();
    const int minute = tickClock.TickLocalTime.tm_min;
    if (minute != VdrLastMinute) {
        if (VdrLastMinute >= 0) {
            UpdateEncUsedFile(EncUsedFilePath(), tickClock.TickLocalTime, shownCharts.LegendRows);
            if (VdrCollector)
                VdrCollector->FindScreenSender();
        }
        VdrLastMinute = minute;
    }
    if (VdrCollector)
        VdrCollector->ActivitySecondTick(shownCharts.LegendRows);
}

void TForm1::SendVdrChartInfoAfterRedraw()
{
    if (VdrCollector)
        VdrCollector->SendChartInfo(shownCharts.LegendRows);
}
