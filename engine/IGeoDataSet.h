// One dataset (chart cell, or one stored version of it) of a database: its record, properties and objects.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Guid.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

struct IGeoDatabase;
struct IGeoObject;
struct IGeoObjectIterator;

// Dataset properties (GetProperty, IGeoDatabase2::GetDataSetProperty).
enum : std::int32_t {
    kDataSetPropertyUpdateNumber = 2, // VT_UI4: the latest update applied (0 for the base edition)
    kDataSetPropertyKind = 4,         // VT_UI1 ranking kind: 0 for charts, 189 overview data
    kDataSetPropertyCoverage = 13, // VT_ARRAY|VT_I4: unused word, polygon count, per polygon the inner ring
                                   // count, outer point count, its points (lon, lat EU), then per inner ring
                                   // its point count and points
    kDataSetPropertyStatus = 257,  // VT_I4 bits kDataSetWithdrawn, kDataSetNewerEdition
    kDataSetPropertyState = 258,   // VT_I4 state code: 0 usable chart data, 189 overview; 1, 2 usable
                                   // versions of updated cells
    kDataSetPropertyUpdateDate = 260,    // VT_DATE of the latest update applied
    kDataSetPropertyMissingUpdate = 261, // VT_I4: -1 up to date, else the first update number missing
};

// Bits of kDataSetPropertyStatus.
enum : std::int32_t {
    kDataSetWithdrawn = 0x1,
    kDataSetNewerEdition = 0x2,
};

// Elements of GetHeader's array that readers rely on.
enum : std::int32_t {
    kDataSetHeaderName = 2,     // VT_BSTR whose first 8 characters are the cell name
    kDataSetHeaderVersion = 12, // VT_I2
};

struct IGeoDataSet : IUnknown {
    static constexpr const IID& iid = IID_IGeoDataSet;

    // The owning database, with a new reference.
    virtual HRESULT GetDatabase(IGeoDatabase** database) = 0;
    // The dataset's key (the version key for a stored version).
    virtual HRESULT GetIdentifier(GUID* key) = 0;
    // The dataset information record, as IGeoDatabase::GetDataSetInfo gives it (the caller destroys it).
    virtual HRESULT GetInfo(SAFEARRAY** info) = 0;
    // Property n (numbers above) into *value (cleared first). A negative result for an unknown number or a
    // property this dataset does not have (*value empty).
    virtual HRESULT GetProperty(std::int32_t n, Variant* value) = 0;
    // An iterator over the dataset's objects, meta and coverage objects first. classCode 0 gives every class,
    // another value only that class; options are reserved (callers pass 0 or 1; both give the same walk).
    virtual HRESULT GetObjectIterator(std::int32_t classCode, std::int32_t options,
                                      IGeoObjectIterator** iterator) = 0;
    // The object with that identifier as this dataset (or version) holds it, with one reference; E_INVALIDARG
    // when it has none.
    virtual HRESULT GetObject(const GUID& id, IGeoObject** object) = 0;
    // An iterator over the area objects that bound the dataset's coverage (clipping where no picture record
    // tells where the dataset shows). S_OK with an empty walk when it has none.
    virtual HRESULT GetCoverageObjects(IGeoObjectIterator** iterator) = 0;
    // The header: a VT_ARRAY|VT_VARIANT of at least 13 elements (kDataSetHeader... above).
    virtual HRESULT GetHeader(Variant* header) = 0;
};
