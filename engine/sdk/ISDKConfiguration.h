// The SDK's configuration: values read by path-like keys ("enc_storage/root_path").
#pragma once

#include "engine/sdk/ISDKComponent.h"

namespace sdk::base {

class ISDKConfiguration : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "ISDKConfiguration";

    // Reads the value of `key` into `value` (cleared first); kNotFound when the key has no value.
    virtual SDKResult GetValue(const SDKString* key, SDKAny* value) = 0;

protected:
    ~ISDKConfiguration() = default;
};

} // namespace sdk::base
