// Past positions of the targets in the chart picture: dots at the last positions and a line from the
// target to its newest past position.
#pragma once

#include "overlays/OverlayContext.h"

class QPainter;

struct TargetTrailSwitches {
    bool s52 = true;          // colours of the S-52 presentation (else each target's own colour)
    bool trackLine = false;   // paper-chart presentation: a line through the dots as well
    bool arpa1 = false;       // the buttons that show the trails of radar 1, radar 2 and AIS targets
    bool arpa2 = false;
    bool ais = false;
    bool replay = false;      // no trails while a voyage is replayed
    int length = 0;           // past positions with dots, 0 none
};

// The trail a target shows: its track flag set and the button of its kind down.
bool TargetTrailShown(int kind, int id, bool showTrack, const TargetTrailSwitches& s);

// Every target slot's trail; the past positions' screen points are refreshed for the live layer.
void DrawTargetTrails(QPainter& canvas, const OverlayContext& view, const TargetTrailSwitches& s);

// The dot of a newly recorded past position at a screen point, in the trail colour of a target of that
// colour: drawn at once, before the next redraw draws the whole trail.
void DrawTargetTrackDot(QPainter& canvas, const TPoint& at, int colour, bool s52);
