/*
 * Opens SENC databases for SDK callers: a folder or an installed name is resolved to an absolute
 * folder, its catalogue is read, and a workspace or a root catalogue is handed out on top of it.
 * Both objects answer properties from the catalogue copy taken at opening, so later changes on
 * disk don't show in them. A workspace opens the chart store only when datasets or their catalogue
 * are first asked for, and keeps it under a mutex. Calls report through SDKResult codes and give
 * objects back through out parameters.
 */
#include "engine/sdk/SencWorkspace.h"

#include "engine/sdk/IWorkspace.h"
#include "engine/sdk/SdkConfiguration.h"
#include "engine/sdk/SdkHolders.h"
#include "engine/sdk/SdkRefPtr.h"
#include "engine/sdk/SencAttributeFiles.h"
#include "engine/sdk/SencDatabase.h"
#include "engine/sdk/SencFeatures.h"
#include "engine/sdk/SencGeometry.h"
#include "engine/sdk/SourceFolder.h"
#include "engine/store/ChartStore.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace chartsdk {

namespace {

using namespace sdk::gdb;

// The variant has to become a string variant first, because the text is written through value.str;
// if that step fails, its code is returned before the pointer is used.
SDKResult SetTextSencWorkspace(SDKAny* value, const std::string& text)
{
    if (const SDKResult r = SDKAnyInitString(value); r != sdkr::kOk)
        return r;
    return SDKStringCreateA(value->value.str, text.data(), static_cast<std::int32_t>(text.size()));
}

// Shared by Workspace and RootCatalog, so both give the same answers for the same index. The value
// is cleared before the index is examined, so an unknown index returns kOutOfRange with the old
// content already gone.
SDKResult ReadCatalogueProperty(const SencCatalogue& c, std::int32_t index, SDKAny* value)
{
    if (!value)
        return sdkr::kNullPointer;
    SDKAnyClear(value);
    switch (index) {
    case kCatalogueName:
        return SetTextSencWorkspace(value, c.name);
    case kCatalogueDate:
        value->type = kSDKAnyInt64;
        value->value.i64 = c.compiled;
        return sdkr::kOk;
    default:
        return sdkr::kOutOfRange;
    }
}

// A database folder from a folder or the name of an installed database.
QString DatabaseFolder(const SDKString* folderOrName)
{
    if (!folderOrName)
        return {};
    const std::string text = sdk::SDKStringToString(*folderOrName);
    // An installed name is tried before a path. A valid name without a folder of that name under
    // the root falls through to the path rules, where it isn't absolute, so the result is empty
    // and ReadDatabase reports kWrongArgument.
    if (IsValidDatabaseName(text)) {
        const QString installed = QDir(GeodatabaseRoot()).filePath(QString::fromStdString(text));
        // With an empty root, QDir would resolve the name against the current directory, so a
        // folder that happens to lie there must not be accepted.
        if (!GeodatabaseRoot().isEmpty() && QFileInfo(installed).isDir())
            return installed;
    }
    const QString folder = NormalisedFolder(text);
    // Relative paths are refused, which keeps the result independent of the process's current
    // directory.
    return QFileInfo(folder).isAbsolute() ? folder : QString();
}

// The database at a folder or of an installed database's name.
SDKResult ReadDatabase(const SDKString* folderOrName, QString& folder, SencCatalogue& catalogue)
{
    // An empty result means the argument names no usable folder (kWrongArgument); a folder without
    // a readable database is kNotExist. The folder is written even when reading fails, the
    // catalogue only on success.
    folder = DatabaseFolder(folderOrName);
    if (folder.isEmpty())
        return sdkr::kWrongArgument;
    std::optional<SencCatalogue> c = ReadSencDatabase(folder);
    if (!c)
        return sdkr::kNotExist;
    catalogue = std::move(*c);
    return sdkr::kOk;
}

// An opened database. Folder, catalogue and factory are fixed by the constructor; store_ is the
// one member that changes later, and it is reached through Store() so that its mutex is held.
class Workspace : public sdk::ComponentImpl<IWorkspace> {
public:
    Workspace(QString folder, SencCatalogue c, sdk::SDKRefPtr<IWorkspaceFactory> factory)
        : folder_(std::move(folder)), catalogue_(std::move(c)), factory_(std::move(factory))
    {
    }
    SDKResult GetProperty(std::int32_t index, SDKAny* value) override
    {
        return ReadCatalogueProperty(catalogue_, index, value);
    }
    SDKResult GetChartFolder(SDKString* folder) override
    {
        if (!folder)
            return sdkr::kNullPointer;
        const std::string text = folder_.toStdString();
        return SDKStringCreateA(folder, text.data(), static_cast<std::int32_t>(text.size()));
    }
    SDKResult GetWorkspaceFactory(IWorkspaceFactory** factory) override
    {
        if (!factory)
            return sdkr::kNullPointer;
        *factory = factory_.Get();
        // The pointer handed out is a reference of the caller's own, so it is counted here and the
        // caller has to release it.
        if (*factory)
            (*factory)->AddRef();
        return *factory ? sdkr::kOk : sdkr::kNotInitialized;
    }
    SDKResult GetDatasets(sdk::geometry::IGeometry* filter, IQueryParameters* parameters,
                          IEnumDataset** datasets) override
    {
        if (!datasets)
            return sdkr::kNullPointer;
        *datasets = nullptr;
        // The local shared pointer keeps the store alive for the whole call. A store that can't be
        // opened gives kNotOpened, with the out pointer already null.
        const std::shared_ptr<ce::ChartStore> store = Store();
        return store ? EnumSencDatasets(store, this, filter, parameters, datasets) : sdkr::kNotOpened;
    }
    SDKResult GetCatalog(std::int32_t kind, ICatalog** catalog) override
    {
        if (!catalog)
            return sdkr::kNullPointer;
        *catalog = nullptr;
        if (kind != kCatalogDatasets)
            return sdkr::kNotSupported;
        const std::shared_ptr<ce::ChartStore> store = Store();
        return store ? NewSencDatasetCatalog(store, catalog) : sdkr::kNotOpened;
    }
    SDKResult GetClassCatalog(const SDKString* productStandard, IClassCatalog** catalog) override
    {
        if (!catalog)
            return sdkr::kNullPointer;
        *catalog = nullptr;
        // A null and an empty standard both mean the S-57 catalogue. Otherwise the text must be
        // exactly "S-57": "s-57" gives kNotFound.
        const std::string standard = productStandard ? sdk::SDKStringToString(*productStandard) : "";
        if (!standard.empty() && standard != "S-57")
            return sdkr::kNotFound;
        return NewS57ClassCatalog(catalog);
    }
    SDKResult GetFeatureCatalog(std::int32_t dataStandard, IClassCatalog** catalog) override
    {
        if (!catalog)
            return sdkr::kNullPointer;
        *catalog = nullptr;
        if (dataStandard != kProductSpecS57)
            return sdkr::kNotFound;
        return NewS57ClassCatalog(catalog);
    }
    SDKResult GetDatasetByName(const SDKString* name, IDataset** dataset) override
    {
        // This path goes to the attribute files in the database folder and not through Store(), so
        // it also works when the chart store can't be opened.
        if (!name || !dataset)
            return sdkr::kNullPointer;
        *dataset = NewAttributeFileDataset(folder_, sdk::SDKStringToString(*name));
        return *dataset ? sdkr::kOk : sdkr::kNotFound;
    }

private:
    // The chart store, opened on first use and kept while the workspace lives.
    std::shared_ptr<ce::ChartStore> Store()
    {
        // The lock covers both the test and the opening, so two threads arriving together can't
        // open the store twice. A failed opening leaves store_ null and the next call tries again.
        // The returned copy stays usable after the lock is released.
        std::lock_guard<std::mutex> guard(storeMutex_);
        if (!store_)
            store_ = std::shared_ptr<ce::ChartStore>(ce::ChartStore::Open(folder_, false));
        return store_;
    }

