/*
 * Finds and opens chart databases through the SDK's workspace factory and reads their names and
 * dates. One factory, made on first use and kept in the single instance, serves all the calls
 * until Reset drops it. Lookups by name walk the installed databases and hand the matching root
 * catalogue to a callback, while the other calls go straight to a given folder. Most failures come
 * back as an empty text, a zero date or false, without a reason.
 */
#include "senc/OstrelGeodatabase.h"

#include "common/DayCountDate.h"
#include "engine/sdk/ComponentNames.h"
#include "engine/sdk/SdkHolders.h"

#include <functional>

namespace {

const std::wstring kManualUpdate = L"manualupdate";

// The date-time of an SDK time property; 0 when it cannot be read or converted.
double DateOfProperty(const std::function<SDKResult(SDKAny*)>& read)
{
    // The type is checked before the value is read as a time: anything but a 64-bit integer gives
    // 0.
    sdk::SDKAnyHandler value;
    if (read(value.Get()) != 0 || value.GetConst()->type != kSDKAnyInt64)
        return 0;
    const SDKTime time = value.GetConst()->value.i64;
    SDKTimeStruct t{};
    if (SDKTimeToSDKTimeStruct(&time, &t) != 0)
        return 0;
    double date = 0;
    const DateTimeParts parts{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond};
    return EncodeDayCountDate(parts, date) ? date : 0;
}

// Calls `found` with the root catalogue of the first installed database named exactly `name`.
bool WithInstalledCatalogue(const std::string& name,
                            const std::function<void(const std::string& folder, sdk::gdb::IRootCatalog*)>& found)
{
    const sdk::gdb::IWorkspaceFactorySP factory = OstrelGeodatabase::GetFactory();
    if (factory.IsNull())
        return false;
    sdk::SDKRefPtr<sdk::IEnumString> folders;
    if (factory->EnumInstalled(0, folders.Address()) != 0 || folders.IsNull())
        return false;
    for (;;) {
        sdk::SDKStringHandler folder = sdk::SDKStringHandler::Empty();
        // Any non-zero result ends the search, so running out of folders and a failing enumerator
        // both count as not found.
        if (folders->Next(folder.Get()) != 0)
            return false;
        sdk::gdb::IRootCatalogSP catalog;
        // A catalogue that cannot be opened is passed over, so that it does not hide the databases
        // after it.
        if (factory->GetRootCatalog(folder.GetPtr(), catalog.Address()) != 0 || catalog.IsNull())
            continue;
        sdk::SDKAnyHandler value;
        std::string text;
        if (catalog->GetProperty(sdk::gdb::kCatalogueName, value.Get()) == 0 && value.GetString(text) && text == name) {
            // `found` gets a raw pointer whose owner is local to this loop, so it must not keep
            // the pointer after the call.
            found(folder.Text(), catalog.Get());
            return true;
        }
    }
}

} // namespace

OstrelGeodatabase& OstrelGeodatabase::Instance()
{
    static OstrelGeodatabase instance;
    return instance;
}

sdk::gdb::IWorkspaceFactorySP OstrelGeodatabase::GetFactory()
{
    OstrelGeodatabase& self = Instance();
    // A failed creation is not remembered: the next call tries again, and callers must test the
    // result for null.
    if (self.m_Factory.IsNull()) {
        sdk::gdb::IWorkspaceFactorySP made;
        if (CreateWorkspaceFactory(SDKInterfaceID::Of(sdk::kSencGdbWorkspaceFactoryCID), &made) == 0 &&
            !made.IsNull()) {
            self.m_Factory = made;
            self.m_FactoryCompanion.Reset();
            made->GetCompanion(self.m_FactoryCompanion.Address());
        }
    }
    return self.m_Factory;
}

void OstrelGeodatabase::Reset()
{
    // Both are dropped together, as the companion was obtained from this factory. The next
    // GetFactory call makes a new pair.
    OstrelGeodatabase& self = Instance();
    self.m_Factory.Reset();
    self.m_FactoryCompanion.Reset();
}

std::wstring OstrelGeodatabase::ManualUpdatePathFor(const std::wstring& rootPath)
{
    // Swaps the first "geodatabase" for "manualupdate" and adds a slash: "D:/charts/geodatabase"
    // gives "D:/charts/manualupdate/". The search is case-sensitive; a path without that word, or
    // with "WorldUpdate" in it, gives an empty result and so no manual update path.
    const std::size_t at = rootPath.find(L"geodatabase");
    if (rootPath.find(L"WorldUpdate") != std::wstring::npos || at == std::wstring::npos)
        return {};
    std::wstring path = rootPath;
    path.replace(at, std::wstring(L"geodatabase").size(), kManualUpdate);
    return path + L"/";
}

