// The title and the data block of the object information window, from a picked object's record.
#pragma once

#include "userdb/UserObjectRecords.h"

#include <string>

// What the pick added to the record: for a route the picked waypoint index (0-based; 500 and above
// critical points) and whether a leg rather than a point was picked; for a track the picked point index.
struct ObjectPickDetail {
    int pointIndex = -1; // the route's slot: a waypoint below 500, a critical point from 500
    bool legPicked = false;
    int storedNumber = -1;   // the picked point's number in the point file; -1: the index + 1
    bool reversed = false;   // the route was loaded reversed: its next waypoint has the number before
    bool extended = false;   // the route is held extended
    double heldLength = 0.0; // the held route's length (NM) and waypoint count
    int heldCount = 0;
};

// "ROUTE WP  (id: 12)  03 / 04 - 2025  10:05", "Mariner object: SYMBOL  (id: ...)  ...": the local time of
// the record's time stamp.
std::string ObjectInfoTitle(const UserObjectRecord& object, const ObjectPickDetail& pick);

// The read-only data block, CR LF line ends; a track's or route's point is read from the point file.
std::string ObjectDataBlock(const UserObjectRecord& object, const ObjectPickDetail& pick);

// "Date: 03/04-2025    Time: 10:05" of a local time stamp, with the given leading blanks.
std::string ObjectDateLine(std::uint32_t time, const char* lead);
// A point's water temperature and wind, each only when it was recorded (hundredths of a degree, of a metre
// per second; tenths of a degree).
std::string ObjectWeatherText(std::int16_t waterTemp, std::int16_t windSpeed, std::uint16_t windDirection);
// The two position texts with two blanks between.
std::string ObjectPositionText(std::int32_t lat, std::int32_t lon);
