// Marking manually updated objects with the library's manual-update symbols.
#include "engine/present/ManualUpdateMarking.h"

namespace present {

namespace {

// Marks what a manual update did to a feature. The last operation is read from the feature's
// attributes, and unless it is absent or a hide, a look-up row is built in memory and handed to
// InterpretRow, which adds the marking to the portrayal.
constexpr std::int32_t kDelete = 2;
constexpr std::int32_t kHide = 5;

} // namespace

std::int32_t ManualUpdateOperation(const RenderFeature& feature)
{
    const auto it = feature.attributes.find(kManualUpdateMarkAttribute);
    if (it == feature.attributes.end())
        return 0;
    const Variant& v = it->second;
    // An integer of either width is accepted; a value of any other type counts as no operation.
    return v.vt == VT_I4 ? v.lVal : v.vt == VT_I2 ? v.iVal : 0;
}

bool ManualUpdateTakesObjectAway(const RenderFeature& feature)
{
    const std::int32_t operation = ManualUpdateOperation(feature);
    return operation == kDelete || operation == kHide;
}

void AppendManualUpdateMarking(const PortrayalLibrary& library, const RenderFeature& feature,
                               const DisplaySettings& settings, const FeatureContext& context, Portrayal& out)
{
    const std::int32_t operation = ManualUpdateOperation(feature);
    if (operation == 0 || operation == kHide)
        return;
    const bool deleted = operation == kDelete;
    const bool point = feature.geometry == kGeoMetricsNode;
    LookupRow row;
    // Points get a symbol and other geometries a line style: a deleted line gives "LC(CHCRDEL1)",
    // a changed point "SY(CHCRID01)".
    row.instruction = std::string(point ? "SY(" : "LC(") + (deleted ? "CHCRDEL1)" : "CHCRID01)");
    // Always shown, above the chart's own symbols.
    row.displayPriority = 8;
    row.category = DisplayCategory::DisplayBase;
    row.categoryName = "DISPLAYBASE";
    row.viewingGroup = 10000;
    InterpretRow(library, row, feature, settings, context, out);
}

} // namespace present
