#include "state/SdkVersionValues.h"

int SdkVersionCode = 0;
int ChartKitVersion = kUnknownChartKitVersion;
