// The features of a SENC workspace: datasets (one per cell) holding features with an object class code,
// an identifier, S-57 attributes read by code and a geometry; queries by rectangle; the workspace's
// dataset catalogue and its feature catalogue (class and attribute names).
#pragma once

#include "engine/sdk/GdbObjectID.h"
#include "engine/sdk/ISdkGeometry.h"

namespace sdk::gdb {

class IFeatureDataset;
class IWorkspace;

// One S-57 attribute of a feature. Values: texts (tag 14), enumerated codes (tag 3), lists of enumerated
// codes (tag 16, an array of 16-bit elements), integers (tag 8), floats (tag 11), dates (tag 13, with part
// flags).
class IAttribute : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IAttribute";
    virtual SDKResult GetCode(std::int32_t* code) = 0;
    // Fills `value` (cleared first).
    virtual SDKResult GetValue(SDKAny* value) = 0;
    // Which parts of a date value are present: 0x01 year, 0x02 month, 0x04 day, 0x08 hour, 0x10 minute,
    // 0x20 second; 0 for other values.
    virtual SDKResult GetValueFlags(std::uint64_t* flags) = 0;

protected:
    ~IAttribute() = default;
};

class IAttributeCollection : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IAttributeCollection";
    virtual SDKResult GetCount(std::uint32_t* count) = 0;
    // In the feature's order; kOutOfRange past the end.
    virtual SDKResult GetAttribute(std::uint32_t index, IAttribute** attribute) = 0;
    // kNotFound when the feature does not carry the attribute.
    virtual SDKResult GetAttributeByCode(std::int32_t code, IAttribute** attribute) = 0;

protected:
    ~IAttributeCollection() = default;
};

class IFeature : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IFeature";
    virtual SDKResult GetObjectID(ObjectID* id) = 0;
    virtual SDKResult GetClassCode(std::int32_t* code) = 0;
    virtual SDKResult GetAttributes(IAttributeCollection** attributes) = 0;
    // A null geometry (and kOk) for a feature without one.
    virtual SDKResult GetGeometry(geometry::IGeometry** geometry) = 0;
    virtual SDKResult GetDataset(IFeatureDataset** dataset) = 0;
    // The feature's extent; west above east for one that crosses 180 degrees. kNotFound without geometry.
    virtual SDKResult GetEnvelope(geometry::IEnvelope** envelope) = 0;

protected:
    ~IFeature() = default;
};

// Features one after the other: Next gives kOk and a feature while there is one, then kEndOfFile.
class IEnumFeature : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IEnumFeature";
    virtual SDKResult Reset() = 0;
    virtual SDKResult Next(IFeature** feature) = 0;

protected:
    ~IEnumFeature() = default;
};

// Properties of a dataset's catalogue entry.
enum DatasetProperty : std::int32_t {
    kDatasetName = 3,        // text: the cell name
    kDatasetEdition = 8,     // unsigned 32-bit
    kDatasetUpdate = 9,      // unsigned 32-bit
    kDatasetIssueDate = 10,  // SDK time
    kDatasetUpdateDate = 11, // SDK time of the latest applied update; the issue date without updates
};

// Properties of a feature dataset.
enum FeatureDatasetProperty : std::int32_t {
    kFeatureDatasetName = 3,         // text: the cell name
    kFeatureDatasetEdition = 6,      // unsigned 16-bit
    kFeatureDatasetUpdate = 7,       // unsigned 16-bit
    kFeatureDatasetUpdateDate = 8,   // SDK time of the latest applied update; the issue date without updates
    kFeatureDatasetIssueDate = 9,    // SDK time
    kFeatureDatasetProductSpec = 11, // signed 32-bit: the data standard the cell is encoded in
};
// Data standards a cell is encoded in.
enum : std::int32_t {
    kProductSpecS57 = 1,
};
// Properties of an entry of the data producer codes catalogue.
enum ProducerCodeProperty : std::int32_t {
    kProducerCode = 0,  // unsigned 32-bit: the agency code
    kProducerToken = 1, // text: the two-letter producer code
    kProducerName = 2,  // text
};

class IDataset : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IDataset";
    virtual SDKResult GetProperty(std::int32_t index, SDKAny* value) = 0;
    // The raw bytes of a file dataset, valid while the dataset lives; kNotSupported for a chart cell.
    virtual SDKResult GetContent(const std::uint8_t** bytes, std::uint32_t* size) = 0;

