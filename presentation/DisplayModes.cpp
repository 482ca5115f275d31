// Display modes of the main window: the plain rules.
#include "presentation/DisplayModes.h"

#include <algorithm>
#include <cmath>

// Turns mode numbers, slider positions and the bits of the preset choice into the values the
// window applies. The functions share no changing state and depend only on their arguments and the
// constants of the header, so they can be called in any order. BrilliancePositionOf and
// BrillianceOfPosition read the same table in opposite directions.
int CalibratedBacklight(int mode, int backDay, int backDusk, int backNight)
{
    if (mode == 2)
        return backNight;
    if (mode == 1)
        return backDusk;
    return backDay;
}

int BrilliancePositionOf(int backlight)
{
    // A back light of 60 gives position 5: entry 5 is 59, too low, and entry 6 is 82.
    for (int p = 0; p < kBrillianceSliderMax; ++p)
        if (BrillianceTable[p + 1] >= backlight)
            return p;
    return kBrillianceSliderMax;
}

BrillianceChoice BrillianceOfPosition(int position, int calibrated)
{
    // Clamping to 0..10 keeps the access to entry p + 1 inside the twelve entries.
    const int p = std::clamp(position, 0, kBrillianceSliderMax);
    BrillianceChoice c;
    c.calibratedInRange = calibrated >= BrillianceTable[p] && calibrated <= BrillianceTable[p + 1];
    c.value =
        c.calibratedInRange ? static_cast<std::uint8_t>(std::clamp(calibrated, 0, 255)) : BrillianceTable[p];
    return c;
}

double DisplayModeRotation(int mode, char radarOrientation, double heading, double courseUpReference,
                           double current)
{
    switch (mode) {
    case 0:
        return 0.0;
    case 1:
    case 2:
        return heading;
    case 3:
    case 4:
        if (radarOrientation == 'N')
            return 0.0;
        if (radarOrientation == 'C')
            return courseUpReference;
        return heading;
    default:
        return current;
    }
}

int PresetOfUserChart(int userChart)
{
    // The Standard bit wins over any user bits set beside it.
    if (userChart & kUserChartStandard)
        return 1;
    const int user = userChart & kUserChartUserMask;
    return user == 0 ? 0 : user + 1;
}

int UserChartAfterPresetClick(int userChart, int preset)
{
    const int kept = userChart & (kUserChartInt1 | kUserChartKept);
    if (preset == 1)
        return kept | kUserChartStandard;
    if (preset >= 2 && preset <= 4)
        return kept | (preset - 1);
    // Preset 0, like any number outside 1..4, leaves just the presentation bits, which read back
    // as Base.
    return kept;
}

int UserChartAfterPresentationClick(int userChart, bool int1)
{
    if (int1)
        return (userChart & (kUserChartUserMask | kUserChartStandard)) | kUserChartInt1;
    return userChart & ~(kUserChartInt1 | kUserChartKept);
}

int SymbolSizeOfFactor(int w, int resFactMap)
{
    // For w = 10 and 100 percent the bracket is 1.0, giving 10 * 300 + 1900 = 4900; for w = 15 it
    // is 1.25, giving 7525. The cast drops any fraction.
    const double size = w * ((w - 10) * 0.05 + 1.0) * resFactMap * 0.01 * 300.0 + 1900.0;
    return static_cast<int>(size);
}
