// Safety navigation: the search for chart objects that endanger a ship inside an area. A navigation object
// searches one attached database at a time; a safety-contour object holds the ship's safety values and acts
// as the search's query filter. Each worker thread makes its own objects; they are used by one thread.
#pragma once

#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoDatabaseQueryFilter.h"
#include "engine/IGeoObject.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoPolygon.h"

#include <cstdint>

inline constexpr CLSID CLSID_SafetyNavigation =
    MakeGuid(0x4DFC3F59, 0x8239, 0x11D3, {0x91, 0x01, 0x00, 0x10, 0x5A, 0x1F, 0xEC, 0x4B});
inline constexpr IID IID_ISafetyNavigation2 =
    MakeGuid(0xD62A8E65, 0x201B, 0x4454, {0xA2, 0xB3, 0x3E, 0xCC, 0x60, 0x31, 0xB7, 0x0D});
inline constexpr CLSID CLSID_SafetyContour =
    MakeGuid(0xACFF4482, 0x905F, 0x11D3, {0xB1, 0x3C, 0x00, 0x10, 0x5A, 0x1F, 0xEC, 0x02});
inline constexpr IID IID_ISafetyContourCM93v3 =
    MakeGuid(0xACFF447F, 0x905F, 0x11D3, {0xB1, 0x3C, 0x00, 0x10, 0x5A, 0x1F, 0xEC, 0x02});
inline constexpr IID IID_ISafetyNavigationFilter3 =
    MakeGuid(0x4DFC3F50, 0x8239, 0x11D3, {0x91, 0x01, 0x00, 0x10, 0x5A, 0x1F, 0xEC, 0x4B});
inline constexpr IID IID_ISafetyResult =
    MakeGuid(0x5E3B9C21, 0x6A4D, 0x4F1E, {0x9B, 0x27, 0x41, 0xC8, 0x0E, 0x73, 0xA5, 0x16});
inline constexpr IID IID_IEnumSafetyResults =
    MakeGuid(0x5E3B9C22, 0x6A4D, 0x4F1E, {0x9B, 0x27, 0x41, 0xC8, 0x0E, 0x73, 0xA5, 0x16});
inline constexpr IID IID_ISafetyCoverage =
    MakeGuid(0x5E3B9C23, 0x6A4D, 0x4F1E, {0x9B, 0x27, 0x41, 0xC8, 0x0E, 0x73, 0xA5, 0x16});

// Numbers of SetContourParameter.
enum : std::int32_t {
    kContourParamEnable = 1,    // VT_I4 1
    kContourParamDepth = 2,     // the safety depth, metres (R4 or R8): soundings shallower are dangerous
    kContourParamDateMode = 3,  // VT_I4 date-dependency mode (0 off)
    kContourParamDateFirst = 4, // VT_R8 first date of the date-dependent display
    kContourParamDateLast = 5,  // VT_R8 last date
    kContourParamReserved6 = 6, // VT_I4 0
};

// Property of the navigation object's IGeoProperties: the filter's ISafetyNavigationFilter3 (VT_UNKNOWN).
constexpr std::int32_t kSafetyNavigationFilterProperty = 3;

// Value numbers of ISafetyResult::GetValue.
constexpr std::int32_t kSafetyResultPointIndices = 1; // VT_ARRAY|VT_UI4: points of a point group inside

// The values a search judges by.
struct SafetyValues {
    double safetyContour = 30.0; // metres: depth areas, contours, wrecks, obstructions and rocks shallower
    double safetyDepth = 30.0;   // metres: soundings shallower
    double shipHeight = 0.0;     // metres above the waterline
    std::int32_t dateMode = 0;   // 0: every object regardless of its dates
    double dateFirst = 0.0;      // OLE dates of the date-dependent display
    double dateLast = 0.0;
};

// The filter side of the safety-contour object, through which the navigation object reads its values.
struct ISafetyNavigationFilter3 : IUnknown {
    static constexpr const IID& iid = IID_ISafetyNavigationFilter3;
    virtual HRESULT GetSafetyValues(SafetyValues* values) = 0;
};

struct ISafetyContourCM93v3 : IUnknown {
    static constexpr const IID& iid = IID_ISafetyContourCM93v3;
    // E_INVALIDARG for a number outside 1..6 or a value that does not convert to a number.
    virtual HRESULT SetContourParameter(std::int32_t n, const Variant& value) = 0;
    virtual HRESULT SetSafetyContour(double metres) = 0;
    virtual HRESULT SetShipHeight(double metres) = 0;
};

// One dangerous object of a search.
struct ISafetyResult : IUnknown {
    static constexpr const IID& iid = IID_ISafetyResult;
    // The chart object, one reference.
    virtual HRESULT GetObject(IGeoObject** object) = 0;
    // kSafetyResultPointIndices: the numbers of the dangerous points of a point group inside the area;
    // S_FALSE with VT_EMPTY for other objects. E_INVALIDARG for another number.
    virtual HRESULT GetValue(std::int32_t n, Variant* value) = 0;
};

struct IEnumSafetyResults : IUnknown {
    static constexpr const IID& iid = IID_IEnumSafetyResults;
    // Up to `count` results, one reference each; S_OK when `count` were given, S_FALSE when fewer.
    virtual HRESULT Next(ULONG count, ISafetyResult** results, ULONG* fetched) = 0;
    virtual HRESULT Reset() = 0;
};

struct ISafetyNavigation2 : IUnknown {
    static constexpr const IID& iid = IID_ISafetyNavigation2;
    // The filter that decides what is dangerous (the safety-contour object's query filter). Null clears it.
    virtual HRESULT SetQueryFilter(IGeoDatabaseQueryFilter* filter) = 0;
    // The area to search: a closed polygon in engine units (at least 2 vertices). E_INVALIDARG otherwise.
    virtual HRESULT SetSearchArea(const TGeoPolygone* area) = 0;
    // The database of the next query; null detaches.
    virtual HRESULT AttachDatabase(IGeoDatabase* database) = 0;
    // The dangerous objects of the attached database inside the area. E_NOINTERFACE when the database
    // offers no search (not one of this engine's); E_UNEXPECTED without a database, area or filter.
    virtual HRESULT GetDangerResults(IEnumSafetyResults** results) = 0;
    // The datasets the last query covered. E_UNEXPECTED before a query.
    virtual HRESULT GetDataSetIterator(IGeoDataSetIterator** iterator) = 0;
    // Ends a cycle: forgets the area, the attached database and the last query.
    virtual HRESULT ResetSearch() = 0;
};

// The navigation object's answer to whether the charts searched cover the search area: a danger search
// finds nothing where no chart is, which is no sign of safe water.
struct ISafetyCoverage : IUnknown {
    static constexpr const IID& iid = IID_ISafetyCoverage;
    // S_OK when part of the search area lies outside every cell that the queries since the area was set
    // searched (in any of their databases), S_FALSE when those cells cover it; gaps of a few metres between
    // cells count as covered. E_UNEXPECTED before a query of this area.
    virtual HRESULT GetUnchartedPart() = 0;
};
