#include "chartlibrary/ChartDataState.h"

#include "alerts/AlarmManager.h"

std::vector<TMapLegendData> LegendRows;
bool NonEncChartShown = false;
bool EncChartShown = false;
int ChartDataState = kChartDataNone;

namespace {

constexpr int kPaperChartAlert = 1026;
constexpr int kPaperChartAlertKey = 2026;

} // namespace

void TakeLegendChartKinds(const std::vector<TMapLegendData>& rows)
{
    NonEncChartShown = EncChartShown = false;
    for (const TMapLegendData& row : rows)
        (row.isEnc ? EncChartShown : NonEncChartShown) = true;
}

int ChartDataStateOf(bool nonEncShown, bool encShown, bool replay)
{
    if (replay)
        return kChartDataReplay;
    if (nonEncShown)
        return kChartDataNonEnc;
    return encShown ? kChartDataEnc : kChartDataNone;
}

void UpdatePaperChartAlert(AlarmManager* alarms, int state)
{
    if (!alarms)
        return;
    if (state == kChartDataNonEnc)
        alarms->Raise(kPaperChartAlertKey, kPaperChartAlert);
    else
        alarms->Clear(kPaperChartAlertKey, kPaperChartAlert);
}
