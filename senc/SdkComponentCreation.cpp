/*
 * Creates SDK components in two steps, first an instance by class and then a query for the wanted
 * interface, with one template behind both typed creation functions.
 */
#include "senc/SdkComponentCreation.h"

#include "engine/sdk/SdkFunctions.h"

namespace {

// A component of the class, asked for the interface T into `holder`.
template <class T>
SDKResult CreateAs(const SDKInterfaceID& classId, sdk::SDKRefPtr<T>* holder)
{
    // Refused before anything is created, since there would be nowhere to put the result.
    if (!holder)
        return sdkr::kWrongArgument;
    sdk::ISDKComponentSP component;
    if (const SDKResult r = SDKCreateComponentInstance(&classId, component.Address()); r != 0)
        return r;
    // A class that exists but does not answer T fails here, with the query's own code.
    return sdk::QueryInto(component.Get(), *holder);
}

} // namespace

SDKResult CreateSENCBuilder(const SDKInterfaceID& classId, sdk::gdb::senc::ISENCBuilderSP* builder)
{
    return CreateAs(classId, builder);
}

SDKResult CreateWorkspaceFactory(const SDKInterfaceID& classId, sdk::gdb::IWorkspaceFactorySP* factory)
{
    return CreateAs(classId, factory);
}

sdk::gdb::IWorkspaceFactoryUtilSP QueryWorkspaceFactoryUtil(const sdk::gdb::IWorkspaceFactorySP& factory)
{
    sdk::gdb::IWorkspaceFactoryUtilSP util;
    if (!factory.IsNull())
        sdk::QueryInto(factory.Get(), util);
    return util;
}