    QString folder_;
    SencCatalogue catalogue_;
    sdk::SDKRefPtr<IWorkspaceFactory> factory_;
    std::mutex storeMutex_;
    std::shared_ptr<ce::ChartStore> store_;
};

// Catalogue properties without a workspace: it holds just its copy of the catalogue, so no chart
// store is opened for it.
class RootCatalog : public sdk::ComponentImpl<IRootCatalog> {
public:
    explicit RootCatalog(SencCatalogue c) : catalogue_(std::move(c)) {}
    SDKResult GetProperty(std::int32_t index, SDKAny* value) override
    {
        return ReadCatalogueProperty(catalogue_, index, value);
    }

private:
    SencCatalogue catalogue_;
};

// Text settings by index, to be filled before OpenFromConfiguration reads them. SetProperty
// rejects an unknown index with kOutOfRange; GetProperty looks in the map alone, so an unknown
// index and one not yet set both give kEmpty.
class WorkspaceConfiguration : public sdk::ComponentImpl<IWorkspaceConfiguration> {
public:
    SDKResult SetProperty(std::int32_t index, const SDKAny* value) override
    {
        if (!value)
            return sdkr::kNullPointer;
        if (index != kWorkspaceRootPath && index != kWorkspaceManualUpdatePath)
            return sdkr::kOutOfRange;
        if (value->type != kSDKAnyString || !value->value.str)
            return sdkr::kWrongType;
        // The text is copied, so the caller's variant may be cleared afterwards. Setting an index
        // again replaces its earlier value.
        values_[index] = sdk::SDKStringToString(*value->value.str);
        return sdkr::kOk;
    }
    SDKResult GetProperty(std::int32_t index, SDKAny* value) override
    {
        if (!value)
            return sdkr::kNullPointer;
        SDKAnyClear(value);
        const auto it = values_.find(index);
        return it == values_.end() ? sdkr::kEmpty : SetTextSencWorkspace(value, it->second);
    }

private:
    std::map<std::int32_t, std::string> values_;
};

// A forward-only list over its own copy of the folders. at_ is the index of the next entry; once
// it reaches the size, further calls return kEndOfFile, and an empty list does so at once.
class FolderList : public sdk::ComponentImpl<sdk::IEnumString> {
public:
    explicit FolderList(std::vector<std::string> folders) : folders_(std::move(folders)) {}
    SDKResult Next(SDKString* next) override
    {
        if (!next)
            return sdkr::kNullPointer;
        if (at_ >= folders_.size())
            return sdkr::kEndOfFile;
        const std::string& f = folders_[at_++];
        return SDKStringCreateA(next, f.data(), static_cast<std::int32_t>(f.size()));
    }

private:
    std::vector<std::string> folders_;
    std::size_t at_ = 0;
};

// What the factory hands out once: the session of this factory's callers.
class Session : public sdk::ComponentImpl<sdk::ISDKComponent> {};

class WorkspaceFactory : public sdk::ComponentImpl<IWorkspaceFactory, IWorkspaceFactoryUtil> {
public:
    SDKResult GetCompanion(sdk::ISDKComponent** companion) override
    {
        if (!companion)
            return sdkr::kNullPointer;
        // The session is made on the first call and kept, so later calls on this factory hand out
        // the same object.
        if (session_.IsNull())
            session_ = sdk::ISDKComponentSP(new Session);
        return sdk::HandOver(session_.Get(), companion);
    }

