// The bearing tool, the two electronic bearing lines and the two variable range markers on the live layer,
// and the values they are drawn from.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"
#include "platform/geodesy/GeoTypes.h"

#include <QPainter>

// An EBL or VRM drawn from a point of its own instead of own ship.
struct FloatingOrigin {
    bool on = false;
    TPoint point; // chart-window point
    GeoPoint position;
};

// The values the EBLs, VRMs and the bearing tool are drawn from (the main window keeps them).
struct NavigationToolState {
    // The bearing and range entered on the manual EBL/VRM panel: degrees 0..359.9 (true, or relative to the
    // heading while the EBL is shown relative) and NM.
    float ManualEblBearing = 0.0f;
    float ManualVrmRange = 1.0f;

    // EBL 1 and 2 (degrees true) and VRM 1 and 2 (NM) of the radar-style panels.
    float EblBearing1 = 0.0f, EblBearing2 = 0.0f;
    float VrmRange1 = 0.0f, VrmRange2 = 0.0f;
    // Their own origins, if any.
    FloatingOrigin EblOrigin[2];
    FloatingOrigin VrmOrigin[2];

    // The far end of the bearing tool as the last refresh placed it.
    GeoPoint BearingFarPosition;
};

// What the bearing tool is drawn from.
struct BearingToolInput {
    bool originFixed = false; // measures from originPosition instead of own ship
    GeoPoint originPosition;
    bool farFixed = false; // the far end stays at farPosition (own ship when the origin is fixed)
    GeoPoint farPosition;
    bool entered = false; // the manual panel is shown: the far end lies at the entered bearing and range
    double enteredBearing = 0.0;
    double enteredRange = 0.0;
    bool enteredRelative = false;
    double heading = 0.0;
    GeoPoint ownShip;
    GeoPoint cursorPosition;
    // The cross-bearing entry is shown beside a fixed origin: a typed bearing (whole degrees, from the
    // ship to the origin) puts the far end on its reciprocal at the cursor's distance; while a range line
    // of position is taken, a typed range puts it at that distance towards the cursor.
    bool crossShown = false;
    int crossBearing = 0;
    double crossValue = 0.0;
    bool crossIsRange = false;
};
struct BearingToolPoints {
    GeoPoint originPosition, farPosition;
    TPoint origin, far;
};
// The origin's and far end's positions of the bearing tool.
GeoPoint BearingToolOrigin(const BearingToolInput& in);
GeoPoint BearingToolFar(const BearingToolInput& in);
// The origin and far end of the bearing tool, the far end's position kept in `tools`; adds the square
// around the origin that holds the tool.
BearingToolPoints PlaceBearingTool(const OverlayContext& view, const BearingToolInput& in,
                                   NavigationToolState& tools);
// The line from the far end to the origin and the range ring around the origin (at the entered range while
// the manual panel is shown, else through the far end).
void DrawBearingTool(QPainter& canvas, const OverlayContext& view, const BearingToolInput& in,
                     const BearingToolPoints& at);

// The end of a 1600-pixel ray from a point along a bearing (degrees true) on a chart turned by rotation.
TPoint RayEnd(TPoint from, double bearing, double rotation);
// EBL 1 (index 0, dotted) or 2 (index 1, dashed) from own ship or its floating origin.
void DrawEbl(QPainter& canvas, const OverlayContext& view, const NavigationToolState& tools, int index,
             double bearing, TPoint ownShipPoint);
// VRM 1 (index 0, dotted) or 2 (index 1, dashed) around own ship or its floating origin; nothing from scale
// step 18 on.
void DrawVrm(QPainter& canvas, const OverlayContext& view, const NavigationToolState& tools, int index,
             double range, double eblBearing, const GeoPoint& ownShip);
