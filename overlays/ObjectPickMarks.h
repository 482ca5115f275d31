// While the operator is choosing a mariner's object (a track, route or line to select), the objects of that
// kind are drawn over the live picture and the one under the cursor is named beside it; a route under the
// cursor shows its points.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"

class QPainter;

struct ObjectPickInput {
    int kind = 0;             // the kind being chosen: 1 tracks, 2 routes, 3 lines; 0 none
    bool newData = false;     // a refresh with new data, not a repaint
    bool panning = false;     // the chart is being dragged
    bool allRoutes = true;    // routes: the other routes stay drawn while one is picked or added
    bool routeToolDown = false; // the pick or add route button is down
    TPoint cursor;            // chart-window point of the cursor, without the pan offset
    int windowWidth = 0;
};

// True when the objects were drawn; the name is drawn when one lay under the cursor.
bool DrawObjectsBeingPicked(QPainter& canvas, const OverlayContext& view, const ObjectPickInput& in);