    SDKResult CreateConfiguration(IWorkspaceConfiguration** configuration) override
    {
        if (!configuration)
            return sdkr::kNullPointer;
        return sdk::HandOver(new WorkspaceConfiguration, configuration);
    }

    // Reads the root path through the interface, then passes it to OpenWorkspace with option 0.
    // The path may therefore also be the name of an installed database.
    SDKResult OpenFromConfiguration(IWorkspaceConfiguration* configuration, IWorkspace** workspace) override
    {
        if (!configuration || !workspace)
            return sdkr::kNullPointer;
        *workspace = nullptr;
        sdk::SDKAnyHandler root;
        // A configuration without a root path is the caller's mistake, so kEmpty becomes
        // kWrongArgument; other failures are passed on as they are.
        if (const SDKResult r = configuration->GetProperty(kWorkspaceRootPath, root.Get()); r != sdkr::kOk)
            return r == sdkr::kEmpty ? sdkr::kWrongArgument : r;
        std::string text;
        if (!root.GetString(text))
            return sdkr::kWrongArgument;
        const sdk::SDKStringHandler folder = sdk::SDKStringHandler::FromText(text);
        return OpenWorkspace(folder.GetPtr(), 0, workspace);
    }

    SDKResult OpenWorkspace(const SDKString* folderOrName, std::int32_t option,
                            IWorkspace** workspace) override
    {
        if (!workspace)
            return sdkr::kNullPointer;
        *workspace = nullptr;
        if (option != 0)
            return sdkr::kNotSupported;
        QString folder;
        SencCatalogue c;
        if (const SDKResult r = ReadDatabase(folderOrName, folder, c); r != sdkr::kOk)
            return r;
        // The workspace gets the resolved folder, not the caller's text, and a reference to this
        // factory, which GetWorkspaceFactory returns later.
        return sdk::HandOver(new Workspace(folder, std::move(c), sdk::SDKRefPtr<IWorkspaceFactory>(this)),
                             workspace);
    }

