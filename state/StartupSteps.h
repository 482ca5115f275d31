// Values the staged start-up settles for the main cycle and the one-second tick.
#pragma once

// Denominators of the chart scale steps (index 0..20), shared with the zoom commands; the start-up chooses
// among the first 19.
inline constexpr int ScaleSteps[21] = {1500,   3000,    5000,    7500,     10000,    15000,    22000,
                                       30000,  50000,   75000,   100000,   150000,   200000,   300000,
                                       500000, 1000000, 3000000, 10000000, 20000000, 40000000, 100000000};

// The scale step and redraw countdown the start-up settles: one record for the process.
struct StartupStepState {
    // Index of the current scale step.
    int ScaleStepIndex = 0;
    // Seconds since the chart was last drawn anew; 0 while a new picture is awaited.
    int ChartRedrawSeconds = -1;
    // The main cycle switches automatic scale and centring on once.
    bool StartupAutoPending = false;
};
extern StartupStepState StartupSteps;

// The smallest index 0..18 whose step is at least `scale`; 18 when none is.
int ScaleStepIndexFor(double scale);

// The display preset (0..4) that the display category recorded at exit (`user_chart`) selects.
int RecordedDisplayPreset(int userChart);
