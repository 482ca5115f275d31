// What the overlay drawing reads from the main window and its chart view: the view metrics, the
// view's geographic-to-screen conversion and the few settings the primitives consult.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <functional>

struct OverlayMarkState;

struct OverlayContext {
    TRect chartRect;           // client rectangle of the chart window, pixels
    float chartRotation = 0.f; // view rotation, degrees (0 north up)
    int scaleStepIndex = 0;    // 0 the most detailed step .. 20
    float displayFactor = 1.f; // label fonts are trunc(15 x factor) points
    double pixelsPerNm = 0.0;
    double screenPixelsPerMm = 0.0;
    // The main view's conversion of an engine position to a pixel of its canvas (MapView::GeoToPoint).
    std::function<TPoint(const GeoPoint&)> geoToPoint;
    // The inverse (MapView::PointToGeo).
    std::function<GeoPoint(const TPoint&)> pointToGeo;

    std::int16_t courseVectorMinutes = 6;      // length of the speed vectors
    bool showRelativeCourse = false;           // targets_show_relcrs: "R" at target vectors
    std::int16_t primaryTrackMarkInterval = 0; // time-mark interval codes of the past tracks
    std::int16_t secondaryTrackMarkInterval = 0;
    // Where the drawing leaves what the window reads back (the main window's record); none: nothing is kept
    // and every due time mark is drawn.
    OverlayMarkState* marks = nullptr;

    TPoint Screen(const GeoPoint& g) const { return geoToPoint ? geoToPoint(g) : TPoint{}; }
    GeoPoint Geo(const TPoint& p) const { return pointToGeo ? pointToGeo(p) : GeoPoint{}; }
    // Left and top edges inside, right and bottom outside.
    bool InChartRect(int x, int y) const
    {
        return x >= chartRect.left && x < chartRect.right && y >= chartRect.top && y < chartRect.bottom;
    }
};
