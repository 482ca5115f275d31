// The view's scale levels as the engine's scale rule takes them.
#pragma once

#include "chartengine/MapViewTypes.h"
#include "engine/core/ScaleLevels.h"

#include <vector>

ce::ScaleLevel ToScaleLevel(const TMapViewScaleLevel& level);
std::vector<ce::ScaleLevel> ToScaleLevels(const std::vector<TMapViewScaleLevel>& levels);
