// Recolouring of the items of an object the update review draws.
#include "engine/present/ReviewHighlight.h"

#include "engine/present/LibrarySymbolPainter.h"

#include <memory>

namespace present {

namespace {

bool Set(const GeoDispParams* params, std::int32_t id)
{
    const Variant* v = FindGeoDispParam(params, id);
    return v && v->ToInt64(0) != 0;
}

} // namespace

void ApplyReviewHighlight(const GeoDispParams* params, std::vector<DrawItem>* items, std::size_t first)
{
    if (!items || first >= items->size())
        return;
    const bool earlier = Set(params, kDispReviewEarlier);
    if (!earlier && !Set(params, kDispReviewUpdated))
        return;
    const QRgb colour = earlier ? kReviewEarlierColour : kReviewUpdatedColour;
    auto table = std::make_shared<ColourTable>();
    table->fill(colour);
    const std::shared_ptr<const ColourTable> shared = std::move(table);
    for (std::size_t i = first; i < items->size(); ++i) {
        DrawItem& item = (*items)[i];
        // An area is tinted, not covered, so that the chart under it still shows.
        item.colour = colour;
        if (item.in.op == Op::AreaColour)
            item.in.transparency = 3;
        item.colours = shared;
    }
}

} // namespace present
