// The 200 ms blink tick.
#include "state/BlinkTick.h"

int LightPhase[kLightPhaseClasses] = {};
int AlertBlinkCounter = -1;
double DistanceOdometer = 0.0;

namespace {

constexpr int kLightCycle[kLightPhaseClasses] = {10, 15, 20, 25, 30, 40, 50, 60, 75};
constexpr int kPhaseB = 5;
constexpr int kLastTick = 10;
constexpr double kMilesPerKnotTick = 1.0 / 18000.0; // 200 ms at one knot
constexpr double kOdometerMinimumSpeed = 0.5;

} // namespace

int StepBlinkTick(bool blinkStopped, double sog)
{
    for (int k = 0; k < kLightPhaseClasses; ++k)
        LightPhase[k] = LightPhase[k] >= kLightCycle[k] - 1 ? 0 : LightPhase[k] + 1;

    if (!blinkStopped && AlertBlinkCounter == -1)
        AlertBlinkCounter = 0;
    int phase = -1;
    const int a = AlertBlinkCounter;
    if (a == 0)
        phase = 0;
    else if (a == kPhaseB && !blinkStopped)
        phase = 1;
    else if (a > kLastTick)
        AlertBlinkCounter = -1;
    if (AlertBlinkCounter >= 0)
        ++AlertBlinkCounter;

    if (sog > kOdometerMinimumSpeed)
        DistanceOdometer += sog * kMilesPerKnotTick;
    return phase;
}

void ResetBlinkTick()
{
    for (int& p : LightPhase)
        p = 0;
    AlertBlinkCounter = -1;
}
