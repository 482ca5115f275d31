// Versions of the chart-service SDK and of the chart engine, found once at start.
#pragma once

#include "state/SdkVersionValues.h"

#include <string>

// The version texts go to the [Info] values ChartServiceKitVersionText (the SDK's own text) and
// ChartKitVersionText (the chart kit's installed version text).

// Deletes a stale SDK error log beside the program, then sets the values from the SDK's configuration
// ("tools/s57_senc_converter", "global/version/sdk_version") and the installed chart kit's version
// settings. Never fails visibly.
void DetectSdkVersions();

// The code of an SDK version text: 199 unless it holds "1.5.", then 151..154 by the first of "1.5.4",
// "1.5.3", "1.5.2", "1.5.1" it holds (case-insensitive), else 150; 0 for an empty text.
int SdkVersionCodeOf(const std::string& versionText);
// major * 100 + minor, with 4 and 2 standing in for texts that are empty or not numbers.
int ChartKitVersionOf(const std::string& major, const std::string& minor);
