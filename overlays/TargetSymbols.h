// One slot of the target table on the live layer: the symbol of its kind and state, past positions,
// heading line and turn flag, speed vector, outline to scale, CPA marks and labels.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"
#include "platform/geodesy/GeoTypes.h"

#include <QPainter>

#include <string>

// The camera pointing at a target: written by the target drawing for the camera's target slot.
struct CameraTargetRecord {
    int slot = -1;
    bool hold = false;     // the camera keeps its point; the drawing leaves it alone
    bool tracking = false; // camera tracking is on: the captions follow the target
    GeoPoint position;
    TPoint screen; // without the pan offset
    std::string caption;
    std::string secondCaption;
};

// What the target drawing reads of the main window besides the view metrics.
struct TargetDrawInputs {
    bool blinkPhase = false; // toggled by the main cycle; dangerous targets change width with it
    TPoint cursor;           // screen point of the mouse, without the pan offset
    TPoint ownShipScreen;    // without the pan offset
    GeoPoint ownPosition;
    float ownCog = 0.0f;       // degrees
    float ownSog = 0.0f;       // knots
    int colourScheme = 0;      // 0 day, 1 dusk, 2 night
    double viewScaleValue = 0; // the main view's integer scale value: size of the SAR aircraft
    std::string radarName1, radarName2;
    // The target data window.
    bool dialogVisible = false;
    int dialogSlot = -1;
    int dialogSecondSlot = -1;   // an associated twin shown with it
    bool dialogShowsCpa = false; // its check box ckCPA
    CameraTargetRecord* camera = nullptr;
};

// Whether the AIS vessel is an AIS-SART (active or test) or a SAR aircraft.
bool IsSartTarget(int slot);
bool IsSarAircraftTarget(int slot);

// The target's name, or its number when it has none: "%d" for radar and simulated targets, "%09d"
// for the others.
std::string TargetLabelText(int slot);

// Draws slot 0..2000 on the live layer; force for a dangerous target (drawn even when the display filters
// hide it); dx, dy the pan offset. Unless force, a slot that IsTargetShown refuses is not drawn.
void DrawTarget(QPainter& canvas, const OverlayContext& view, const TargetDrawInputs& in, int slot,
                bool force, int dx, int dy);
