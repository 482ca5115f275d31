// The information overlay's database: the SENC database installed in "AIO" under the SDK's geodatabase
// root, opened as an SDK workspace on first request (when its "root.cat" is there) and kept open for
// every reader. Missing is no failure: an empty workspace with result 0. Switched off: result 2.
#pragma once

#include "aio/data/CritSection.h"
#include "engine/sdk/IWorkspace.h"
#include "engine/sdk/SdkRefPtr.h"

#include <optional>
#include <string>

namespace ostrel {

class OstrelAIOWorkspaceProvider : public sdk::ISDKComponent {
public:
    static constexpr SDKResult kDatabaseSwitchedOff = 2;

    OstrelAIOWorkspaceProvider() = default;
    OstrelAIOWorkspaceProvider(const OstrelAIOWorkspaceProvider&) = delete;
    OstrelAIOWorkspaceProvider& operator=(const OstrelAIOWorkspaceProvider&) = delete;

    std::int32_t AddRef() override;
    std::int32_t Release() override;
    // kNotImplemented for every name: the provider is held by its class.
    SDKResult QueryInterface(const SDKInterfaceID& id, void** out) override;

    // Opens the database regardless of the switch; true when there is one.
    virtual SDKResult HasWorkspace(bool* has);
    virtual SDKResult SetDatabaseStatus(const bool* on);
    virtual SDKResult GetDatabaseStatus(bool* on);
    // What every reader calls: 0 with the workspace (or empty: none installed), 2 while switched off, or a
    // failure.
    virtual SDKResult GetWorkspace(sdk::SDKRefPtr<sdk::gdb::IWorkspace>* out);
    // Drops the provider's workspace; readers holding it go on using it.
    virtual SDKResult CloseWorkspace();
    virtual SDKResult Reset();

    // The geodatabase root, "\" and `relative`. The root is read from the SDK configuration on the
    // provider's first request and kept for its life.
    virtual std::wstring GetDatabasePath(const std::wstring& relative);
    // A text value of the SDK configuration; empty when the key has none or no text.
    virtual std::wstring GetConfigString(const char* key);

protected:
    virtual ~OstrelAIOWorkspaceProvider();
    virtual SDKResult OpenWorkspace(const bool* checkStatus, sdk::SDKRefPtr<sdk::gdb::IWorkspace>* out);

private:
    bool databaseStatus = true;
    dravn::util::CritSection lock;
    std::int32_t refCount = 0;
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> workspace;
    std::optional<std::wstring> rootPath;
};

using OstrelAIOWorkspaceProviderSP = sdk::SDKRefPtr<OstrelAIOWorkspaceProvider>;

// The folder a text of the SDK's path form names ('\' separators) on this system.
std::string LocalFolderPath(const std::wstring& sdkPath);

} // namespace ostrel
