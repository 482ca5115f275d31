// The 200 ms blink tick.
#include "state/BlinkTick.h"

BlinkTickState BlinkTick;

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
        BlinkTick.LightPhase[k] =
            BlinkTick.LightPhase[k] >= kLightCycle[k] - 1 ? 0 : BlinkTick.LightPhase[k] + 1;

    if (!blinkStopped && BlinkTick.AlertBlinkCounter == -1)
        BlinkTick.AlertBlinkCounter = 0;
    int phase = -1;
    const int a = BlinkTick.AlertBlinkCounter;
    if (a == 0)
        phase = 0;
    else if (a == kPhaseB && !blinkStopped)
        phase = 1;
    else if (a > kLastTick)
        BlinkTick.AlertBlinkCounter = -1;
    if (BlinkTick.AlertBlinkCounter >= 0)
        ++BlinkTick.AlertBlinkCounter;

    if (sog > kOdometerMinimumSpeed)
        BlinkTick.DistanceOdometer += sog * kMilesPerKnotTick;
    return phase;
}

void ResetBlinkTick()
{
    for (int& p : BlinkTick.LightPhase)
        p = 0;
    BlinkTick.AlertBlinkCounter = -1;
}
