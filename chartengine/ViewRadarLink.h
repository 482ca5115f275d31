// The radar picture over a view, as the view's drawing reaches it. The radar overlay manager gives it to the
// view it starts on; each call finds the manager working on that view, if there still is one.
#pragma once

#include "engine/TGeoProjectionInit.h"
#include "platform/geodesy/GeoTypes.h"

class MapView;
class QImage;

// What the radar picture is built for: the view's projection state, its rotation (radians) and the own ship
// the view was given.
struct RadarViewFrame {
    TGeoProjectionInit init;
    double rotation = 0.0;
    GeoPoint ownShip;
    bool ownShipKnown = false;
    GeoPoint centre;
};

class ViewRadarLink {
public:
    // The drawing thread's two capture points: the stage under the radar picture, and the finished scene.
    virtual void CaptureStage(const MapView* view, const QImage& stage) = 0;
    virtual void CaptureScene(const MapView* view, const QImage& scene) = 0;
    // An update bracket of the view closed.
    virtual void ViewChanged(const MapView* view) = 0;
    // The view switched its radar overlay on.
    virtual void OverlaySwitchedOn(const MapView* view) = 0;
    // The view with its radar overlay on took another colour scheme.
    virtual void ColourSchemeChanged(const MapView* view) = 0;

protected:
    ~ViewRadarLink() = default;
};