protected:
    ~IDataset() = default;
};

class IFeatureDataset : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IFeatureDataset";
    // Stable while the workspace is open.
    virtual SDKResult GetDatasetID(std::uint32_t* id) = 0;
    virtual SDKResult GetProperty(std::int32_t index, SDKAny* value) = 0;
    virtual SDKResult GetEnvelope(geometry::IEnvelope** envelope) = 0;
    // The dataset's coverage as a polygon collection.
    virtual SDKResult GetGeometry(geometry::IGeometry** geometry) = 0;
    virtual SDKResult GetWorkspace(IWorkspace** workspace) = 0;
    // The features whose bounds meet the filter's rectangle (null filter: all), of any class (classCode
    // 0) or of one; option 0. kNotFound when there are none.
    virtual SDKResult GetFeatures(geometry::IGeometry* filter, std::int32_t classCode, std::int32_t option,
                                  IEnumFeature** features) = 0;

protected:
    ~IFeatureDataset() = default;
};

// Datasets one after the other: Next gives a null dataset after the last one.
class IEnumDataset : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IEnumDataset";
    virtual SDKResult Reset() = 0;
    virtual SDKResult Next(IDataset** dataset) = 0;

protected:
    ~IEnumDataset() = default;
};

// Query parameters by key.
enum QueryParameter : std::int32_t {
    kQueryDatasetKind = 0, // 64-bit integer; 80 selects the feature datasets of the information overlay
};

class IQueryParameters : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IQueryParameters";
    virtual SDKResult SetParameter(std::int32_t key, const SDKAny* value) = 0;
    virtual SDKResult GetParameter(std::int32_t key, SDKAny* value) = 0;

protected:
    ~IQueryParameters() = default;
};

// Catalogue entries: properties as DatasetProperty.
class ICatalogEntry : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "ICatalogEntry";
    virtual SDKResult GetProperty(std::int32_t index, SDKAny* value) = 0;

protected:
    ~ICatalogEntry() = default;
};

// Next gives kOk and an entry while there is one, then kEndOfFile.
class IEnumCatalogEntry : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IEnumCatalogEntry";
    virtual SDKResult Next(ICatalogEntry** entry) = 0;

protected:
    ~IEnumCatalogEntry() = default;
};

enum : std::int32_t {
    kCatalogDatasets = 14, // the catalogue of the workspace's datasets
};

class ICatalog : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "ICatalog";
    // Option 1: every entry, in cell-name order.
    virtual SDKResult GetEntries(std::int32_t option, IEnumCatalogEntry** entries) = 0;

protected:
    ~ICatalog() = default;
};

// Class properties.
enum : std::int32_t {
    kClassAcronym = 0, // text
    kClassName = 1,    // text: the display name
};
enum ClassKind : std::int32_t {
    kObjectClass = 0,
    kAttributeClass = 1,
};

class IClass : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IClass";
    virtual SDKResult GetProperty(std::int32_t index, SDKAny* value) = 0;

protected:
    ~IClass() = default;
};

// One catalogue entry of an enumerated or list attribute: property kClassName is the value's name.
class IClassListedValue : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IClassListedValue";
    virtual SDKResult GetProperty(std::int32_t index, SDKAny* value) = 0;

protected:
    ~IClassListedValue() = default;
};

// Value types of an attribute class, from the S-57 catalogue's type letters.
enum AttributeValueType : std::int32_t {
    kValueInteger = 1,    // I
    kValueEnumerated = 2, // E
    kValueList = 3,       // L: a list of enumerated codes
    kValueFloat = 4,      // F
    kValueCodedText = 5,  // A
    kValueFreeText = 6,   // S
    kValueDate = 7,       // D
};

// The attribute side of a class of kind kAttributeClass.
class IAttributeClass : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IAttributeClass";
    virtual SDKResult GetValueType(std::int32_t* type) = 0;
    // The catalogue entry of one code of an enumerated or list attribute; kNotFound when it has none.
    virtual SDKResult GetListedValue(std::uint64_t code, IClassListedValue** value) = 0;

protected:
    ~IAttributeClass() = default;
};

class IClassCatalog : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IClassCatalog";
    // kNotFound for a code the catalogue does not know.
    virtual SDKResult GetClass(std::int32_t kind, std::int32_t code, IClass** cls) = 0;

protected:
    ~IClassCatalog() = default;
};

} // namespace sdk::gdb
