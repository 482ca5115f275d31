// Own ship and its past track on the live layer: the recent-track ring (a point on every new minute
// while under way, more often when the ship turns or moves far on screen), the own-ship mark or the
// hull outline to scale, the heading and beam lines and the course vector.
#pragma once

#include "overlays/OverlayContext.h"
#include "platform/geodesy/GeoTypes.h"

#include <QPainter>

#include <cstdint>
#include <ctime>
#include <vector>

struct OwnShipLayerInput {
    GeoPoint position; // reference point, engine units; 0/0 means no position
    bool positionValid = false;
    float cog = 0.0f;     // degrees
    float sog = 0.0f;     // knots
    float heading = 0.0f; // degrees
    bool headingValid = false;
    std::time_t now = 0; // ship's clock, seconds since 1970
    int minute = 0;      // minute of the hour of now
    // The secondary position and whether its mark is shown (ship_pos2_show with its sensors reporting).
    GeoPoint secondaryPosition;
    bool secondaryShown = false;
    // The secondary position is the one the ring records (ship_pos2_show and the track window's
    // "Visible" of the secondary track), with its course and speed while their sensor reports.
    bool secondaryRecorded = false;
    float secondaryCog = 0.0f, secondarySog = 0.0f;
    bool secondaryCourseFresh = false;
    bool trackShown = false;  // the "Track" button is down
    bool replay = false;      // a recorded voyage is replayed
    bool radarMarked = false; // the radar panel is shown: the hull outline marks the selected antenna
    // The sensor sample stored with each ring point.
    float depth = 0.0f, waterTemperature = 0.0f, windSpeed = 0.0f, windDirection = 0.0f;
};

// The track window's choices for the own ship's past track, kept in the settings record.
struct PastTrackDisplay {
    bool timeMarks = false;     // time marks on the primary track
    std::int16_t interval = 0;  // their interval code
    std::int16_t interval2 = 0; // interval code of the secondary track's marks
};
PastTrackDisplay CurrentPastTrackDisplay();

// Stores a ring point when it is due (see the header comment; also on every new minute while time marks
// are on, and whenever forced by the operator); the ring lives in the settings record so that it survives a
// restart. Returns true when a point was stored.
// With a chart picture given, the point's time mark goes into it while the "Track" button is down.
bool RecordPastTrackPoint(const OverlayContext& view, const OwnShipLayerInput& ship, bool forced = false,
                          QPainter* chart = nullptr);
// The time mark of a ring point just stored, at the ship's pixel: every point when forced, else as the
// primary track's interval says while time marks are on. Drawn into the chart picture, so that it stays
// until the next chart redraw.
void DrawStoredPointTimeMark(QPainter& chart, const OverlayContext& view, const OwnShipLayerInput& ship,
                             bool forced);

// The stored ring points, oldest first.
std::vector<GeoPoint> PastTrackPoints();

// Forgets the ring and the anchors of the recording (replay switched on or off).
void ClearPastTrack();

// The ring as a line in the past-track colour; with the ship's present position the line runs on from the
// newest point to it (the leg still being sailed). With time marks on and three points or more, each ring
// point gets its time mark (every forced point, the others at the interval).
struct PastTrackLayer {
    bool trackShown = true; // the "Track" button is down
    bool queryDown = false; // "Query" down: squares to pick the points by
    bool selected = false;  // the query window shows the past track: drawn in user colour 1
    // The secondary position is recorded and its track visible: its last hour (12 hours with `secondaryLong`)
    // in SYTRK ending at the secondary position, with time marks of kind 2 when `secondaryMarks`.
    bool secondaryShown = false, secondaryLong = false, secondaryMarks = false;
    GeoPoint secondaryPosition;
    std::time_t now = 0; // the ship's clock; points older than a week (or the secondary span) are left out
    std::time_t since = 0; // the stored tracks' "since" limit of the past-track window (0 none)
};
void DrawPastTrack(QPainter& canvas, const OverlayContext& view, const GeoPoint* shipNow = nullptr,
                   const PastTrackLayer& layer = {});

// The live leg of the past track: from where the last leg ended to the ship, on the screen picture and,
// when given, on the chart picture too, so that the track grows there between chart redraws. Far off-screen
// ships draw nothing. The static layer restarts the legs at the newest ring point.
void DrawLiveTrackLeg(QPainter& screen, QPainter* chart, const OverlayContext& view,
                      const OwnShipLayerInput& ship, bool newData);
void RestartLiveTrackLegs();

// The mark of the secondary position (when shown, even without a valid primary position), the own-ship
// mark (or hull outline), the course vector and the heading and beam lines.
void DrawOwnShip(QPainter& canvas, const OverlayContext& view, const OwnShipLayerInput& ship);
