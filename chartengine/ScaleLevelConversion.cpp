// The view's scale levels as the engine's scale rule takes them.
#include "chartengine/ScaleLevelConversion.h"

ce::ScaleLevel ToScaleLevel(const TMapViewScaleLevel& level)
{
    return {level.band, level.scale, level.enc != 0, level.detailedProduct != 0};
}

std::vector<ce::ScaleLevel> ToScaleLevels(const std::vector<TMapViewScaleLevel>& levels)
{
    std::vector<ce::ScaleLevel> out;
    out.reserve(levels.size());
    for (const TMapViewScaleLevel& l : levels)
        out.push_back(ToScaleLevel(l));
    return out;
}
