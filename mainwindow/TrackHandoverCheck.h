// Whether the ship may be handed to the track control: sensors alive, speed, course and position close
// enough to the monitored route, and no turn the route check flagged.
#pragma once

struct TrackHandoverCheck {
    bool sensorsLost = false; // checked first; the others are not looked at then
    bool speedLow = false;
    bool courseOff = false;
    bool positionOff = false;
    bool routeFlagged = false;
    bool Failed() const { return sensorsLost || speedLow || courseOff || positionOff || routeFlagged; }
};

// The lane factor of tc_lane_delta: 1 66, 2 50, 3 33, 4 25, 5 20, anything else 100.
int LaneFactor(int selector);

// The checks on the current sensor ages, own ship, route monitoring and route.
TrackHandoverCheck CheckTrackHandover();