bool OstrelGeodatabase::OpenWorkspace(const std::wstring& rootPath, sdk::gdb::IWorkspaceSP& workspace)
{
    const sdk::gdb::IWorkspaceFactorySP factory = GetFactory();
    if (factory.IsNull())
        return false;
    sdk::gdb::IWorkspaceConfigurationSP configuration;
    if (factory->CreateConfiguration(configuration.Address()) != 0 || configuration.IsNull())
        return false;
    const sdk::SDKAnyHandler root = sdk::SDKAnyHandler::FromWide(rootPath);
    configuration->SetProperty(sdk::gdb::kWorkspaceRootPath, root.GetConst());
    if (const std::wstring manual = ManualUpdatePathFor(rootPath); !manual.empty()) {
        const sdk::SDKAnyHandler value = sdk::SDKAnyHandler::FromWide(manual);
        configuration->SetProperty(sdk::gdb::kWorkspaceManualUpdatePath, value.GetConst());
    }
    // The result is only tested: without this interface no opening is tried.
    if (QueryWorkspaceFactoryUtil(factory).IsNull())
        return false;
    sdk::gdb::IWorkspaceSP opened;
    if (factory->OpenFromConfiguration(configuration.Get(), opened.Address()) != 0)
        return false;
    // Assigned only after success, so a failed call leaves the caller's workspace as it was.
    workspace = opened;
    return true;
}

std::string OstrelGeodatabase::GetWorkspaceName(const std::wstring& folderOrName)
{
    const sdk::gdb::IWorkspaceFactorySP factory = GetFactory();
    if (factory.IsNull())
        return {};
    const sdk::SDKStringHandler folder = sdk::SDKStringHandler::FromWide(folderOrName);
    sdk::gdb::IWorkspaceSP workspace;
    if (factory->OpenWorkspace(folder.GetPtr(), 0, workspace.Address()) != 0 || workspace.IsNull())
        return {};
    std::string name;
    // An empty name can mean that the workspace did not open or that its name could not be read.
    return GetWorkspaceString(workspace.Get(), sdk::gdb::kCatalogueName, name) == 0 ? name : std::string();
}

SDKResult OstrelGeodatabase::GetWorkspaceString(sdk::gdb::IWorkspace* workspace, std::int32_t index, std::string& text)
{
    if (!workspace)
        return sdkr::kWrongArgument;
    sdk::SDKAnyHandler value;
    if (const SDKResult r = workspace->GetProperty(index, value.Get()); r != 0)
        return r;
    // Separates a property that has no value (kNotExist) from one whose value cannot be had as
    // text (kWrongArgument).
    if (value.GetConst()->type == kSDKAnyEmpty)
        return sdkr::kNotExist;
    return value.GetString(text) ? 0 : sdkr::kWrongArgument;
}

std::string OstrelGeodatabase::FindDatabase(const std::string& name)
{
    std::string result;
    // The returned flag is not needed, since `result` stays empty when nothing matches.
    WithInstalledCatalogue(name, [&](const std::string& folder, sdk::gdb::IRootCatalog*) { result = folder; });
    return result;
}

double OstrelGeodatabase::GetInstalledDatabaseDate(const std::string& name)
{
    // Stays 0 both when no installed database has this name and when its date cannot be read.
    double date = 0;
    WithInstalledCatalogue(name, [&](const std::string&, sdk::gdb::IRootCatalog* catalog) {
        date = DateOfProperty([catalog](SDKAny* v) { return catalog->GetProperty(sdk::gdb::kCatalogueDate, v); });
    });
    return date;
}

double OstrelGeodatabase::GetCatalogDate(const std::wstring& folder)
{
    const sdk::gdb::IWorkspaceFactorySP factory = GetFactory();
    if (factory.IsNull())
        return 0;
    // Asks for the catalogue by folder, without a search through the installed databases.
    const sdk::SDKStringHandler path = sdk::SDKStringHandler::FromWide(folder);
    sdk::gdb::IRootCatalogSP catalog;
    if (factory->GetRootCatalog(path.GetPtr(), catalog.Address()) != 0 || catalog.IsNull())
        return 0;
    return DateOfProperty([&catalog](SDKAny* v) { return catalog->GetProperty(sdk::gdb::kCatalogueDate, v); });
}
