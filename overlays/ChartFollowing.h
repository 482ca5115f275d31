// Automatic chart following: in auto mode the chart moves when own ship leaves an allowed area around the
// chart centre, to put the ship back at the centre or, under way at larger scales, behind it so that more
// chart shows ahead. The decisions are plain functions of screen values; the main window does the move.
#pragma once

#include "common/ScreenTypes.h"

// What the following keeps between calls and what the main window's controls set.
struct ChartFollowState {
    bool autoOn = false;          // the "Auto" button is down
    int boatOffset = 0;           // tbBoatOff, 0..10: how far behind the centre the ship sits
    int boatSensitivity = 0;      // tbBoatSens, 0..10: how often the chart moves
    int dispMode = 0;             // DispMode: 0 north up, 1 and 2 rotated by heading, 3 and 4 relative motion
    bool relativeMotion = false;  // relative motion is on
    char relativeReference = 'N'; // its reference: N, C or H
    bool recentrePending = false; // a move waits for its drawing; cleared by the main chart update
    // The route drawing moved the chart: once drawn, the pointer goes ahead of the last waypoint placed.
    bool routeCursorPending = false;
    int edgeMargin = 1;       // pixels, at least 1; refreshed by look-ahead decisions
    float orientation = 0.0f; // the angle the view is given at the next move, degrees
};
extern ChartFollowState ChartFollow;

// The head-up argument of the following: DispMode 2, or 3 and above with relative-motion reference H.
bool FollowHeadUp(const ChartFollowState& state);

// Edge-band test: true unless (x, y) lies at least the margin behind the centre, measured along the screen
// direction of motion (course minus chart rotation). axisMargin serves the four axis sectors (within 10
// degrees of up, down, right, left), diagonalMargin the others.
bool ShipBeyondEdgeBand(TPoint ship, TPoint centre, double course, double chartRotation, int axisMargin,
                        int diagonalMargin);

// The screen values a decision reads.
struct FollowView {
    TPoint ship;                 // own ship's screen point
    int width = 0, height = 0;   // chart window
    double chartRotation = 0.0;  // degrees
    double cog = 0.0, sog = 0.0; // degrees, knots
    int scaleStepIndex = 0;
};

// The new centre when the chart is to move (the state's edge margin is refreshed by look-ahead decisions);
// false when it stays. Does not look at the auto button or the pending move.
bool DecideFollowMove(ChartFollowState& state, const FollowView& view, bool headUp, TPoint* newCentre);

// The same decision for any point and course, without the speed test (look-ahead at scale steps below 14)
// and without touching the state's margin.
bool DecideMoveForPoint(const ChartFollowState& state, const FollowView& view, double course,
                        TPoint* newCentre);

// The track bars and the course-vector selection take their stored positions (loading of initials).
void TakeChartFollowSettings();
