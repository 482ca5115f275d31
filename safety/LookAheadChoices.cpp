/*
 * Turns a list index into a search time or half-width by a table lookup with the index clamped, so
 * -1 gives 10 seconds and 13 gives 1800.
 */
#include "safety/LookAheadChoices.h"

#include <algorithm>

namespace {

constexpr int kSeconds[kLookAheadChoiceCount] = {10,  20,  30,  60,  120,  180, 240,
                                                 300, 360, 600, 900, 1200, 1800};
constexpr double kMetresPerMile = 1852.0;
// Nautical miles in ascending order: seven metre values divided by 1852, the largest 150 / 1852 =
// 0.081, then five given directly in miles. An initialiser left out would silently become 0.
constexpr double kHalfWidths[kSectorChoiceCount] = {1 / kMetresPerMile,
                                                    5 / kMetresPerMile,
                                                    10 / kMetresPerMile,
                                                    20 / kMetresPerMile,
                                                    50 / kMetresPerMile,
                                                    100 / kMetresPerMile,
                                                    150 / kMetresPerMile,
                                                    0.1,
                                                    0.2,
                                                    0.3,
                                                    0.5,
                                                    1.0};

} // namespace

int LookAheadSecondsOfChoice(int choice)
{
    return kSeconds[std::clamp(choice, 0, kLookAheadChoiceCount - 1)];
}

double SectorHalfWidthOfChoice(int choice)
{
    return kHalfWidths[std::clamp(choice, 0, kSectorChoiceCount - 1)];
}
