// The scale rule by which a chart view chooses the cells of a picture: the usage bands that have charts at
// the view's position, and from them the lower compilation scale of the cells drawn. The view and the tools
// and benchmarks that draw as it does all take it from here.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ce {

class GeoDatabase;

// A chart found at a position.
struct ScaleLevel {
    std::int32_t band = 0;
    std::uint32_t scale = 0;
    bool enc = false;
    bool detailedProduct = false;
};

// The level order: band, scale, non-ENC before ENC, non-detailed before detailed.
bool ScaleLevelBefore(const ScaleLevel& a, const ScaleLevel& b);

// The levels kept of those found at a position, as indexes into `found` in the level order (equal levels
// in the order found): within a usage band an ENC suppresses other charts, and a more detailed chart a
// coarser one.
std::vector<std::size_t> KeptScaleLevels(const std::vector<ScaleLevel>& found);

// The lower compilation scale of the cells drawn at display scale g and query scale e, given the kept levels
// at the view; *minScale (may be null) gets half the most detailed ENC level (the query shuffle's minimum).
std::uint32_t LowerQueryScale(std::uint32_t g, std::uint32_t e, const std::vector<ScaleLevel>& levels,
                              std::uint32_t* minScale);

// The kept levels of the chart cells of one database whose coverage meets `at` (its cells are ENCs).
std::vector<ScaleLevel> ScaleLevelsAt(const GeoDatabase& database, const GeoPoint& at);

// The lower compilation scale of a picture of one database at display scale g centred on `at`, chosen as a
// chart view chooses it when no scale is selected.
std::uint32_t LowerQueryScaleAt(const GeoDatabase& database, const GeoPoint& at, std::uint32_t g);

} // namespace ce
