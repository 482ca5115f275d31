// The estimated position from the ticked lines of position, in the pixels of the main chart view: bearing
// LOPs are segments from A to B, range LOPs circles around A through B.
#pragma once

#include "common/ScreenTypes.h"

#include <array>

struct EpLops {
    std::array<TPoint, 6> a{}, b{};
    std::array<bool, 6> ticked{};
};

struct EpResult {
    bool found = false;
    TPoint point;
    // The LOPs that stay ticked: the ones the estimate was made from keep theirs, range LOPs left out by
    // the choice lose theirs.
    std::array<bool, 6> ticked{};
};

// Three bearing segments: the mean of their crossings; two: their crossing; one: its crossing with the
// first ticked range circle; otherwise two range circles. Of two candidate points the one nearer the own
// ship (sum of the axis differences) wins, the first on a tie.
EpResult ComputeEstimatedPosition(const EpLops& lops, TPoint ownShip);
