/*
 * Finds the versions of the chart-service SDK and of the chart kit and stores them in sdkVersions
 * and MainIniValues. DetectSdkVersions runs three independent steps: it removes an old error log,
 * reads the SDK's configuration, then reads the registry or falls back to the engine's own
 * version. The texts found are turned into integer codes by SdkVersionCodeOf and
 * ChartKitVersionOf.
 */
#include "senc/SdkVersions.h"

#include "common/SystemUtils.h"
#include "engine/sdk/ComponentNames.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/Registry.h"
#include "senc/SdkConfig.h"
#include "state/MainIniValues.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// The installed chart kit's product entry (the installer's record of it). Without the key the kit is the
// program's own chart engine, whose version follows.
constexpr const char* kChartKitProductKey = "SOFTWARE\\C-Map\\Product";
constexpr const char* kEngineMajor = "6";
constexpr const char* kEngineMinor = "0";
constexpr const char* kEngineVersionText = "6.0";

// Takes both texts by value, because it lowers them in place.
bool ContainsNoCase(std::string text, std::string part)
{
    const auto lower = [](std::string& s) {
        // The unsigned char parameter matters: std::tolower is undefined for negative values other
        // than EOF.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    };
    lower(text);
    lower(part);
    return text.find(part) != std::string::npos;
}

// The whole text must be a number from 0 to 9999: "12" gives 12, while "12a", "-1", "10000" and an
// empty text give the fallback.
int NumberOr(const std::string& text, int fallback)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end && !text.empty() && value >= 0 && value < 10000 ? value : fallback;
}

bool ChartKitProductRegistered()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kChartKitProductKey, 0, KEY_READ, &key) != 0)
        return false;
    RegCloseKey(key);
    return true;
}

void DeleteStaleErrorLog()
{
    const QString log = ProgramPath("base_library_error.log");
    if (!log.isEmpty() && QFileInfo::exists(log))
        QFile::remove(log);
}

void DetectSdk()
{
    const std::string converter = ReadSdkVersionConfig(sdk::kConfigSencConverter, "");
    // Without the converter file the SDK counts as absent: the code stays 0 and the version text
    // is left alone.
    if (converter.empty() || !QFileInfo(QString::fromStdString(converter)).isFile())
        return;
    MainIniValues.ChartServiceKitVersionText = ReadSdkVersionConfig(sdk::kConfigSdkVersion, "");
    sdkVersions.SdkVersionCode = SdkVersionCodeOf(MainIniValues.ChartServiceKitVersionText);
}

void DetectChartKit()
{
    sdkVersions.ChartKitVersion = kUnknownChartKitVersion;
    std::string major = kEngineMajor, minor = kEngineMinor, text = kEngineVersionText;
    if (ChartKitProductRegistered()) {
        ReadRegistryString(major, kChartKitProductKey, "VersionMajor");
        ReadRegistryString(minor, kChartKitProductKey, "VersionMinor");
        ReadRegistryString(text, kChartKitProductKey, "VersionString");
    }
    sdkVersions.ChartKitVersion = ChartKitVersionOf(major, minor);
    if (!text.empty())
        MainIniValues.ChartKitVersionText = text;
}

} // namespace

int SdkVersionCodeOf(const std::string& versionText)
{
    if (versionText.empty())
        return 0;
    if (!ContainsNoCase(versionText, "1.5."))
        return 199;
    for (const auto& [part, code] : {std::pair{"1.5.4", 154}, {"1.5.3", 153}, {"1.5.2", 152}, {"1.5.1", 151}})
        if (ContainsNoCase(versionText, part))
            return code;
    return 150;
}

// "6" and "0" give 600; "6" with an unreadable minor gives 602; two unreadable texts give 402.
int ChartKitVersionOf(const std::string& major, const std::string& minor)
{
    return NumberOr(major, 4) * 100 + NumberOr(minor, 2);
}

void DetectSdkVersions()
{
    // Set first, since DetectSdk may return early or throw before it assigns a code.
    sdkVersions.SdkVersionCode = 0;
    for (void (*step)() : {DeleteStaleErrorLog, DetectSdk, DetectChartKit}) {
        // Each step has its own try, so one that throws does not keep the later ones from running.
        try {
            step();
        } catch (...) {
        }
    }
}
