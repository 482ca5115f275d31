// The engine's map projection object: Mercator on WGS-84, true to scale at the centre latitude.
#pragma once

#include "engine/ChartEngineIds.h"
#include "engine/IGeoProjection.h"
#include "engine/render/ProjectionMath.h"

#include <optional>

inline constexpr CLSID CLSID_GeoProjection = MakeGuid(0x253F1342, 0x4BA6, 0x11D1, kGeoFamily);

// A new projection (IGeoProjection, IGeoProjection2, IUnknown) with the default state; the reference goes
// to *out. E_POINTER for a null out, E_NOINTERFACE (out null) for another interface.
HRESULT CreateGeoProjection(REFIID iid, void** out);

// The state a projection holds until it is given one.
TGeoProjectionInit DefaultProjectionInit();

// The state of this engine's projection object, for projecting many points without a call through the
// interface for each; nothing for another implementation or a null pointer.
std::optional<projmath::MercatorFrame> ProjectionFrame(IGeoProjection* projection);

// The map point GeoToProj gives for a longitude and the isometric latitude of its latitude
// (projmath::IsometricOfLat).
inline TMSPoint ProjectedPoint(const projmath::MercatorFrame& frame, std::int32_t lon, double isometric)
{
    return {projmath::RoundClamp(frame.X(lon), kMapCoordinateLimit),
            projmath::RoundClamp(frame.YOfIsometric(isometric), kMapCoordinateLimit)};
}
