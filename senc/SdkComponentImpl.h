// Base of the SDK interfaces the system implements itself: an interlocked count starting at 0, answering
// "ISDKComponent" and the interface's own name.
#pragma once

#include "engine/sdk/SdkRefPtr.h"

namespace dravn::util {

template <class Interface>
using SDKComponentImpl = sdk::ComponentImpl<Interface>;

} // namespace dravn::util
