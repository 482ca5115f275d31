// Texts of the cursor, bearing-tool and route read-outs: the cursor's latitude and longitude, range and
// bearing between two positions, the ETA at the cursor and the CPA/TCPA of own ship against it.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <string>

// The units the read-out panels' buttons chose (the main window keeps them).
struct ReadoutUnits {
    // Cursor distance in metres or kilometres instead of nautical miles (the cursor "NM" buttons).
    bool CursorDistanceMetric = false;
    // Cursor bearing relative to the heading (the cursor "T" buttons).
    bool CursorBearingRelative = false;
    // Bearing-tool range in metres or kilometres (the EBL/VRM "NM" buttons).
    bool EblVrmMetric = false;
    // Bearing-tool bearing relative to the heading (the EBL "T" buttons).
    bool EblRelative = false;
    // Leg distance of the route panel in metres or kilometres.
    bool RouteDistanceMetric = false;
    // Units of the two VRM panels.
    bool Vrm1Metric = false;
    bool Vrm2Metric = false;
};

// The position texts of an engine position (Windows-1252): latitude " DD° MM.mmm' N", longitude
// "DDD° MM.mmm' E".
struct CursorPositionTexts {
    std::string latitude;
    std::string longitude;
};
CursorPositionTexts MakeCursorPositionTexts(std::int32_t lon, std::int32_t lat);

// How far the longitude label moves for a longitude in 1/10000 minute: 7 pixels right when it turns west
// (negative), 7 left when it turns east again, else 0. `shifted` remembers which side the label is on.
int LongitudeLabelShift(std::int32_t tenThousandthMinutes, bool& shifted);

// "%05.1f°" (Windows-1252).
std::string BearingText(double bearing);
// The bearing less the heading, within 0..360.
double RelativeBearing(double bearing, double heading);

// A distance in NM as FormatDistance writes it, with its unit "NM", "km" or "m".
struct DistanceTexts {
    std::string distance;
    std::string unit;
};
DistanceTexts MakeDistanceTexts(double distance, bool metric);

// Range and bearing from one position to another: bearing "%05.1f°" (less the heading when relative),
// the distance text and its unit "NM", "km" or "m".
struct RangeBearingTexts {
    std::string bearing;
    std::string distance;
    std::string unit;
    double distanceNm = 0.0;
    double bearingTrue = 0.0;
};
RangeBearingTexts MakeRangeBearingTexts(const GeoPoint& from, const GeoPoint& to, bool metric, bool relative,
                                        double heading);

// The time to run `distance` NM at `speed` knots: from a fixed origin "%.1f  h." or "%d min."; from own
// ship the arrival on the ship's clock `shipTime` (a day-count date), "ETA: hh:mm", or "---" when that
// time cannot be converted.
std::string EtaText(double distance, double speed, bool fromFixedOrigin, double shipTime);
// CPA in NM: "-.-- NM" for 0, ">1000 NM" from 1000, else "%.2f NM".
std::string CpaText(double cpa);
// TCPA in minutes: "-.- min" for 0, minutes below 120, hours beyond, ">500 h." / "<-500 h." from 30000.
std::string TcpaText(double tcpa);
