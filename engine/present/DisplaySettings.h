// The display parameters the presentation rules read, taken from a view's parameter block.
#pragma once

#include "engine/GeoDispParams.h"

#include <cstdint>

namespace present {

struct DisplaySettings {
    // Contours and depths in metres; the defaults are those a new view starts with.
    double shallowContour = 2.0;
    double safetyContour = 30.0;
    double deepContour = 30.0;
    double safetyDepth = 30.0;
    bool twoShades = false;
    bool shallowPattern = false;
    bool simplifiedSymbols = false;
    bool plainBoundaries = false;
    bool importantText = true;
    bool otherText = true;
    bool lightDescription = true;
    bool nationalText = false;
    bool showUnknownObjects = true;
    bool isolatedDangersInShallowWater = false;
    bool radarOverlay = false;
    bool fullLengthSectors = false;
    std::int32_t scheme = 0; // 0..4
    bool textGroupMaskGiven = false;
    std::uint32_t textGroupMask = 0xFFFFFFFFu;

    static DisplaySettings FromParams(const GeoDispParams* params);
    bool operator==(const DisplaySettings&) const = default;

    // Whether texts of an S-52 text group (11, 21, 23, ...) are shown: the group's switch (important, other,
    // light description) and, when the view gave one, the group's bit of the text-group mask.
    bool TextGroupShown(std::int32_t textGroup) const;
};

// Bit of the text-group mask that switches an S-52 text group; 0 for groups the mask does not switch.
std::uint32_t TextGroupMaskBit(std::int32_t textGroup);

} // namespace present