    SDKResult GetRootCatalog(const SDKString* folderOrName, IRootCatalog** catalog) override
    {
        if (!catalog)
            return sdkr::kNullPointer;
        *catalog = nullptr;
        QString folder;
        SencCatalogue c;
        if (const SDKResult r = ReadDatabase(folderOrName, folder, c); r != sdkr::kOk)
            return r;
        return sdk::HandOver(new RootCatalog(std::move(c)), catalog);
    }

    // Lists the full paths of the readable databases directly under the root, sorted by name.
    // Subfolders that don't read as a database are left out, and a root without databases still
    // succeeds with an empty list. Each subfolder's catalogue is read, so the cost grows with
    // their number.
    SDKResult EnumInstalled(std::int32_t option, sdk::IEnumString** folders) override
    {
        if (!folders)
            return sdkr::kNullPointer;
        *folders = nullptr;
        if (option != 0)
            return sdkr::kNotSupported;
        const QString root = GeodatabaseRoot();
        if (root.isEmpty())
            return sdkr::kNotInitialized;
        std::vector<std::string> found;
        const QDir dir(root);
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (ReadSencDatabase(entry.filePath()))
                found.push_back(entry.filePath().toStdString());
        return sdk::HandOver(new FolderList(std::move(found)), folders);
    }

    // The answer is kTrue or kFalse, not an error code: a null, relative or unreadable folder is
    // simply kFalse. An installed name counts as well, since it is resolved as in OpenWorkspace.
    SDKResult IsWorkspace(const SDKString* folder) override
    {
        const QString path = DatabaseFolder(folder);
        return !path.isEmpty() && ReadSencDatabase(path) ? sdkr::kTrue : sdkr::kFalse;
    }

    // The bounds come as SDK angles, where 90 degrees is 2^32/4 = 1073741824, and are converted
    // before they are compared. The new geometry is already counted once, so it is stored directly
    // and the caller takes over that count.
    SDKResult NewRectangle(std::int32_t south, std::int32_t west, std::int32_t north, std::int32_t east,
                           sdk::geometry::IGeometry** rectangle) override
    {
        if (!rectangle)
            return sdkr::kNullPointer;
        GeoRect r;
        r.west = EngineUnitsOfSdkAngle(west);
        r.south = EngineUnitsOfSdkAngle(south);
        r.east = EngineUnitsOfSdkAngle(east);
        r.north = EngineUnitsOfSdkAngle(north);
        // Only the latitudes are checked for order; a west bound greater than the east bound is
        // let through.
        if (r.south > r.north)
            return sdkr::kWrongArgument;
        *rectangle = NewRectangleGeometry(r);
        return sdkr::kOk;
    }

    SDKResult NewQueryParameters(IQueryParameters** parameters) override
    {
        // The namespace must be spelled out: the plain name would find this method first and call
        // itself without end.
        return chartsdk::NewQueryParameters(parameters);
    }
    SDKResult OpenProducerCodesCatalog(std::int32_t option, ICatalog** catalog) override
    {
        if (!catalog)
            return sdkr::kNullPointer;
        *catalog = nullptr;
        // An unsupported option is kWrongArgument here, unlike the kNotSupported of OpenWorkspace
        // and EnumInstalled.
        if (option != 0)
            return sdkr::kWrongArgument;
        return chartsdk::NewProducerCodesCatalog(catalog);
    }

private:
    sdk::ISDKComponentSP session_;
};

} // namespace

sdk::ISDKComponent* NewWorkspaceFactory()
{
    // The class has two interface bases, so the cast fixes that the component pointer is reached
    // through IWorkspaceFactory.
    return static_cast<IWorkspaceFactory*>(new WorkspaceFactory);
}

} // namespace chartsdk
