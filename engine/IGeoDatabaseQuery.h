// A query on one database: which datasets and objects a picture or a search uses, for an area and a scale.
// Made by IGeoDatabase::CreateQuery; used by one thread at a time. It also answers IGeoProperties
// (kQueryPropertyMode).
//
// Order of use: optionally SetParams and the mode property, Prepare with a viewing-group object, optionally
// SetFilter, OpenByScales or OpenByLevels, Execute; then the datasets (GetDataSetIterator) and objects
// (GetObjectIterator) it selected; Stop to abort, Reset to set it up again, Close when done.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

struct GeoCover;
struct IGeoDatabase;
struct IGeoDatabaseQueryFilter;
struct IGeoDataSetIterator;
struct IGeoObjectIterator;
struct IGeoViewingGroups;

// Query properties (through IGeoProperties).
enum : std::int32_t {
    // VT_UI4 ranking mode: kQueryModeEnc when the picture holds official vector charts, else kQueryModeOther.
    kQueryPropertyMode = 0,
};
enum : std::uint32_t {
    kQueryModeEnc = 530,
    kQueryModeOther = 514,
};

// Flags of Execute.
enum : std::int32_t {
    kQueryExecuteNow = 8, // finish the dataset selection before returning (the caller reads it at once)
};

// No upper scale limit (OpenByScales).
constexpr std::uint32_t kQueryNoUpperScale = 0xFFFFFFFFu;

struct IGeoDatabaseQuery : IUnknown {
    static constexpr const IID& iid = IID_IGeoDatabaseQuery;

    // The database that made the query, with a new reference.
    virtual HRESULT GetDatabase(IGeoDatabase** database) = 0;
    // Restricts the query to the named datasets: values[i] is VT_BSTR, either a cell name or a dataset key as
    // "{XXXXXXXX-...}" text; flags[i] 1 = include (callers pass 1). valueCount must equal flagCount; 0 clears
    // the restriction. E_INVALIDARG for unequal counts or a non-text value. A query of another topic's
    // database (weather) may take its own drawing parameters here instead.
    virtual HRESULT SetParams(const Variant* values, const std::int32_t* flags, std::int32_t valueCount,
                              std::int32_t flagCount) = 0;
    // Binds the query to a viewing-group object (which groups are on decides what is drawn) and registers it
    // there. A failure means the query cannot be used with that object; a query never prepared selects
    // without viewing-group filtering.
    virtual HRESULT Prepare(IGeoViewingGroups* groups) = 0;
    // The filter asked about every object the query hands out (one reference kept); null removes it.
    virtual HRESULT SetFilter(IGeoDatabaseQueryFilter* filter) = 0;
    // Selects the datasets meeting the cover whose compilation scale lies in lower .. upper (upper
    // kQueryNoUpperScale: none) for a picture at queryScale: where datasets overlap, the more detailed one
    // hides the coarser one.
    virtual HRESULT OpenByScales(const GeoCover* cover, std::uint32_t lowerScale, std::uint32_t queryScale,
                                 std::uint32_t upperScale) = 0;
    // Selects the datasets meeting the cover by level from minLevel to maxLevel, `level` being the picture's
    // own. Levels 1-6 are the usage bands 2-7 of the dataset record (overview .. berthing), level 7 band 0
    // (global) and level 8 band 1 (world).
    virtual HRESULT OpenByLevels(const GeoCover* cover, std::int32_t level, std::int32_t minLevel,
                                 std::int32_t maxLevel) = 0;
    // Makes the selected objects ready (flags: kQueryExecuteNow or 0). E_UNEXPECTED before an Open.
    virtual HRESULT Execute(std::int32_t flags) = 0;
    // Drops the selection, the viewing-group binding and the filter so the query can be set up again; callers
    // pass (0, 0).
    virtual HRESULT Reset(std::int32_t mode, std::int32_t options) = 0;
    // The datasets the query selected (an independent iterator, one reference); empty before an Open.
    virtual HRESULT GetDataSetIterator(IGeoDataSetIterator** iterator) = 0;
    // The objects of the selected datasets in drawing order (coarser datasets first), each one the filter
    // let through; kFilterStop ends the walk with E_ABORT. E_UNEXPECTED before Execute.
    virtual HRESULT GetObjectIterator(IGeoObjectIterator** iterator) = 0;
    // The viewing-group object the query was prepared with (one reference); S_FALSE with null when none.
    virtual HRESULT GetViewingGroups(IGeoViewingGroups** groups) = 0;
    // Asks a running Execute or object walk to end soon (any thread); S_OK.
    virtual HRESULT Stop() = 0;
    // Releases the selection; the query then answers like a new one. S_OK also when never opened.
    virtual HRESULT Close() = 0;
};
