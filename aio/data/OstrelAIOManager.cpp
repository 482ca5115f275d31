/*
 * Keeps one reference-counted manager for the process, made on request and found again through a
 * global pointer until its last release. The manager owns the workspace provider and the fixed
 * tables of palettes, colour tokens and symbol set names, and reads S-52 colours from the main
 * chart view at each request. The list of installed AVCS names is shared state, changed and copied
 * under the lock. The free functions at the end follow the usual path from manager to provider to
 * workspace.
 */
#include "aio/data/OstrelAIOManager.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "engine/sdk/ISENCBuilder.h"
#include "engine/sdk/SdkGlue.h"
#include "engine/sdk/SdkHolders.h"
#include "senc/SdkVersions.h"
#include "state/ChartViews.h"

namespace ostrel {

using dravn::util::cLock;

namespace {

// The live manager; cleared by its last Release.
OstrelAIOManager* g_liveManager = nullptr;

// The view is searched for on each call and not remembered; null without a map manager or a view
// with the main id.
MapView* MainChartView()
{
    if (g_MapManager)
        for (MapView* view : g_MapManager->Views())
            if (view && view->ViewId() == kMainViewId)
                return view;
    return nullptr;
}

} // namespace

sdk::SDKRefPtr<OstrelAIOManager> OstrelAIOManager::Instance()
{
    try {
        if (sdkVersions.SdkVersionCode <= 0)
            return {};
        // The global pointer holds no reference of its own. The count starts at 0 and the returned
        // holders alone keep the manager alive; a counted global would keep Release from ever
        // reaching 0.
        if (g_liveManager)
            return sdk::SDKRefPtr<OstrelAIOManager>(g_liveManager);
        auto* made = new OstrelAIOManager;
        g_liveManager = made;
        return sdk::SDKRefPtr<OstrelAIOManager>(made);
    } catch (...) {
        return {};
    }
}

OstrelAIOManager::OstrelAIOManager()
{
    workspaceProvider = OstrelAIOWorkspaceProviderSP(new OstrelAIOWorkspaceProvider);
    symbolizationInfo = {{SymbolizationS52, {"s52"}}, {SymbolizationAIO, {"aio"}}};
    paletteNames = {{0, "DAY"}, {3, "DUSK"}, {4, "NIGHT"}};
    colorTokens = {{2, "CHBLK"}, {3, "CHGRD"}, {4, "CHGRF"}, {5, "CHRED"},
                   {6, "CHGRN"}, {8, "CHMGD"}, {28, "DEPDW"}, {37, "RESBL"}};
    // Called from a constructor, this virtual method runs this class's version, not an override in
    // a derived class.
    LoadInstalledAVCS();
}

OstrelAIOManager::~OstrelAIOManager() = default;

std::int32_t OstrelAIOManager::AddRef()
{
    return ++refCount;
}

std::int32_t OstrelAIOManager::Release()
{
    // The new count is copied because no member may be read after the delete below.
    const std::int32_t left = --refCount;
    if (left == 0) {
        // Forgotten before the delete, so that Instance does not hand out a destroyed manager but
        // makes a new one.
        if (g_liveManager == this)
            g_liveManager = nullptr;
        delete this;
    }
    return left;
}

SDKResult OstrelAIOManager::QueryInterface(const SDKInterfaceID&, void**)
{
    return sdkr::kNotImplemented;
}

SDKResult OstrelAIOManager::GetWorkspaceProvider(OstrelAIOWorkspaceProviderSP* out)
{
    try {
        if (!out)
            return sdkr::kWrongArgument;
        *out = workspaceProvider;
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOManager::GetS52Color(long index, S52Color* out)
{
    try {
        if (!out)
            return sdkr::kWrongArgument;
        *out = {0, 0, 0, 0};
        // Red sits in the lowest byte, then green, then blue; the top byte is ignored. 0x0000FF80
        // gives red 128/255 = 0.502, green 1.0 and blue 0.0. Without a main view the 0 stays,
        // which is black.
        std::uint32_t c = 0;
        if (MapView* main = MainChartView())
            c = main->GetColorEntry(static_cast<int>(index), -1);
        *out = {static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                static_cast<float>((c >> 16) & 0xFF) / 255.0f, 1.0f};
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOManager::UpdateInstalledAVCS(const std::string& name, const std::string& sourceDatabase)
{
    std::string failure;
    try {
        sdk::SDKRefPtr<sdk::gdb::senc::ISENCBuilder> builder;
        sdk::CreateSENCBuilder(&builder);
        if (builder.IsNull()) {
            failure = "Failed to create an instance of SENC Builder";
            return sdkr::kNotExist;
        }
        sdk::SDKAnyHandler source(sourceDatabase);
        bool found = false;
        // Starts with bit 0 set, so a value the builder leaves untouched ends in the early return
        // below and the list stays as it is.
        std::int64_t properties = 1;
        if (SDKFailed(builder->IsExchangeSet(source.GetConst(), &found, &properties)) || !found) {
            failure = "Failed to find source ENC database";
            return sdkr::kNotExist;
        }
        if (properties & 1)
            return sdkr::kOk;
        // Two characters without a terminator, hence compared one by one. Zeroed first, so a code
        // left unwritten does not match "GB" and the name is taken off the list.
        char code[2] = {0, 0};
        builder->GetDataServerCode(source.GetConst(), code);
        {
            // The lock covers just the change of the set; the builder calls before it and the save
            // after it run without it.
            cLock guard(lock);
            if (code[0] == 'G' && code[1] == 'B')
                installedAVCS.insert(name);
            else
                installedAVCS.erase(name);
        }
        return SaveInstalledAVCS();
    } catch (...) {
        return sdkr::kNotExist;
    }
}

SDKResult OstrelAIOManager::RemoveInstalledAVCS(const std::string& name)
{
    try {
        if (name.empty())
            return sdkr::kOk;
        cLock guard(lock);
        // Every parenthesis goes: "(S63-GB)" is listed as "S63-GB".
        std::string cleared;
        for (const char c : name)
            if (c != '(' && c != ')')
                cleared += c;
        // Erasing a name that is not listed changes nothing and still counts as success.
        installedAVCS.erase(cleared);
        return SaveInstalledAVCS();
    } catch (...) {
        return sdkr::kInternal;
    }
}

bool OstrelAIOManager::IsAVCSDatabase(const std::string& database)
{
    // The parentheses belong to the name here: "S63-GB" without them is not accepted.
    return database == "CAES" || database == "(S63-GB)";
}

std::set<std::string> OstrelAIOManager::InstalledAVCS()
{
    cLock guard(lock);
    return installedAVCS;
}

SDKResult OstrelAIOManager::SaveInstalledAVCS()
{
    return sdkr::kOk; // the list lives in memory only
}

SDKResult OstrelAIOManager::LoadInstalledAVCS()
{
    return sdkr::kOk;
}

SDKResult GetAIOWorkspace(OstrelAIOManager* manager, sdk::SDKRefPtr<sdk::gdb::IWorkspace>* out)
{
    // `out` must not be null. It is emptied first, so a failure does not leave the caller with an
    // earlier workspace.
    out->Reset();
    OstrelAIOWorkspaceProviderSP provider;
    if (!manager || SDKFailed(manager->GetWorkspaceProvider(&provider)) || !provider.Get() ||
        SDKFailed(provider->GetWorkspace(out)))
        return sdkr::kInternal;
    return sdkr::kOk;
}

// Asking may itself open the database, since the provider opens it on first request. If nobody
// else holds the manager, the one made here is freed again on return.
bool AIOWorkspaceOpen()
{
    const sdk::SDKRefPtr<OstrelAIOManager> manager = OstrelAIOManager::Instance();
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> workspace;
    return !manager.IsNull() && GetAIOWorkspace(manager.Get(), &workspace) == sdkr::kOk &&
           !workspace.IsNull();
}

} // namespace ostrel
