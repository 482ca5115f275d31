// One chart object of the engine: identifier, class, attributes, properties, relations and geometry.
#pragma once

#include "engine/ChartEngineIds.h"
#include "engine/IGeoAttribute.h"
#include "platform/com/Guid.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>

struct IEnumGeoObjectRelations;
struct IGeoDataSet;
struct IGeoProjection;
struct TMapMetrics;

// Object properties (GetProperty).
enum : std::int32_t {
    kObjectPropertyStatus = 0,         // VT_UI4 kObjectStatus... bits
    kObjectPropertyGuidText = 2,       // VT_BSTR the identifier as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
    kObjectPropertyPreviousUpdate = 5, // VT_UI4 update number of the object's previous change (0 = none)
};

// Bits of kObjectPropertyStatus.
enum : std::uint32_t {
    kObjectStatusLocked = 0x1,       // cannot be edited; with kObjectStatusManualUpdate: hidden by an update
    kObjectStatusFixedDisplay = 0x2, // cannot be shown or hidden
    kObjectStatusRemoved = 0x10,     // removed from display
    kObjectStatusManualUpdate = 0x200, // written by a manual update
    kObjectStatusAdded = 0x1000000,
    kObjectStatusDeleted = 0x2000000,
    kObjectStatusChanged = 0x4000000, // moved or changed by an update
    kObjectStatusModified = 0x8000000,
};

// Byte offsets of the geometry description (GetGeometryDescription), all little-endian int32.
enum : std::int32_t {
    kGeometryDescriptionBoxFlag = 0,  // non-zero: a bounding box follows at kGeometryDescriptionBox
    kGeometryDescriptionKind = 4,     // 1 point, 2 line, 3 area, 6 box-shaped (point set)
    kGeometryDescriptionBox = 8,      // x1, y1, x2, y2 (lon, lat EU)
    kGeometryDescriptionPoint = 24,   // kind 1: lon, lat; kind 6: corner x1, y1
    kGeometryDescriptionLineBox = 32, // kind 2: first edge's box; kind 6: corner x2, y2
    kGeometryDescriptionAreaBox = 52, // kind 3: box of the first ring's first edge
    kGeometryDescriptionMinSize = 68,
};

struct IGeoObject : IUnknown {
    static constexpr const IID& iid = IID_IGeoObject;

    // The object's 16-byte identifier.
    virtual HRESULT GetGuid(GUID* guid) = 0;
    // The master object (a light's structure), one reference. S_OK when it has one; S_FALSE with null when
    // not.
    virtual HRESULT GetMaster(IGeoObject** master) = 0;
    // Object class code (S-57 OBJL or an engine class); -1 when invalid.
    virtual HRESULT GetClassCode(std::int32_t* code) = 0;
    // Geometry kind (kGeoMetrics... of IGeoMetrics.h): 0 none, 1 point, 2 line, 3 area, 6 point set.
    virtual HRESULT GetGeometryType(std::int32_t* type) = 0;
    // The attribute with that code, one reference. E_FAIL (null) when the object has no such attribute. Value
    // types: enumerations VT_I2, lists VT_ARRAY|VT_I2, numbers VT_R8 or VT_R4, texts VT_BSTR, dates VT_DATE
    // with their flag bits in the milliseconds.
    virtual HRESULT GetAttribute(std::int32_t code, IGeoAttribute** attribute) = 0;
    // A new enumerator over the object's attributes; E_NOINTERFACE when the object has none.
    virtual HRESULT EnumAttributes(IEnumGeoAttributes** enumerator) = 0;
    // The related objects (parts of a complex object, collection members); S_OK with an empty enumerator
    // when there are none.
    virtual HRESULT EnumRelations(IEnumGeoObjectRelations** relations) = 0;
    // Property n (kObjectProperty...) into *value (cleared first); E_INVALIDARG for an unknown number.
    virtual HRESULT GetProperty(std::int32_t n, Variant* value) = 0;
    // The dataset the object belongs to, one reference; S_FALSE with null for an object of no dataset.
    virtual HRESULT GetDataSet(IGeoDataSet** dataset) = 0;
    // The geometry as a metrics blob: a one-dimensional VT_UI1 array the caller destroys.
    // S_FALSE or a null array when the object has no geometry.
    virtual HRESULT GetMetricsBlob(SAFEARRAY** blob) = 0;
    // The geometry description (offsets above) as a VT_UI1 array the caller destroys; S_FALSE with null for
    // an object without geometry.
    virtual HRESULT GetGeometryDescription(SAFEARRAY** description) = 0;
    // The geometry projected with `projection` and clipped to `clip`, a rectangle of map coordinates (west =
    // least x, south = least y, east = greatest x, north = greatest y), written into *out (its type 1, 2, 3
    // or 6, parts and points). S_FALSE when nothing lies inside; a failure leaves *out cleared.
    virtual HRESULT GetScreenMetrics(IGeoProjection* projection, const GeoRect* clip, TMapMetrics* out) = 0;
};
