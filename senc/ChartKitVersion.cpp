// Versions of the installed chart kit and chart-service SDK.
#include "senc/ChartKitVersion.h"

#include "common/SystemUtils.h"

#include <charconv>

// Reads the kit and SDK version texts from the registry and reduces the kit's to one number that
// can be compared.
int ChartKitVersion = 402;
std::string ChartKitVersionText;
std::string SdkVersionText;

int ParseKitVersion(const std::string& text, int fallback)
{
    int major = 0;
    int minor = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    auto r = std::from_chars(p, end, major);
    if (r.ec != std::errc() || r.ptr == end || *r.ptr != '.' || major < 0 || major > 99)
        return fallback;
    // The minor part counts as a whole number: "4.2" and "4.02" both give 402, "4.10" gives 410.
    // Above 99 it would run into the major part.
    r = std::from_chars(r.ptr + 1, end, minor);
    if (r.ec != std::errc() || minor < 0 || minor > 99 || (r.ptr != end && *r.ptr != '.'))
        return fallback;
    return major * 100 + minor;
}

void DetectSdkVersions()
{
    ReadRegistryString(ChartKitVersionText, "SOFTWARE\\ChartKit", "Version");
    ReadRegistryString(SdkVersionText, "SOFTWARE\\ChartKit", "SdkVersion");
    ChartKitVersion = ParseKitVersion(ChartKitVersionText, 402);
}
