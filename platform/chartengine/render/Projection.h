// The engine's map projection object: Mercator on WGS-84, true to scale at the centre latitude.
#pragma once

#include "platform/chartengine/IGeoProjection.h"

extern const CLSID CLSID_GeoProjection;

// A new projection (IGeoProjection, IGeoProjection2, IUnknown) with the default state; the reference goes
// to *out. E_POINTER for a null out, E_NOINTERFACE (out null) for another interface.
HRESULT CreateGeoProjection(REFIID iid, void** out);

// The state a projection holds until it is given one.
TGeoProjectionInit DefaultProjectionInit();
