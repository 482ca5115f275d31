// SENC geodatabase access (component "SencGdbWorkspaceFactoryCID"): installed SENC databases opened as
// workspaces, their root catalogues, and the list of installed databases' folders; a workspace's
// feature datasets and catalogues (IGdbFeatures.h).
#pragma once

#include "engine/sdk/IGdbFeatures.h"

namespace sdk {

// Enumerates texts; Next answers kEndOfFile after the last one.
class IEnumString : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IEnumString";
    // Fills `next` (an initialised string).
    virtual SDKResult Next(SDKString* next) = 0;

protected:
    ~IEnumString() = default;
};

} // namespace sdk

namespace sdk::gdb {

// Property indexes.
enum WorkspaceConfigurationProperty : std::int32_t {
    kWorkspaceRootPath = 2,         // text
    kWorkspaceManualUpdatePath = 5, // text
};
enum CatalogueProperty : std::int32_t {
    kCatalogueName = 0, // text
    kCatalogueDate = 1, // SDK time (int64): when the database was compiled
};

class IWorkspaceConfiguration : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IWorkspaceConfiguration";
    virtual SDKResult SetProperty(std::int32_t index, const SDKAny* value) = 0;
    virtual SDKResult GetProperty(std::int32_t index, SDKAny* value) = 0;

protected:
    ~IWorkspaceConfiguration() = default;
};

class IWorkspaceFactory;

// An opened SENC database; properties as CatalogueProperty.
class IWorkspace : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IWorkspace";
    virtual SDKResult GetProperty(std::int32_t index, SDKAny* value) = 0;
    // The folder of the database's chart store.
    virtual SDKResult GetChartFolder(SDKString* folder) = 0;
    // The factory that opened the workspace.
    virtual SDKResult GetWorkspaceFactory(IWorkspaceFactory** factory) = 0;
    // The datasets whose bounds meet the filter's rectangle (null filter: all) and that the parameters
    // select (null: all), in cell-name order. kNotFound when there are none.
    virtual SDKResult GetDatasets(geometry::IGeometry* filter, IQueryParameters* parameters,
                                  IEnumDataset** datasets) = 0;
    // The catalogue of a kind (kCatalogDatasets).
    virtual SDKResult GetCatalog(std::int32_t kind, ICatalog** catalog) = 0;
    // The feature catalogue of a product standard ("S-57"; null or empty: the workspace's own).
    virtual SDKResult GetClassCatalog(const SDKString* productStandard, IClassCatalog** catalog) = 0;
    // The feature catalogue of a cell's data standard (kFeatureDatasetProductSpec); kNotFound for one the
    // workspace cannot interpret.
    virtual SDKResult GetFeatureCatalog(std::int32_t dataStandard, IClassCatalog** catalog) = 0;
    // A file kept with the database (a notice's text or picture) by its exact name. kNotFound when the
    // database has no such file.
    virtual SDKResult GetDatasetByName(const SDKString* name, IDataset** dataset) = 0;

protected:
    ~IWorkspace() = default;
};

// The catalogue of a SENC database folder; properties as CatalogueProperty.
class IRootCatalog : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IRootCatalog";
    virtual SDKResult GetProperty(std::int32_t index, SDKAny* value) = 0;

protected:
    ~IRootCatalog() = default;
};

class IWorkspaceFactory : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IWorkspaceFactory";

    // An object handed out once after creation (the factory's session); the caller only holds it.
    virtual SDKResult GetCompanion(ISDKComponent** companion) = 0;
    virtual SDKResult CreateConfiguration(IWorkspaceConfiguration** configuration) = 0;
    // Opens the database whose folder is the configuration's root path.
    virtual SDKResult OpenFromConfiguration(IWorkspaceConfiguration* configuration, IWorkspace** workspace) = 0;
    // Opens a database by folder, or by the name of an installed database; option 0.
    virtual SDKResult OpenWorkspace(const SDKString* folderOrName, std::int32_t option, IWorkspace** workspace) = 0;
    virtual SDKResult GetRootCatalog(const SDKString* folderOrName, IRootCatalog** catalog) = 0;
    // The folders of the installed databases in the geodatabase root, in folder-name order; option 0.
    virtual SDKResult EnumInstalled(std::int32_t option, IEnumString** folders) = 0;

protected:
    ~IWorkspaceFactory() = default;
};

class IWorkspaceFactoryUtil : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IWorkspaceFactoryUtil";
    // kTrue when the folder holds a SENC database, kFalse otherwise.
    virtual SDKResult IsWorkspace(const SDKString* folder) = 0;
    // A rectangle for queries, its bounds as SDK angles (degrees times 2^32/360). West may lie east of
    // east: the rectangle then crosses 180 degrees.
    virtual SDKResult NewRectangle(std::int32_t south, std::int32_t west, std::int32_t north, std::int32_t east,
                                   geometry::IGeometry** rectangle) = 0;
    virtual SDKResult NewQueryParameters(IQueryParameters** parameters) = 0;
    // The data producer codes catalogue (entries as ProducerCodeProperty, option 1 lists them); option 0.
    // kNotFound when the producer list is not installed.
    virtual SDKResult OpenProducerCodesCatalog(std::int32_t option, ICatalog** catalog) = 0;

protected:
    ~IWorkspaceFactoryUtil() = default;
};

} // namespace sdk::gdb
