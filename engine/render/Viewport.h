// The engine's viewport object: rotation between map coordinates and the coordinates of the window.
#pragma once

#include "engine/IMapViewport.h"
#include "engine/render/ViewportMath.h"

#include <optional>

extern const CLSID CLSID_MapViewport;

// A new viewport (IMapViewport, IUnknown): not rotated, square pixels; the reference goes to *out.
// E_POINTER for a null out, E_NOINTERFACE (out null) for another interface.
HRESULT CreateMapViewport(REFIID iid, void** out);

// The rotation of this engine's viewport object, for turning many points without a call through the
// interface; nothing for another implementation or a null pointer.
std::optional<projmath::Rotation> ViewportRotation(IMapViewport* viewport);

// The device point ProjToDev gives for a map point.
TMSPoint DevicePoint(const projmath::Rotation& rotation, TMSPoint map);
