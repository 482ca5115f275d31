// The 200 ms blink tick.
#include "state/BlinkTick.h"

namespace {

// Advances the light phases, alert blink cycle, harbour banner timer and distance run by one 200
// ms step. The caller keeps the state and applies the returned step. A class of 10 ticks repeats
// every 2 seconds.
constexpr int kLightCycle[kLightPhaseClasses] = {10, 15, 20, 25, 30, 40, 50, 60, 75};
constexpr int kPhaseB = 5;
constexpr int kLastTick = 10;
constexpr int kHarbourLabelTicks = 9;
constexpr double kMilesPerKnotTick = 1.0 / 18000.0; // 200 ms at one knot
constexpr double kOdometerMinimumSpeed = 0.5;

} // namespace

BlinkTickStep StepBlinkTick(BlinkTickState& tick, double& distanceOdometer, bool blinkStopped, double sog)
{
    for (int k = 0; k < kLightPhaseClasses; ++k)
        tick.LightPhase[k] = tick.LightPhase[k] >= kLightCycle[k] - 1 ? 0 : tick.LightPhase[k] + 1;

    if (!blinkStopped && tick.AlertBlinkCounter == -1)
        tick.AlertBlinkCounter = 0;
    BlinkTickStep step;
    const int a = tick.AlertBlinkCounter;
    if (a == 0) {
        step.phase = 0;
        tick.HarbourLabelTick = 0;
    } else if (a == kPhaseB && !blinkStopped) {
        // Once blinking is stopped phase B is skipped, but the counter still runs out to -1.
        step.phase = 1;
    } else if (a > kLastTick)
        tick.AlertBlinkCounter = -1;
    if (tick.AlertBlinkCounter >= 0)
        ++tick.AlertBlinkCounter;
    // Phase A restarts this count, so during blinking the banner is due every 12 ticks instead of
    // 10.
    if (++tick.HarbourLabelTick > kHarbourLabelTicks) {
        tick.HarbourLabelTick = 0;
        step.harbourLabels = true;
    }

    if (sog > kOdometerMinimumSpeed)
        distanceOdometer += sog * kMilesPerKnotTick;
    return step;
}

void ResetBlinkTick(BlinkTickState& tick)
{
    for (int& p : tick.LightPhase)
        p = 0;
    tick.AlertBlinkCounter = -1;
    tick.HarbourLabelTick = 0;
}
