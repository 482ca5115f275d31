// Factories of the presentation classes (registered by RegisterChartEngineClasses).
#pragma once

#include "platform/com/Unknown.h"

// The factory of CLSID_GeoPresentationSet.
HRESULT CreateGeoPresentationSet(REFIID iid, void** out) noexcept;
// The factory of CLSID_GeoInfo.
HRESULT CreateGeoInfo(REFIID iid, void** out) noexcept;
