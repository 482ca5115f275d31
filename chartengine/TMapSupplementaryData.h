// What the chart manager hands to the supplementary-data and piracy windows: one listed layer of a
// database, and one piracy incident.
#pragma once

#include "platform/com/Guid.h"

#include <cstdint>
#include <string>

struct TMapSupplementaryData {
    std::string database;
    std::string title;
    std::string description;
    std::int32_t type = 0;
    std::uint8_t state = 0; // 1 on
};

struct TMapPiracy {
    std::int32_t incidentPosition[2] = {0, 0}; // engine units, in the metrics' point order
    double date = 1.0;                         // 1.0 when the object has no date
    std::int32_t incidentType = 0;             // 1..8, 0 unknown
    std::string vesselName;
    std::string vesselType;
    std::string flagState;
    std::string reference;
    std::string description;
    GUID objectId{};
};
