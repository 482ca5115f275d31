#include "senc/SdkVersions.h"

int SdkVersionCode = 0;
int ChartKitVersion = kUnknownChartKitVersion;

namespace {
// The version the program's chart engine reports (it takes every display parameter of the settings).
constexpr int kChartEngineVersion = 600;
} // namespace

void DetectSdkVersions()
{
    SdkVersionCode = 0;
    ChartKitVersion = kChartEngineVersion;
}
