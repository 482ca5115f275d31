/*
 * Reads single values from the SDK's configuration. SdkConfigValue works on a configuration the
 * caller holds and reports why a read failed, while the two Read functions open the default one at
 * each call and turn a failure into the fallback or an empty text.
 */
#include "senc/SdkConfig.h"

#include "engine/sdk/SdkHolders.h"
#include "engine/sdk/SdkRefPtr.h"

namespace {

sdk::SDKRefPtr<sdk::base::ISDKConfiguration> DefaultConfiguration()
{
    sdk::SDKRefPtr<sdk::base::ISDKConfiguration> config;
    // Reset on failure, so callers need only the IsNull test.
    if (SDKGetConfig(0, nullptr, 0, 0, config.Address()) != 0)
        config.Reset();
    return config;
}

} // namespace

SDKResult SdkConfigValue(sdk::base::ISDKConfiguration* config, const std::string& key, std::string& value)
{
    if (!config)
        return sdkr::kWrongArgument;
    sdk::SDKAnyHandler any;
    const sdk::SDKStringHandler name = sdk::SDKStringHandler::FromText(key);
    const SDKResult r = config->GetValue(name.GetPtr(), any.Get());
    if (r != 0)
        return r;
    // An exception from the conversion becomes a result code here and does not reach the caller.
    try {
        value = sdk::GetAnyValue<std::string>(*any.GetConst());
        return 0;
    } catch (...) {
        return sdkr::kUnexpected;
    }
}

std::string ReadSdkVersionConfig(const std::string& key, const std::string& fallback)
{
    const auto config = DefaultConfiguration();
    if (config.IsNull())
        return fallback;
    std::string value;
    return SdkConfigValue(config.Get(), key, value) == 0 ? value : fallback;
}

std::wstring ReadSdkConfigWide(const std::string& key)
{
    const auto config = DefaultConfiguration();
    if (config.IsNull())
        return {};
    sdk::SDKAnyHandler any;
    const sdk::SDKStringHandler name = sdk::SDKStringHandler::FromText(key);
    // The type and the pointer are checked before the conversion, which has no try block around it
    // here.
    if (SDKFailed(config->GetValue(name.GetPtr(), any.Get())) || any.GetConst()->type != kSDKAnyString ||
        !any.GetConst()->value.str)
        return {};
    return sdk::GetAnyValue<std::wstring>(*any.GetConst());
}
