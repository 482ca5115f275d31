/*
 * Turns a class identifier into a new component by comparing it with the identifiers of the known
 * class names in turn.
 */
#include "engine/sdk/ComponentRegistry.h"

#include "engine/sdk/ComponentNames.h"
#include "engine/sdk/SencBuilder.h"
#include "engine/sdk/SencWorkspace.h"

namespace chartsdk {

sdk::ISDKComponent* CreateComponent(const SDKInterfaceID& classId)
{
    sdk::ISDKComponent* made = nullptr;
    if (classId == SDKInterfaceID::Of(sdk::kSENCBuilderCID))
        made = NewSencBuilder();
    else if (classId == SDKInterfaceID::Of(sdk::kSencGdbWorkspaceFactoryCID))
        made = NewWorkspaceFactory();
    // This reference passes to the caller, who must release it.
    if (made)
        made->AddRef();
    return made;
}

} // namespace chartsdk
