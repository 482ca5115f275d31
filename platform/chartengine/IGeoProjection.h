// The map projection of a chart view: geographic positions and rectangles to integer map coordinates.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/geodesy/MapMetrics.h"

#include <cstdint>

extern const IID IID_IGeoProjection;
extern const IID IID_IGeoProjection2;

struct IGeoProjection : IUnknown {
    // Projects count positions into map points (x east, y north).
    virtual HRESULT GeoToProj(const GeoPoint* points, TMSPoint* out, std::int32_t count) = 0;
    // Projects a geographic rectangle into map coordinates: west = least x, south = least y, east = greatest
    // x, north = greatest y. When the projection's seam runs through the rectangle, west lies east of east.
    virtual HRESULT GeoRectToProj(const GeoRect* rect, GeoRect* out) = 0;
};

struct IGeoProjection2 : IGeoProjection {
    // Projects a polyline into out->points (replacing them); the projection may add points along the
    // line, so out may hold more points than were given.
    virtual HRESULT ProjectPolyline(const GeoPoint* points, std::int32_t count, TMapMetrics* out) = 0;
};
