// The map projection of a chart view: geographic positions and rectangles to integer map coordinates and
// back.
#pragma once

#include "engine/ChartEngineIds.h"
#include "engine/TGeoProjectionInit.h"
#include "platform/com/Unknown.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/geodesy/MapMetrics.h"

#include <cstdint>

inline constexpr IID IID_IGeoProjection = MakeGuid(0x253F130B, 0x4BA6, 0x11D1, kGeoFamily);
inline constexpr IID IID_IGeoProjection2 = MakeGuid(0x253F131B, 0x4BA6, 0x11D1, kGeoFamily);

// A rectangle of map, device or logical coordinates (x right, y up) given by two opposite corners,
// (left, top) and (right, bottom). Callers fill the corners in either order; a transform that writes a
// rectangle keeps the order of the one it was given (the smaller value where the smaller one was).
struct TMSRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const TMSRect&, const TMSRect&) = default;
};

// Map (projected) coordinates are pixels of the unrotated picture: origin at the centre position, x east,
// y north, at the scale and pixel density of the state. Longitudes wrap: the seam lies opposite the centre.
// Results are rounded to the nearest unit and held within +/-kMapCoordinateLimit. Arrays of count items
// (count 0 does nothing); E_POINTER for a null array with count > 0, E_INVALIDARG for count < 0.
constexpr std::int32_t kMapCoordinateLimit = 0x40000000;

struct IGeoProjection : IUnknown {
    static constexpr const IID& iid = IID_IGeoProjection;

    // The state. A projection that was never given one answers a default state.
    virtual HRESULT GetInit(TGeoProjectionInit* init) = 0;
    // Sets the state. E_INVALIDARG (state unchanged) for a scale below 1 or a pixel density outside
    // 1 .. kMaxPixelsPerMetre. The centre latitude is held within +/-85 degrees; GetInit shows what was kept.
    virtual HRESULT PutInit(const TGeoProjectionInit* init) = 0;

    // Projects count positions into map points (x east, y north).
    virtual HRESULT GeoToProj(const GeoPoint* points, TMSPoint* out, std::int32_t count) = 0;
    // Positions of count map points.
    virtual HRESULT ProjToGeo(const TMSPoint* points, GeoPoint* out, std::int32_t count) = 0;
    // Projects a geographic rectangle into map coordinates: west = least x, south = least y, east = greatest
    // x, north = greatest y. When the projection's seam runs through the rectangle, west lies east of east.
    virtual HRESULT GeoRectToProj(const GeoRect* rect, GeoRect* out) = 0;
    // The geographic extent of each of count map rectangles (every position inside lies in it). out is
    // written only on success, so a caller may preset it.
    virtual HRESULT ProjRectToGeo(const TMSRect* rects, GeoRect* out, std::int32_t count) = 0;

    // The visible part of the window in device coordinates (origin at the centre, y up) and its
    // geographic extent, when the drawing has told the projection (IGeoProjection2::SetVisibleDeviceRect);
    // OLE_E_BLANK (out untouched) otherwise.
    virtual HRESULT GetVisibleDeviceRect(TMSRect* rect) = 0;
    virtual HRESULT GetVisibleGeoRect(GeoRect* rect) = 0;
};

struct IGeoProjection2 : IGeoProjection {
    static constexpr const IID& iid = IID_IGeoProjection2;

    // Projects a polyline into out->points (replacing them); the projection may add points along the
    // line, so out may hold more points than were given.
    virtual HRESULT ProjectPolyline(const GeoPoint* points, std::int32_t count, TMapMetrics* out) = 0;
    // Tells the projection which part of the window is visible: a device rectangle (origin at the centre,
    // y up) of a picture rotated by rotationDegrees (see IMapViewport). Null forgets it.
    virtual HRESULT SetVisibleDeviceRect(const TMSRect* rect, double rotationDegrees) = 0;
};
