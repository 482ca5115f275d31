// A chart object's geometry in projected coordinates, for the drawing over the chart picture.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/geodesy/MapMetrics.h"

struct IGeoObject;
struct IGeoProjection;

// The engine's screen metrics of the object, or, where the engine gives none, its metrics blob projected
// point by point (the painter clips).
HRESULT ScreenMetricsOf(IGeoObject* object, IGeoProjection* projection, const GeoRect* clip, TMapMetrics* m);
