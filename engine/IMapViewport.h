// The viewport of a chart view: turns the unrotated map coordinates of a projection into the rotated
// coordinates of the window and back.
#pragma once

#include "engine/ChartEngineIds.h"
#include "engine/IGeoProjection.h"
#include "platform/com/Unknown.h"
#include "platform/geodesy/MapMetrics.h"

#include <cstdint>

inline constexpr IID IID_IMapViewport = MakeGuid(0x253F130C, 0x4BA6, 0x11D1, kGeoFamily);

// Device and logical coordinates are the same here: pixels from the middle of the window, x right, y up
// (a centred drawing surface with y flipped). Map coordinates are those of IGeoProjection. A rotation of r
// degrees shows the bearing r at the top of the window (north then points r degrees anticlockwise from up).
// Point and rectangle arrays follow the rules of IGeoProjection; in and out may be the same array.
struct IMapViewport : IUnknown {
    static constexpr const IID& iid = IID_IMapViewport;

    // Rotation in degrees; 0 is north up. Any finite value is kept as given; E_INVALIDARG otherwise.
    virtual HRESULT SetRotation(double degrees) = 0;
    virtual HRESULT GetRotation(double* degrees) = 0;
    // Horizontal and vertical pixels per metre of the screen, so that a rotation stays true on pixels that
    // are not square (the projection scales each axis by its own density). Until set, pixels count as
    // square. E_INVALIDARG (unchanged) unless both lie in 1 .. kMaxPixelsPerMetre.
    virtual HRESULT SetPixelDensity(double horizontal, double vertical) = 0;

    // Device points to map points.
    virtual HRESULT DevToProj(const TMSPoint* points, TMSPoint* out, std::int32_t count) = 0;
    // Map points to device (logical) points.
    virtual HRESULT ProjToDev(const TMSPoint* points, TMSPoint* out, std::int32_t count) = 0;
    // Device rectangles to the map rectangles that hold them (the bounds of the rotated rectangle).
    virtual HRESULT DevRectToProj(const TMSRect* rects, TMSRect* out, std::int32_t count) = 0;
    // Rectangle bounds either way: kLogicalToProj as DevRectToProj, kProjToLogical the other way.
    virtual HRESULT LogicalRectTransform(const TMSRect* rects, TMSRect* out, std::int32_t count,
                                         std::int32_t direction) = 0;
};

constexpr std::int32_t kLogicalToProj = 0;
constexpr std::int32_t kProjToLogical = 1;
