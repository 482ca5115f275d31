// The main window's chart information steps that the main cycle and the timers call.
#pragma once

// The lights of the main view after a drawing (empty while the light features are off or zoomed out).
void FetchChartLights();
// The flash rings for the present light phases; the chart window is refreshed when one changed.
void RefreshFlashingLights();
