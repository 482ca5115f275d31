// The static overlay layer: what is painted over the chart picture once per chart redraw and kept there
// between refreshes of the live layer.
#pragma once

#include "overlays/OverlayContext.h"
#include "overlays/OwnShipLayer.h"
#include "platform/geodesy/GeoTypes.h"

#include <functional>

class QPainter;

// Steps of the layer whose subsystems draw them; an empty step draws nothing. They run at their place in
// the layer's order; while the chart is dragged the grid, north arrow and depth-unit label are left out and
// the notices step is told so (it hides them). The main window keeps them.
struct StaticOverlayHooks {
    std::function<void(QPainter&)> lights;         // sector legs, steady rings, light labels
    std::function<void(QPainter&)> targetTrails;   // past positions of the targets
    std::function<void(QPainter&)> routeGenerator; // the route generator's area, restrictions and paths
    std::function<void(QPainter&)> searchAreas;    // the checked search areas
    std::function<void(QPainter&)> anchorWatch;    // the anchor watch circle
    std::function<void(QPainter&)> panMarker;      // where the calculations window panned the chart
    std::function<void(QPainter&)> bearingLines;   // the lines of the bearing list while it is shown
    std::function<void(QPainter&)> navtexMarks;    // marks of the NAVTEX messages
    std::function<void(QPainter&)> northArrow;     // not while panning
    std::function<void(QPainter&)> weatherAreas;   // model and file areas of the weather data
    std::function<void(QPainter&)> latLonGrid;     // grid and scale bar, not while panning
    std::function<void(QPainter&, bool)> notices;  // chart notices (hidden while panning)
    std::function<void(QPainter&)> depthUnitLabel; // not while panning
    // The lines of position as observed, drawn before the pan marker.
    std::function<void(QPainter&, const OverlayContext&)> linesOfPosition;
    // Weather along the routes, beneath the routes' lines.
    std::function<void(QPainter&, const OverlayContext&)> routeWeather;
};

// The layer in its order: the request that asked for the redraw and the info labels are cleared, then the
// lights, the mariner's objects (chartScale 0: none), the routes, the own ship's past track with its time
// marks (running on to shipNow when given, where the live legs start again), the target trails, search
// areas, anchor watch, NAVTEX marks, north arrow, weather areas, grid, notices and depth-unit label.
void DrawStaticOverlays(QPainter& canvas, const OverlayContext& view, const StaticOverlayHooks& steps,
                        double chartScale, const GeoPoint* shipNow, bool panning,
                        const PastTrackLayer& pastTrack = {});
