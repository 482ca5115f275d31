// The SDK's configuration store: "<program folder>/ChartSDK/config.ini". A key "a/b/c" is the value "c" of
// the section "a/b". Keys the file lacks take the SDK's defaults: its storage folders under
// "<program folder>/ChartSDK/", its version, and the S-57 object catalogue that the built-in S-57 to SENC
// converter reads (the converter counts as installed when that file exists).
#pragma once

#include "engine/sdk/ISDKConfiguration.h"

#include <QString>

#include <optional>
#include <string>

namespace chartsdk {

constexpr const char* kSdkVersionText = "1.5.4";

QString ConfigurationFile();
// The value of a key: the file's, else the default; nothing for an unknown key without a value.
std::optional<std::string> ConfigValue(const std::string& key);
// Folder values as paths, without a trailing separator.
QString EncStorageRoot();
QString GeodatabaseRoot();

SDKResult OpenDefaultConfiguration(sdk::base::ISDKConfiguration** config);

} // namespace chartsdk
