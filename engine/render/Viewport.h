// The engine's viewport object: rotation between map coordinates and the coordinates of the window.
#pragma once

#include "engine/ChartEngineIds.h"
#include "engine/IMapViewport.h"
#include "engine/render/ViewportMath.h"

#include <optional>

inline constexpr CLSID CLSID_MapViewport = MakeGuid(0x253F1341, 0x4BA6, 0x11D1, kGeoFamily);

// A new viewport (IMapViewport, IUnknown): not rotated, square pixels; the reference goes to *out.
// E_POINTER for a null out, E_NOINTERFACE (out null) for another interface.
HRESULT CreateMapViewport(REFIID iid, void** out);

// The rotation of this engine's viewport object, for turning many points without a call through the
// interface; nothing for another implementation or a null pointer.
std::optional<projmath::Rotation> ViewportRotation(IMapViewport* viewport);

// The device point ProjToDev gives for a map point.
TMSPoint DevicePoint(const projmath::Rotation& rotation, TMSPoint map);
