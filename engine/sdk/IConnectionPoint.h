// Connection points: a component that fires callbacks hands out one connection point per callback
// interface, which takes sinks (advise, giving a cookie) and lets them go again (unadvise).
#pragma once

#include "engine/sdk/ISDKComponent.h"

namespace sdk {

class IConnectionPoint : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IConnectionPoint";

    // Counts the sink and asks it for the callback interface; kWrongType when it does not answer it.
    virtual SDKResult Advise(ISDKComponent* sink, std::int32_t* cookie) = 0;
    // Releases the sink of the cookie; kNotFound for an unknown cookie.
    virtual SDKResult Unadvise(std::int32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IConnectionPointContainer";

    // The connection point for the callback interface named `id`, counted; kNotFound for other names.
    virtual SDKResult FindConnectionPoint(const SDKInterfaceID& id, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

} // namespace sdk
