// The hourly step of the ten-second tick.
#include "mainwindow/Form1.h"
#include "mainwindow/SaveSettings.h"
#include "chartengine/MapView.h"
#include "state/ChartViews.h"
#include "state/StartupSteps.h"

namespace {

constexpr int kTicksPerHour = 360;

} // namespace

void TForm1::HourlyHousekeeping()
{
    ++HousekeepingTicks;
    // A redraw still outstanding would be cut short by the re-applied settings: the step waits for it.
    if (HousekeepingTicks <= kTicksPerHour || StartupSteps.ChartRedrawSeconds != -1)
        return;
    HousekeepingTicks = 0;
    for (MapView* view : {g_map, g_mini})
        if (view)
            view->BeginUpdate();
    ApplyDisplaySettings();
    for (MapView* view : {g_map, g_mini})
        if (view)
            view->EndUpdate(false);
    SaveSettings(false);
    SaveNavtexStore();
}
