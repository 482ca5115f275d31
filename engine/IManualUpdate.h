// Manual updates of a database: objects added, changed, hidden or deleted by the operator, kept apart from
// the chart data and shown over it. The object answers IGeoDatabase (the update-aware database all drawing
// and queries use) and IGeoDatabaseDictionary for the database it is attached to.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Guid.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

struct IGeoDatabase;
struct IGeoDataSetIterator;
struct IGeoObjectIterator;

// The attributes of an update: values[i] is the value of attribute codes[i]. The caller owns both arrays.
struct GeoAttributeArrays {
    Variant* values = nullptr;
    std::int32_t* codes = nullptr;
    std::uint32_t count = 0;
    std::uint32_t reserved = 0; // 0
};

// Operations of UpdateObject.
enum : std::int32_t {
    kUpdateAdd = 1,
    kUpdateDelete = 2,
    kUpdateAttributes = 3,
    kUpdateGeometry = 4,
    kUpdateHide = 5,
    kUpdateShow = 6,
};

// Kinds of RejectUpdates.
enum : std::int32_t {
    kRejectAllOfDataSet = 0,
    kRejectOne = 8,
};

// Option bits (GetOptions/SetOptions).
enum : std::uint32_t {
    kManualUpdateShowUpdates = 0x2, // updates are shown in the update-aware database
};

struct IManualUpdate : IUnknown {
    static constexpr const IID& iid = IID_IManualUpdate;

    // Attaches the database the updates belong to (one reference kept); (null, 0) detaches. S_OK.
    virtual HRESULT Attach(IGeoDatabase* database, std::int32_t options) = 0;
    // Records one update of object `objectId` in dataset `datasetKey` (null: the object's own dataset).
    // attributes may be null (no attributes), metrics (a metrics blob) null for operations without geometry.
    // A negative result is a failure; on success *updateId (may be null) is the update's own object
    // identifier. Not visible before CommitUpdates. E_ACCESSDENIED for a change the kept updates rule out:
    // any but hiding or showing of a deleted object, any but showing of a hidden one, showing a shown one.
    virtual HRESULT UpdateObject(const GUID* datasetKey, const GUID* objectId, std::int32_t operation,
                                 std::int32_t classCode, const GeoAttributeArrays* attributes,
                                 std::int32_t geometryType, SAFEARRAY* metrics, GUID* updateId) = 0;
    // Relates two updates (parent and child update identifiers); the last two arguments are 0. A null or
    // unknown relation is accepted silently (S_FALSE).
    virtual HRESULT AddRelation(const GUID* datasetKey, const GUID* parentId, const GUID* childId,
                                std::int32_t kind, std::int32_t options) = 0;
    // Makes the recorded updates of the dataset visible and durable. A negative result is a failure.
    virtual HRESULT CommitUpdates(const GUID* datasetKey) = 0;
    // kRejectOne: removes the update `updateId` of the dataset (S_OK when done). kRejectAllOfDataSet: removes
    // every update of the dataset (updateId null; non-negative when done).
    virtual HRESULT RejectUpdates(std::int32_t kind, const GUID* datasetKey, const GUID* updateId) = 0;
    // The datasets holding manual updates.
    virtual HRESULT EnumUpdatedDataSets(IGeoDataSetIterator** iterator) = 0;
    // The update records of one dataset as objects: class, geometry, property 0 (status), property 2 (the
    // identifier of the object updated, as text), GetGuid (the update's identifier), GetMaster, and the
    // attributes 45001 date, 45002 information, 45003 source, 45004 respondent.
    virtual HRESULT EnumUpdateObjects(const GUID* datasetKey, IGeoObjectIterator** iterator) = 0;
    // Option bits (kManualUpdate...); callers OR in what they need and write them back.
    virtual HRESULT GetOptions(std::uint32_t* options) = 0;
    virtual HRESULT SetOptions(std::uint32_t options) = 0;
};
