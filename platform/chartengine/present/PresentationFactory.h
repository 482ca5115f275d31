// Creation of the presentation objects (until they are registered as classes).
#pragma once

#include "platform/com/Unknown.h"

// A presentation set (CLSID_GeoPresentationSet), asked for `iid`.
HRESULT CreateGeoPresentationSet(REFIID iid, void** out);
// A picture record (CLSID_GeoInfo), asked for `iid`.
HRESULT CreateGeoInfo(REFIID iid, void** out);
