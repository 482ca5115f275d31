// The live layer's drawing of the external objects ($PRTNS contour, $DN point sets) while their data are
// fresh: a contour or point list goes from the chart once its data age has run out.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"

class QPainter;

void DrawExternalObjects(QPainter& canvas, const OverlayContext& view, TPoint offset);
