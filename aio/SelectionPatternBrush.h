// The selection pattern: a diamond outline in a 7 x 7 pixel tile, repeated as a brush; kept until its
// colour changes.
#pragma once

#include "engine/sdk/SdkTypes.h"

#include <QBrush>
#include <QColor>

#include <array>

namespace aio {

class SelectionPatternBrush {
public:
    static constexpr int kPatternSize = 7;
    static constexpr float kStrokeWidth = 1.0f;

    // The brush in `colour`; the same brush while the colour stays within 2^-23 in every component.
    // kNullPointer for an invalid colour.
    SDKResult GetSelectionBrush(const QColor& colour, QBrush* out);
    // How many tiles were drawn (one per colour change).
    int BuildCount() const { return builds_; }

private:
    std::array<float, 4> cachedColour_{0.0f, 0.0f, 0.0f, 0.0f};
    QBrush cachedBrush_;
    bool cached_ = false;
    int builds_ = 0;
};

// Colours are equal when no component (0.0 to 1.0) differs by more than 2^-23.
bool SameRgba(const std::array<float, 4>& a, const std::array<float, 4>& b);

} // namespace aio
