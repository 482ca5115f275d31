// A refresh of the main chart view a few seconds after a setting changed, so that a run of changes
// (an up-down held, a value typed) redraws the chart once.
#pragma once

// Seconds until the refresh; 0 none.
extern int ChartRefreshCountdown;

// One-second step: true in the tick in which the countdown runs out.
bool StepChartRefreshCountdown();
