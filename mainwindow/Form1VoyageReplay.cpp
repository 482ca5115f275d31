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

namespace {

std::unique_ptr<VDRDataCollector> Collector;
// The minute of the last pass; -1 before the first.
int LastMinute = -1;

} // namespace

void TForm1::CreateVoyageReplay()
{
    ConnectAisRegister();
    Collector = std::make_unique<VDRDataCollector>();
    VdrCollector = Collector.get();
    LastMinute = -1;
}

void TForm1::LoadVoyageReplayInitials() {}

void TForm1::VoyageReplaySecondTick()
{
    if (mainWindowState.ReplayActive && ReplayDlg != nullptr)
        ReplayDlg->SecondTick();
    const int minute = tickClock.TickLocalTime.tm_min;
    if (minute != LastMinute) {
        if (LastMinute >= 0) {
            UpdateEncUsedFile(EncUsedFilePath(), tickClock.TickLocalTime, shownCharts.LegendRows);
            if (VdrCollector)
                VdrCollector->FindScreenSender();
        }
        LastMinute = minute;
    }
    if (VdrCollector)
        VdrCollector->ActivitySecondTick(shownCharts.LegendRows);
}

void SendVdrChartInfoAfterRedraw()
{
    if (VdrCollector)
        VdrCollector->SendChartInfo(shownCharts.LegendRows);
}
