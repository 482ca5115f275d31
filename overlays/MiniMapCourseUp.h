// Course-up following of the overview map while it is centred on the own ship: once a second the overview
// turns to the ship's course and recentres so that the ship sits a little behind the centre, looking along
// the course.
#pragma once

#include "common/ScreenTypes.h"

class MapView;

struct MiniCourseUpInput {
    int panelHeight = 0;
    TPoint ship;           // the own ship on the overview, pixels
    double sog = 0.0;      // knots
    double cog = 0.0;      // degrees
    double heading = 0.0;  // the geometry heading, degrees
    double rotation = 0.0; // the overview's rotation now, degrees
    bool ownShipShown = false;
};

struct MiniCourseUpMove {
    bool recentre = false;
    TPoint centre;         // the new centre, in the overview's pixels before the move
    double rotation = 0.0; // the new rotation, degrees
};

// Whether and where the overview moves this second.
MiniCourseUpMove MiniCourseUpStep(const MiniCourseUpInput& in);

// Runs the step on the overview view `mini` (nothing without a view, or when it stays).
void FollowMiniMapCourseUp(MapView* mini, int panelHeight, bool ownShipShown);
