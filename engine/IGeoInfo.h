// What a picture showed: the databases and datasets drawn, where each dataset shows, the displayed safety
// contour.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

class QRegion;

inline constexpr IID IID_IGeoInfo =
    MakeGuid(0xEB52EF11, 0xDB03, 0x11D3, {0xB2, 0x53, 0x00, 0x10, 0x5A, 0x1F, 0xEB, 0xD3});
inline constexpr CLSID CLSID_GeoInfo =
    MakeGuid(0xEB52EF12, 0xDB03, 0x11D3, {0xB2, 0x53, 0x00, 0x10, 0x5A, 0x1F, 0xEB, 0xD3});

// Values of GetValue.
enum : std::int32_t {
    kGeoInfoSafetyContour = 1, // VT_R8 metres of the contour shown as safety contour; DBL_MAX when none
};

// Databases are told apart by the interface pointer given when the picture was recorded.
struct IGeoInfo : IUnknown {
    static constexpr const IID& iid = IID_IGeoInfo;

    // Forgets everything (start of a pass).
    virtual HRESULT Clear() = 0;
    virtual HRESULT GetDatabaseCount(std::int32_t* count) = 0;
    // Up to `capacity` databases in the order they were first drawn, one reference each; *count = written.
    virtual HRESULT GetDatabases(IUnknown** databases, std::int32_t capacity, std::int32_t* count) = 0;
    // Datasets of a database drawn in the picture (0 for a database that drew nothing).
    virtual HRESULT GetDataSetCount(IUnknown* database, std::int32_t* count) = 0;
    virtual HRESULT GetDataSetIds(IUnknown* database, GUID* ids, std::int32_t capacity,
                                  std::int32_t* count) = 0;
    // The dataset of the database shown at the device pixel (the last drawn when several); S_FALSE when none.
    virtual HRESULT GetDataSetAt(IUnknown* database, std::int32_t x, std::int32_t y, GUID* id) = 0;
    // Where the dataset shows, in device pixels; S_FALSE and an empty region for a dataset not drawn.
    virtual HRESULT GetShownOutline(IUnknown* database, const GUID& id, QRegion* region) = 0;
    // A value about the dataset in the picture (kGeoInfo...); E_INVALIDARG for an unknown number.
    virtual HRESULT GetValue(IUnknown* database, const GUID& id, std::int32_t n, Variant* value) = 0;
};
