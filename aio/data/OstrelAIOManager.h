// The one process-wide object of the information overlay: its workspace provider, the S-52 colours of the
// main chart view, the test for AVCS chart databases and the symbol sets. Exists only while the
// chart-service SDK is present (SdkVersionCode above 0); freed with its last holder.
#pragma once

#include "aio/data/CritSection.h"
#include "aio/data/OstrelAIOWorkspaceProvider.h"
#include "engine/sdk/SdkRefPtr.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace aio {
class AIOSymbolSets;
}
namespace sdl {
class SymbolSetCatalog;
class Symbolizer;
} // namespace sdl

namespace ostrel {

// Red, green, blue, alpha in 0..1.
using S52Color = std::array<float, 4>;

class OstrelAIOManager : public sdk::ISDKComponent {
public:
    enum SDLSymbolizations { SymbolizationS52 = 0, SymbolizationAIO = 1 };
    struct SymbolizationInitInfo {
        std::string configName;
    };

    // The live manager, made when there is none; empty without the SDK.
    static sdk::SDKRefPtr<OstrelAIOManager> Instance();

    OstrelAIOManager(const OstrelAIOManager&) = delete;
    OstrelAIOManager& operator=(const OstrelAIOManager&) = delete;

    std::int32_t AddRef() override;
    std::int32_t Release() override;
    // kNotImplemented for every name: the manager is held by its class.
    SDKResult QueryInterface(const SDKInterfaceID& id, void** out) override;

    virtual SDKResult GetWorkspaceProvider(OstrelAIOWorkspaceProviderSP* out);
    // The colour of an S-52 colour-table index in the main chart view's current scheme; opaque black
    // without a main view.
    virtual SDKResult GetS52Color(long index, S52Color* out);
    virtual SDKResult UpdateInstalledAVCS(const std::string& name, const std::string& sourceDatabase);
    virtual SDKResult RemoveInstalledAVCS(const std::string& name);
    // True for the chart databases of AVCS cells: "CAES" and "(S63-GB)", exactly.
    virtual bool IsAVCSDatabase(const std::string& database);

    // The symbol sets (defined with them): the catalogue built on first use or after the main view's
    // presentation crossed between "S52" and another; the symbolizer following the chart's colour scheme;
    // the identifier of a kind's set once a catalogue was built (kNotFound before).
    SDKResult GetSymbolSetCatalog(std::shared_ptr<sdl::SymbolSetCatalog>* out);
    SDKResult GetSymbolizer(std::shared_ptr<sdl::Symbolizer>* out);
    SDKResult GetSymbolSetId(SDLSymbolizations kind, std::wstring* out);

    // The S-52 tokens whose colours the palettes take from the main view, by colour-table index.
    const std::map<long, std::string>& ColorTokens() const { return colorTokens; }
    const std::map<long, std::string>& PaletteNames() const { return paletteNames; }
    const std::map<SDLSymbolizations, SymbolizationInitInfo>& SymbolizationInfo() const { return symbolizationInfo; }
    // A copy of the installed AVCS names.
    std::set<std::string> InstalledAVCS();

protected:
    OstrelAIOManager();
    virtual ~OstrelAIOManager();
    virtual SDKResult SaveInstalledAVCS();
    virtual SDKResult LoadInstalledAVCS();

private:
    dravn::util::CritSection lock;
    std::atomic<std::int32_t> refCount{0};
    OstrelAIOWorkspaceProviderSP workspaceProvider;
    std::map<SDLSymbolizations, SymbolizationInitInfo> symbolizationInfo;
    std::map<long, std::string> paletteNames;
    std::map<long, std::string> colorTokens;
    std::shared_ptr<aio::AIOSymbolSets> symbolSets; // made on first use, with the symbol sets
    std::set<std::string> installedAVCS;
};

using OstrelAIOManagerSP = sdk::SDKRefPtr<OstrelAIOManager>;

} // namespace ostrel

namespace ostrel {

// The overlay's workspace from the manager's provider: kInternal when the manager gives no provider or the
// provider fails, else kOk with *out null while the database is missing or switched off.
SDKResult GetAIOWorkspace(OstrelAIOManager* manager, sdk::SDKRefPtr<sdk::gdb::IWorkspace>* out);

// Whether the overlay's database can be drawn: the manager exists and its provider gives a workspace.
bool AIOWorkspaceOpen();

} // namespace ostrel
