/*
 * Opens the overlay's database once and hands the same workspace to later callers. GetWorkspace
 * and HasWorkspace both go through OpenWorkspace, the first obeying the on/off switch and the
 * second ignoring it. The folder is built from a root path in the SDK configuration. One lock
 * guards the switch, the kept workspace, the root path and the reference count; it has to be
 * re-entrant, because some methods call others that take it again. The path helpers catch nothing
 * themselves, so an exception there is turned into a result code by OpenWorkspace.
 */
#include "aio/data/OstrelAIOWorkspaceProvider.h"

#include "engine/sdk/ComponentNames.h"
#include "engine/sdk/ISDKConfiguration.h"
#include "engine/sdk/SdkGlue.h"
#include "engine/sdk/SdkHolders.h"

#include <cstdio>

namespace ostrel {

using dravn::util::cLock;

// Turns "C:\ENC\AIO\" into "C:/ENC/AIO/", the form passed to fopen for the catalogue test.
std::string LocalFolderPath(const std::wstring& sdkPath)
{
    std::string path = sdk::NarrowString(sdkPath);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

OstrelAIOWorkspaceProvider::~OstrelAIOWorkspaceProvider() = default;

std::int32_t OstrelAIOWorkspaceProvider::AddRef()
{
    try {
        cLock guard(lock);
        return ++refCount;
    } catch (...) {
        return 0;
    }
}

std::int32_t OstrelAIOWorkspaceProvider::Release()
{
    try {
        std::int32_t left;
        {
            // The inner block gives the lock back before the delete. The lock is a member, so a
            // guard still alive then would unlock a destroyed object.
            cLock guard(lock);
            left = --refCount;
        }
        if (left == 0)
            delete this;
        return left;
    } catch (...) {
        return 0;
    }
}

SDKResult OstrelAIOWorkspaceProvider::QueryInterface(const SDKInterfaceID&, void**)
{
    return sdkr::kNotImplemented;
}

SDKResult OstrelAIOWorkspaceProvider::HasWorkspace(bool* has)
{
    try {
        if (!has)
            return sdkr::kWrongArgument;
        *has = false;
        // The local holder goes away on return, but OpenWorkspace has kept the workspace by then,
        // so a later GetWorkspace finds it already open.
        sdk::SDKRefPtr<sdk::gdb::IWorkspace> opened;
        const bool check = false;
        *has = OpenWorkspace(&check, &opened) == sdkr::kOk && !opened.IsNull();
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOWorkspaceProvider::SetDatabaseStatus(const bool* on)
{
    try {
        if (!on)
            return sdkr::kWrongArgument;
        cLock guard(lock);
        // Just the flag changes. A workspace already open stays kept, so switching back on needs
        // no new opening.
        databaseStatus = *on;
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOWorkspaceProvider::GetDatabaseStatus(bool* on)
{
    try {
        if (!on)
            return sdkr::kWrongArgument;
        cLock guard(lock);
        *on = databaseStatus;
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOWorkspaceProvider::GetWorkspace(sdk::SDKRefPtr<sdk::gdb::IWorkspace>* out)
{
    try {
        const bool check = true;
        return OpenWorkspace(&check, out);
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOWorkspaceProvider::CloseWorkspace()
{
    try {
        cLock guard(lock);
        // The next request that gets past the switch opens the database anew.
        workspace.Reset();
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOWorkspaceProvider::Reset()
{
    try {
        cLock guard(lock);
        // Takes the lock a second time on the same thread. The switch and the root path keep their
        // values.
        CloseWorkspace();
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOWorkspaceProvider::OpenWorkspace(const bool* checkStatus,
                                                    sdk::SDKRefPtr<sdk::gdb::IWorkspace>* out)
{
    std::string failure; // the failed step, for a reader of the code; never shown
    try {
        if (!out || !checkStatus)
            return sdkr::kWrongArgument;
        out->Reset();
        // The switch is tested before the kept workspace is looked at, so while it is off a
        // checked call gets 2 and an empty pointer even if the database is open.
        if (*checkStatus) {
            bool on = false;
            if (GetDatabaseStatus(&on) != sdkr::kOk) {
                failure = "Failed to get current AIO database status";
                return sdkr::kInternal;
            }
            if (!on)
                return kDatabaseSwitchedOff;
        }
        // Held to the end, so that the test for a kept workspace and the storing of a new one are
        // one step; otherwise two threads could both open the database.
        cLock guard(lock);
        if (!workspace.IsNull()) {
            *out = workspace;
            return sdkr::kOk;
        }
        sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory> factory;
        sdk::CreateWorkspaceFactory(&factory);
        if (factory.IsNull()) {
            failure = "Failed to create new Workspace Factory";
            return sdkr::kCannotPerform;
        }
        // With the root "C:\ENC" the folder is "C:\ENC\AIO\" and the file tested is
        // "C:/ENC/AIO/root.cat". If it cannot be opened for reading, the result is kOk with an
        // empty pointer and nothing is kept.
        const std::wstring folder = GetDatabasePath(L"AIO\\");
        // Installed means its root catalogue is there; tested on every call until it is.
        if (std::FILE* f = std::fopen((LocalFolderPath(folder) + "root.cat").c_str(), "r"))
            std::fclose(f);
        else
            return sdkr::kOk;
        sdk::SDKRefPtr<sdk::gdb::IWorkspaceConfiguration> configuration;
        if (SDKFailed(factory->CreateConfiguration(configuration.Address())) || configuration.IsNull()) {
            failure = "Failed to create new Workspace Configuration";
            return sdkr::kInternal;
        }
        sdk::SDKAnyHandler root;
        SDKAnyInitString(root.Get());
        SDKStringCreateW(root.Get()->value.str, folder.c_str(), static_cast<std::int32_t>(folder.size()));
        // The result is held back until the path value has been cleared, so success and failure
        // both release it.
        const SDKResult set = configuration->SetProperty(sdk::gdb::kWorkspaceRootPath, root.GetConst());
        root.Clear();
        if (SDKFailed(set)) {
            failure = "Failed to set-up workspace config with root path";
            return sdkr::kInternal;
        }
        // The factory writes straight into the caller's pointer. A success code with a null
        // workspace counts as a failure too.
        if (SDKFailed(factory->OpenFromConfiguration(configuration.Get(), out->Address())) || out->IsNull()) {
            out->Reset();
            failure = "Failed to open AIO workspace";
            return sdkr::kInternal;
        }
        // Reached after a complete opening, so a failed attempt leaves nothing behind and the next
        // call tries again.
        workspace = *out;
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

std::wstring OstrelAIOWorkspaceProvider::GetDatabasePath(const std::wstring& relative)
{
    cLock guard(lock);
    // The optional tells "not read yet" from "read but empty": an empty root is kept as well and
    // the configuration is not asked again.
    if (!rootPath)
        rootPath = GetConfigString(sdk::kConfigGeodatabaseRoot);
    return *rootPath + L"\\" + relative;
}

std::wstring OstrelAIOWorkspaceProvider::GetConfigString(const char* key)
{
    sdk::SDKRefPtr<sdk::base::ISDKConfiguration> config;
    if (SDKFailed(SDKGetConfig(0, nullptr, 0, 0, config.Address())) || config.IsNull())
        return {};
    const sdk::SDKStringHandler name(key, 0);
    sdk::SDKAnyHandler value;
    std::wstring text;
    // The type is tested before the string member is touched, because the value may hold something
    // other than text; such a value gives an empty result.
    if (config->GetValue(name.GetPtr(), value.Get()) == sdkr::kOk && value.GetConst()->type == kSDKAnyString &&
        value.GetConst()->value.str)
        text = sdk::GetAnyValue<std::wstring>(*value.GetConst());
    return text;
}

} // namespace ostrel
