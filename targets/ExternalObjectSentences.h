// Positions, targets, contours and point sets that other equipment (streamer and tow trackers) reports in
// $PRTNS, $DNCN, $DNPS and $DNPE sentences, kept for the chart's live layer.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "sensors/SentenceContext.h"

#include <functional>

constexpr int kExternalContourPoints = 119; // 13 blocks of 9, the last two unused
constexpr int kExternalListPoints = 120;    // $DNCN: 24 blocks of 5
constexpr int kExternalPoints = 124;        // the list and the four single points
// Single points after the list: start and end of the reference and the towed object.
constexpr int kExternalPointSR = 120, kExternalPointST = 121, kExternalPointET = 122, kExternalPointER = 123;
// Data-age indexes of the two groups: $PRTNS contour and line data, and the $DN point sets.
constexpr int kExternalContourAge = 17, kExternalPointAge = 19;

struct ExternalObjectRecord {
    GeoPoint position{};                                // $PRTNS 'P'
    double direction = 0.0;                             // degrees, added to the contour's bearings
    double contourBearing[kExternalContourPoints] = {}; // degrees true from the position
    double contourRange[kExternalContourPoints] = {};   // NM; 0 no point
    GeoPoint points[kExternalPoints] = {};              // {0, 0}: no point
};

// The user objects' layer draws again after a received line became a user line (set with the chart's
// layers).
extern std::function<void()> ExternalUserLineAdded;

// The dispatcher's handler of codes 94 ($PRTNS) and 95 ($DNCN, $DNPS, $DNPE) on the blank-separated line.
int HandleExternalObjectSentence(const SentenceContext& c);
