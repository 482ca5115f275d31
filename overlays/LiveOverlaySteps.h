// Steps of the live layer whose subsystems draw them over every refresh of the chart window; an empty step
// draws nothing. They get the layer's drawing offset (the chart dragged by the mouse). The main window keeps
// them.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"

#include <functional>

class QPainter;

struct LiveOverlayHooks {
    // The anchor position being moved with its watch circle, at the cursor.
    std::function<void(QPainter&, const OverlayContext&, TPoint offset)> anchorPreview;
    // The anchor watch checked against the own ship's place, while the ship has a position.
    std::function<void()> anchorWatch;
    // The lines of position carried on to the present time, and the one being moved.
    std::function<void(QPainter&, const OverlayContext&, TPoint offset)> linesOfPosition;
    // The flash rings of the lights that are lit now.
    std::function<void(QPainter&, const OverlayContext&, TPoint offset)> lights;
    // The labels of the lights under the cursor.
    std::function<void(QPainter&, const OverlayContext&, TPoint offset)> lightLabels;
    // The routes' positions at a chosen time.
    std::function<void(QPainter&, const OverlayContext&, TPoint offset)> routeTimeMarks;
    // The weather at the cursor.
    std::function<void(QPainter&, const OverlayContext&, TPoint offset)> weatherReadout;
    // Positions, contours and point sets reported by other equipment.
    std::function<void(QPainter&, const OverlayContext&, TPoint offset)> externalObjects;
    // The waypoint note and the information label under the cursor.
    std::function<void(QPainter&, const OverlayContext&, TPoint offset)> cursorReadouts;
    // The vertices of the object being edited on the manual update window's Metrics page.
    std::function<void(QPainter&, const OverlayContext&, TPoint offset)> manualUpdateVertices;
};
