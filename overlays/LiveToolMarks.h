// The smaller marks of the bearing tools on the live layer: the line of a received bearing, the camera's
// line, the two-point pick's rubber band, the brackets around the inspected chart object and the radar
// cursor's cross. Points
// are chart-window points with the pan offset already added.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"

#include <QPainter>

// A ray from `from` along a received bearing (degrees true), red and dash-dot-dot.
void DrawReceivedBearing(QPainter& canvas, TPoint from, double bearing, double rotation);
// The cursor shared by other bridge equipment: a diagonal cross.
void DrawExchangedCursorMark(QPainter& canvas, TPoint at);
// The pick's line from its first point to the cursor.
void DrawTwoPointPick(QPainter& canvas, TPoint first, TPoint cursor);
// Four corner brackets around the inspected object.
void DrawInspectorBrackets(QPainter& canvas, TPoint at);
// The radar cursor's cross; nothing while it lies on the ship (closer than 17 pixels in both axes). The
// square around it counts for the refresh with new data only.
bool DrawRadarCursorCross(QPainter& canvas, TPoint at, TPoint ownShip, bool newData);
// Where the radar's cursor points: its range and bearing taken from radar 1's antenna, which stands where the
// ship's data put it on a hull at `position` heading `heading` (degrees).
GeoPoint RadarCursorPosition(const GeoPoint& position, double heading);

struct OverlayContext;

// The camera: a line from its target to the ship with "CAM" beside the target, drawn larger while the cursor
// is within 12 pixels of it.
void DrawCameraMarks(QPainter& canvas, const OverlayContext& view, TPoint target, TPoint ownShip,
                     TPoint cursor);

// The camera's field of view: two rays from the ship, half its width either side of its bearing.
void DrawCameraFieldOfView(QPainter& canvas, TPoint ownShip, double bearing, double width, double rotation);

// What the live layer shows of the pan/tilt camera.
struct CameraMarks {
    bool on = false;              // "Camera control" is ticked
    bool controllerReady = false; // the controller's library is loaded
    int state = 0;                // its status: 3 and 7 show the field of view, 7 tracks a target
    float bearing = 0.0f;         // degrees true
    float fieldOfView = 0.0f;     // degrees
};

struct OwnShipLayerInput;

// The marks above from the main window's state, each at its place in every refresh of the live layer: the
// received bearing and the camera; the two-point pick; the exchanged cursor; the inspector's brackets and
// the radar cursor.
void PaintBearingAndCameraMarks(QPainter& canvas, const OverlayContext& view, const OwnShipLayerInput& ship,
                                const CameraMarks& camera);
void PaintTwoPointPick(QPainter& canvas);
void PaintExchangedCursor(QPainter& canvas, const OverlayContext& view);
void PaintInspectorAndRadarCursor(QPainter& canvas, const OverlayContext& view, const OwnShipLayerInput& ship,
                                  bool newData);
