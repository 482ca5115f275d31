// The anti-grounding look-ahead area on the live layer: the outline of the area the check searched ahead of
// the ship, dotted, in the secondary-track colour while it holds no danger and in the danger colour when it
// does.
#pragma once

#include "overlays/OverlayContext.h"
#include "platform/geodesy/GeoTypes.h"

class QPainter;

// corners: the five corner positions of the last search (the first zero while there is none); nothing is
// drawn without a search area.
void DrawLookAheadArea(QPainter& canvas, const OverlayContext& view, const GeoPoint* corners,
                       int dangerCount);
