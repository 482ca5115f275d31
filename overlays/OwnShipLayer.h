// Own ship and its past track on the live layer: the recent-track ring (a point on every new minute
// while under way, more often when the ship turns or moves far on screen), the own-ship mark or the
// hull outline to scale, the heading and beam lines and the course vector.
#pragma once

#include "overlays/OverlayContext.h"
#include "platform/geodesy/GeoTypes.h"

#include <QPainter>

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
};

// What the last drawing left for other overlays: the end of the course vector and of the heading line.
struct OwnShipDrawnPoints {
    TPoint vectorEnd;
    TPoint headingEnd;
    TPoint beamEnds[2];
};
extern OwnShipDrawnPoints OwnShipDrawn;

// Stores a ring point when it is due (see the header comment); the ring lives in the settings record so
// that it survives a restart. Returns true when a point was stored.
bool RecordPastTrackPoint(const OverlayContext& view, const OwnShipLayerInput& ship);

// The stored ring points, oldest first.
std::vector<GeoPoint> PastTrackPoints();

// Forgets the ring and the anchors of the recording (replay switched on or off).
void ClearPastTrack();

// The ring as a line in the past-track colour; with the ship's present position the line runs on from the
// newest point to it (the leg still being sailed).
void DrawPastTrack(QPainter& canvas, const OverlayContext& view, const GeoPoint* shipNow = nullptr);

// The own-ship mark (or hull outline), the course vector and the heading and beam lines.
void DrawOwnShip(QPainter& canvas, const OverlayContext& view, const OwnShipLayerInput& ship);
