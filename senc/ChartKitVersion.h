// Versions of the installed chart kit and chart-service SDK, settled once at start.
#pragma once

#include <string>

// Major x 100 + minor of the installed chart kit; 402 until it is read or when it cannot be read.
extern int ChartKitVersion;
// The kit and SDK version texts as read ("" when unknown).
extern std::string ChartKitVersionText;
extern std::string SdkVersionText;

// Reads the versions from the installation's registry values (HKEY_LOCAL_MACHINE\SOFTWARE\ChartKit,
// values "Version" and "SdkVersion", "major.minor[...]"). A missing or unreadable value keeps 402.
void DetectSdkVersions();

// major x 100 + minor of a "major.minor[.more]" text; `fallback` when the text is not of that form.
int ParseKitVersion(const std::string& text, int fallback);
