#include "state/StartupSteps.h"

// Denominators of the chart scale steps; the start-up chooses among the first 19.
const int ScaleSteps[21] = {1500,   3000,    5000,    7500,     10000,    15000,    22000,
                            30000,  50000,   75000,   100000,   150000,   200000,   300000,
                            500000, 1000000, 3000000, 10000000, 20000000, 40000000, 100000000};
int ScaleStepIndex = 0;
int ChartRedrawSeconds = -1;
bool StartupAutoPending = false;

int ScaleStepIndexFor(double scale)
{
    for (int i = 0; i <= 18; ++i)
        if (ScaleSteps[i] >= scale)
            return i;
    return 18;
}

// The preset of the display category recorded at the last exit: "Std" (bit 8) and the standard button
// (bit 16) take the standard preset, otherwise the low two bits choose base or one of the user presets.
int RecordedDisplayPreset(int userChart)
{
    if (userChart & (8 | 16))
        return 1;
    constexpr int presets[4] = {0, 2, 3, 4};
    return presets[userChart & 3];
}
