// Creation of the SDK's components by class name, each answering the interface the caller holds.
#pragma once

#include "engine/sdk/ISENCBuilder.h"
#include "engine/sdk/IWorkspace.h"
#include "engine/sdk/SdkRefPtr.h"

namespace sdk::gdb::senc {
using ISENCBuilderSP = sdk::SDKRefPtr<ISENCBuilder>;
using ISENCBuilderCallbackSP = sdk::SDKRefPtr<ISENCBuilderCallback>;
} // namespace sdk::gdb::senc
namespace sdk::gdb {
using IWorkspaceFactorySP = sdk::SDKRefPtr<IWorkspaceFactory>;
using IWorkspaceFactoryUtilSP = sdk::SDKRefPtr<IWorkspaceFactoryUtil>;
using IWorkspaceSP = sdk::SDKRefPtr<IWorkspace>;
using IRootCatalogSP = sdk::SDKRefPtr<IRootCatalog>;
using IWorkspaceConfigurationSP = sdk::SDKRefPtr<IWorkspaceConfiguration>;
} // namespace sdk::gdb

// The builder of class `classId` into *builder (asked for "ISENCBuilder"); 0x80000004 without a holder.
SDKResult CreateSENCBuilder(const SDKInterfaceID& classId, sdk::gdb::senc::ISENCBuilderSP* builder);
// The workspace factory of class `classId` into *factory (asked for "IWorkspaceFactory").
SDKResult CreateWorkspaceFactory(const SDKInterfaceID& classId, sdk::gdb::IWorkspaceFactorySP* factory);
// The factory's "IWorkspaceFactoryUtil", empty when the factory is empty or does not answer it.
sdk::gdb::IWorkspaceFactoryUtilSP QueryWorkspaceFactoryUtil(const sdk::gdb::IWorkspaceFactorySP& factory);
