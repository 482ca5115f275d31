// The report record that the target sentence parsers and the AIS decoding fill before they call
// UpdateAisTarget, and the radar data that radar reports are placed with (both kept with the target table).
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "targets/EncapsCollector.h"

#include <cstdint>

struct TargetReportRecord {
    std::uint32_t number = 0; // target identifier: radar ranges or MMSI
    float distance = 0.0f;    // range from the own ship, NM
    float bearing = 0.0f;
    float speed = 1023.0f; // knots; 1023 not available
    float course = 1023.0f;
    float cpa = 0.0f;      // NM
    float tcpa = 0.0f;     // minutes
    char bearingRef = 'T'; // 'T' true, 'R' relative, 'U' unknown
    char courseRef = 'T';
    char status = 'T'; // 'T', 'Q', 'L' or 'E'
    char label[33] = {};
    double longitude = 0.0; // proprietary target sentence: position in degrees
    double latitude = 0.0;
    // Set by radar reports only; UpdateAisTarget clears them for every other report.
    bool fromTtd = false;
    bool referenceTarget = false;
    char acquisitionType = 'N';
    bool ttdStabilised = false;
    bool ttdOperationMode = false;
    int ttdStatusCode = 0; // 1: CPA alarm, 2: alarm acknowledged
    bool ttdAcquiring = false;
};

// Own-ship data of one radar (from its OSD), freshness of its target sentences and its antenna.
struct RadarOwnShipRecord {
    int osdFresh = 0; // positive while fresh
    int ttdFresh = 0;
    int ttmFresh = 0;
    bool headingValid = false;
    float heading = 0.0f;
    float course = 0.0f;
    float speed = 0.0f;
    char courseRef = 'N'; // 'B' bottom, 'W' water, 'P' positioning, 'N' none
    char speedRef = 'N';
    float set = 0.0f;   // degrees
    float drift = 0.0f; // knots
    bool setDriftValid = false;
    GeoPoint antenna; // antenna position, engine units
    encaps_collector ttdParts; // the TTD message being collected; kept for the whole run
};
