// Base interface of every SDK object: reference counting and interfaces answered by name.
#pragma once

#include "engine/sdk/SdkTypes.h"

namespace sdk {

class ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "ISDKComponent";

    virtual std::int32_t AddRef() = 0;
    virtual std::int32_t Release() = 0;
    // Fills *out with a counted pointer to the interface named `id`.
    virtual SDKResult QueryInterface(const SDKInterfaceID& id, void** out) = 0;

protected:
    ~ISDKComponent() = default;
};

// The one place an SDK component is made: a counted pointer, or null for an unknown class.
using SDKComponentFactory = ISDKComponent* (*)();

} // namespace sdk
