// The harmonic constants of a tide or tidal-stream station as the chart database keeps them: one text
// attribute of the station object (kAttributeHarmonicConstants), so that the station's chart object alone
// is enough to predict its tide.
//   "offset=<datum offset>;flood=<deg>;ebb=<deg>|<name> <amplitude> <phase>|..."
#pragma once

#include "engine/tide/HarmonicPredictor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ce::tide {

// Attribute codes of station objects.
enum : std::int32_t {
    kAttributeObjectName = 116,          // OBJNAM
    kAttributeTimeZone = 54017,          // hours to add to local time for GMT
    kAttributeHarmonicConstants = 54018, // text, below
};

struct StationConstants {
    double datumOffset = 0.0;
    double floodDirection = -1.0; // degrees true, -1 unknown
    double ebbDirection = -1.0;
    std::vector<HarmonicConstant> constants;
};

std::string EncodeStationConstants(const StationConstants& station);
// Nothing for a text that is not of that form or holds no constant.
std::optional<StationConstants> DecodeStationConstants(const std::string& text);

} // namespace ce::tide
