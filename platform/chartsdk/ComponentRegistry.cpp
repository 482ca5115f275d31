/*
 * Creates an SDK component by matching the class id against two known names; any other id gives
 * null.
 */
#include "platform/chartsdk/ComponentRegistry.h"

#include "platform/chartsdk/ComponentNames.h"
#include "platform/chartsdk/SencBuilder.h"
#include "platform/chartsdk/SencWorkspace.h"

namespace chartsdk {

sdk::ISDKComponent* CreateComponent(const SDKInterfaceID& classId)
{
    sdk::ISDKComponent* made = nullptr;
    if (classId == SDKInterfaceID::Of(sdk::kSENCBuilderCID))
        made = NewSencBuilder();
    else if (classId == SDKInterfaceID::Of(sdk::kSencGdbWorkspaceFactoryCID))
        made = NewWorkspaceFactory();
    // This reference is taken on the caller's behalf.
    if (made)
        made->AddRef();
    return made;
}

} // namespace chartsdk
