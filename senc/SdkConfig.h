// Reading values of the SDK's configuration.
#pragma once

#include "engine/sdk/ISDKConfiguration.h"

#include <string>

// Reads `key` into `value`: 0x80000004 without a configuration, the read's own code when it fails,
// 0x80000001 when the value is not text; `value` changes only on 0.
SDKResult SdkConfigValue(sdk::base::ISDKConfiguration* config, const std::string& key, std::string& value);
// The text of `key` in the default configuration, or `fallback` when it cannot be read.
std::string ReadSdkVersionConfig(const std::string& key, const std::string& fallback);
// The text of `key` in the default configuration as wide text; empty unless it is a string variant.
std::wstring ReadSdkConfigWide(const std::string& key);
