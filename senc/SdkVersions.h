// Versions of the chart-service SDK and of the chart engine, found once at start.
#pragma once

// 0 without the SDK tools; 150..154, 199 for the versions found.
extern int SdkVersionCode;
// The chart engine's version, major times 100 plus minor; kUnknownChartKitVersion until found.
constexpr int kUnknownChartKitVersion = 402;
extern int ChartKitVersion;

// Sets both values. The engine is the program's own, so its version is fixed; no SDK tools are looked for.
void DetectSdkVersions();
