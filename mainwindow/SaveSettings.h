// Saving what the display program keeps between runs: at exit, from the delayed-save countdown of the
// one-second tick and hourly.
#pragma once

// Writes the settings record (dta4.res), the written keys of Corvana.ini and, when one changed, the display
// presets (ViewGroups.ini, MapConfig.ini); every file is written aside and renamed. Writes nothing before
// the initials are loaded or while no record supplied an MMSI. `restoreSystemColours` gives the
// application back the system colours found at start (the exit's choice).
void SaveSettings(bool restoreSystemColours);
