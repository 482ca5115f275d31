#include "state/StartupSteps.h"

StartupStepState StartupSteps;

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
