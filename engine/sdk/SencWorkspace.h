// The SENC workspace factory component ("SencGdbWorkspaceFactoryCID"): the installed SENC databases of the
// geodatabase root, opened by folder or by name.
#pragma once

#include "engine/sdk/ISDKComponent.h"

namespace chartsdk {

// A new factory, not yet counted.
sdk::ISDKComponent* NewWorkspaceFactory();

} // namespace chartsdk
