// The engine's viewport object: rotation between map coordinates and the coordinates of the window.
#pragma once

#include "platform/chartengine/IMapViewport.h"

extern const CLSID CLSID_MapViewport;

// A new viewport (IMapViewport, IUnknown): not rotated, square pixels; the reference goes to *out.
// E_POINTER for a null out, E_NOINTERFACE (out null) for another interface.
HRESULT CreateMapViewport(REFIID iid, void** out);
