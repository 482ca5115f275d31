// The SDK's components by class name.
#pragma once

#include "engine/sdk/ISDKComponent.h"

namespace chartsdk {

// A new component of the class, counted once; null for an unknown class.
sdk::ISDKComponent* CreateComponent(const SDKInterfaceID& classId);

} // namespace chartsdk
