// The 200 ms blink tick of the main window: flash phases of the lights, the alert panel's blink cycle and
// the distance run.
#pragma once

// Flash phase per cycle class; class k counts 0..N-1 with N = 10, 15, 20, 25, 30, 40, 50, 60, 75 ticks.
constexpr int kLightPhaseClasses = 9;
// What the blink tick counts; the main window keeps it, its chart lights read the phases.
struct BlinkTickState {
    // Flash phase per cycle class.
    int LightPhase[kLightPhaseClasses] = {};
    // -1 while no blink cycle runs, else 0..11: phase A for ticks 0..4, phase B for 5..11.
    int AlertBlinkCounter = -1;
    // 0..9: the harbour-mode banner takes its colours again every tenth tick.
    int HarbourLabelTick = 0;
};

struct BlinkTickStep {
    // The blink phase whose colours the alert panel takes now (0 phase A, 1 phase B), or -1 when they stay.
    int phase = -1;
    // The harbour-mode banner's colours are due again.
    bool harbourLabels = false;
};

// One tick. blinkStopped: no unacknowledged warning or alarm is left. distanceOdometer: the nautical miles
// run, counted while the ship makes more than half a knot.
BlinkTickStep StepBlinkTick(BlinkTickState& tick, double& distanceOdometer, bool blinkStopped,
                            double speedOverGround);

// Back to the state at program start.
void ResetBlinkTick(BlinkTickState& tick);
