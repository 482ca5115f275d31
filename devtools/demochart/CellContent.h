// What one generated S-57 cell holds before it is encoded: cell identity and chart objects in degrees.
#pragma once

#include "devtools/demochart/Geos.h"

#include <string>
#include <utility>
#include <vector>

namespace demochart {

// One S-57 attribute; list values are comma separated ("6,2,6").
struct ChartAttribute {
    std::string acronym;
    std::string value;
};

enum class Primitive { Point = 1, Line = 2, Area = 3 };

struct ChartObject {
    std::string objectClass; // S-57 acronym, "DEPARE"
    Primitive primitive = Primitive::Point;
    int group = 2; // 1 = skin of the earth
    std::vector<ChartAttribute> attributes;
    // Longitude/latitude: a point, a 3-D multipoint (soundings, z = depth), a line string or a polygon.
    Geom geometry;
    // Area edges on the cell border are data-limit edges (the object goes on beyond the cell).
    bool truncatedAtLimit = true;
    // Objects this one is the master of (a light on a buoy), as indices into CellContent::objects.
    std::vector<int> slaves;
};

// An object of class `cls` with the defaults for the rest: group 2, area edges on the cell border as data
// limits, no slaves.
inline ChartObject MakeObject(const char* cls, Primitive primitive, std::vector<ChartAttribute> attributes,
                              Geom geometry)
{
    ChartObject o;
    o.objectClass = cls;
    o.primitive = primitive;
    o.attributes = std::move(attributes);
    o.geometry = std::move(geometry);
    return o;
}

struct CellSpec {
    std::string name;         // 8 characters, "XX5DEMO1"
    int intendedUsage = 5;    // navigational purpose band
    int compilationScale = 0; // 1:n
    double west = 0, south = 0, east = 0, north = 0;
    double soundingSpacing = 0; // metres between generated soundings
    // Data set identification.
    std::string edition = "1";
    std::string issueDate = "20240101"; // CCYYMMDD, also the update application date
    int agency = 0;
    std::string comment;
};

struct CellContent {
    CellSpec header;
    std::vector<ChartObject> objects;
};

} // namespace demochart
