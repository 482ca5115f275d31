// The versions of the chart-service SDK and of the chart kit found at start (DetectSdkVersions sets them): the
// chart engine chooses its display parameters and whether it offers the information overlay by them.
#pragma once

// The chart kit's version until found.
constexpr int kUnknownChartKitVersion = 402;

// Detected once per process.
struct SdkVersionValues {
    // 0 without the SDK's S-57 to SENC converter; 150..154, 199 for the versions found.
    int SdkVersionCode = 0;
    // The chart kit's version, major times 100 plus minor; kUnknownChartKitVersion until found.
    int ChartKitVersion = kUnknownChartKitVersion;
};
extern SdkVersionValues sdkVersions;
