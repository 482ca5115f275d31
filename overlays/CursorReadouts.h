// Texts of the cursor read-outs: the cursor's latitude and longitude and the range and bearing from own
// ship to the cursor.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <string>

// Cursor distance in metres or kilometres instead of nautical miles (the cursor "NM" buttons).
extern bool CursorDistanceMetric;
// Cursor bearing relative to the heading (the cursor "T" buttons).
extern bool CursorBearingRelative;

// The position texts of an engine position (Windows-1252): latitude " DD° MM.mmm' N", longitude
// "DDD° MM.mmm' E".
struct CursorPositionTexts {
    std::string latitude;
    std::string longitude;
};
CursorPositionTexts MakeCursorPositionTexts(std::int32_t lon, std::int32_t lat);

// Range and bearing from one position to another: bearing "%05.1f°" (less the heading when relative),
// the distance text and its unit "NM", "km" or "m".
struct RangeBearingTexts {
    std::string bearing;
    std::string distance;
    std::string unit;
};
RangeBearingTexts MakeRangeBearingTexts(const GeoPoint& from, const GeoPoint& to, bool metric, bool relative,
                                        double heading);
