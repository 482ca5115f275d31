// Steps of the main window's ten-second tick that belong to no other window: the hourly re-application of
// the display settings with the saving of the settings and the NAVTEX store.
#pragma once

class TForm1;

// Ten-second ticks since the last hourly step.
extern int HousekeepingTicks;

// Counts the tick; past an hour, on the first tick with no main-view redraw outstanding, re-applies the
// display settings to the views and saves the settings and the NAVTEX store.
void HourlyHousekeeping(TForm1& form);
