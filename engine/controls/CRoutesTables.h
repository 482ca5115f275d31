// The port and passage tables of our route-generation component, read from its chart database.
// Ports are the named harbour areas, harbour facilities, small-craft facilities and built-up areas, each
// at a point of charted water near it (where a route can end); passages are the named canals and the named
// sea areas that are passages, straits, channels, narrows or entrances, which the operator may close.
#pragma once

#include "engine/IGeoDatabase.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct CRoutesPortRow {
    std::string name;      // Windows-1252
    std::string country;   // the producer code of the chart the port was taken from (two letters)
    GeoPoint position;     // in charted water next to the place
    double maxDepth = 0.0; // metres: the least depth of the deepest depth area within a mile; 0 unknown
    std::int32_t sizeCode = 0;
    std::int32_t flags =
        1; // bit 0 usable for routing (charted water near it); bits 1 to 6 facilities (none read)
    std::string web, email;
};

struct CRoutesPassageRow {
    std::string name; // Windows-1252
    bool closed = false;
    std::vector<std::vector<GeoPoint>> rings; // the area's closed rings
};

// Both tables, each ordered by name (ports with the same name and country once, from the finest chart).
void ReadCRoutesTables(IGeoDatabase* database, std::vector<CRoutesPortRow>* ports,
                       std::vector<CRoutesPassageRow>* passages);

// Whether a sea area's name makes it a passage.
bool IsPassageName(const std::string& name);
