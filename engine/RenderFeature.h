// One chart feature as the presentation layer takes it: class, attributes and geometry in engine units.
#pragma once

#include "engine/IGeoMetrics.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <map>
#include <vector>

struct RenderFeature {
    std::int32_t objl = 0;                      // S-57 object class code (or an engine class)
    std::int32_t geometry = kGeoMetricsNone;    // kGeoMetricsNode, Line, Area or Points3D
    std::map<std::int32_t, Variant> attributes; // S-57 attribute code -> value (I2/I4 enums, I2 arrays or
                                                // "1,3" texts for lists, R4/R8 numbers, BSTR texts)
    std::vector<GeoPoint> points;               // node: its position (the first point is used)
    std::vector<std::vector<GeoPoint>> parts; // line: the polylines; area: the rings (outer rings and holes,
                                              // filled even-odd)
    std::vector<GeoPoint3D> soundings;        // point set with depths (metres, positive down)
    // Isometric latitudes of the points of `parts` (projmath::IsometricOfLat), kept by a decoded cell so
    // that a picture need not compute them; empty (or not matching the parts) when not kept.
    std::vector<std::vector<double>> partIsometric;

    GUID guid;                      // the object's identifier
    IUnknown* database = nullptr;   // database the feature comes from (not owned), for the picture record
    GUID dataset;                   // key of the dataset the feature comes from
    std::int32_t priorityHint = -1; // display priority 0..9 to use instead of the rule's; -1 = the rule's
};
