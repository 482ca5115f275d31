// The update review's highlight: an object drawn as one an update changed, or in an earlier state, is
// painted in one colour of its own, so that the operator tells it from the chart around it and the earlier
// state from the present one.
#pragma once

#include "engine/GeoDispParams.h"
#include "engine/present/GeoDraw.h"

#include <cstddef>
#include <vector>

namespace present {

constexpr QRgb kReviewUpdatedColour = 0xFFFF7A00; // orange
constexpr QRgb kReviewEarlierColour = 0xFF9B30D0; // violet

// Recolours the items from `first` on when the parameters ask for the review's highlight.
void ApplyReviewHighlight(const GeoDispParams* params, std::vector<DrawItem>* items, std::size_t first);

} // namespace present
