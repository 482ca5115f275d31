// Values the staged start-up settles for the main cycle and the one-second tick.
#pragma once

// Denominators of the chart scale steps (index 0..20), shared with the zoom commands.
extern const int ScaleSteps[21];
// Index of the current scale step.
extern int ScaleStepIndex;
// Seconds since the chart was last drawn anew; 0 while a new picture is awaited.
extern int ChartRedrawSeconds;
// The main cycle switches automatic scale and centring on once.
extern bool StartupAutoPending;

// The smallest index 0..18 whose step is at least `scale`; 18 when none is.
int ScaleStepIndexFor(double scale);

// The display preset (0..4) that the display category recorded at exit (`user_chart`) selects.
int RecordedDisplayPreset(int userChart);
