// Lights: sector arcs in the light's colour and their legs, flares otherwise, and the light's description.
#include "engine/present/ConditionalProcedures.h"

#include "engine/present/FeatureAttributes.h"
#include "engine/present/ProcedureContext.h"
#include "engine/present/S57Codes.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace present::procedures {

using namespace s57;

namespace {

constexpr std::int32_t kFloodlight = 8, kSpotlight = 11;
// The arc's radius, further out where the sector overlaps another light's sector at the same position.
constexpr double kSectorRadiusMm = 20.0, kOverlappingSectorRadiusMm = 25.0, kSectorLegMm = 25.0;
constexpr double kDefaultRangeNm = 9.0, kMetresPerNm = 1852.0;

// The light's colour: red or green alone or with white, white or yellow (or orange, amber) alone or
// together; any other mix is drawn in the default magenta.
ColourToken LightColour(std::vector<std::int32_t> colours)
{
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    const auto only = [&](std::initializer_list<std::int32_t> allowed) {
        return !colours.empty() && std::all_of(colours.begin(), colours.end(), [&](std::int32_t c) {
            return std::find(allowed.begin(), allowed.end(), c) != allowed.end();
        });
    };
    if (only({1, 3}) && AnyOf(colours, {3}))
        return LITRD;
    if (only({1, 4}) && AnyOf(colours, {4}))
        return LITGN;
    if (only({1, 6, 9, 11})) // white, yellow, amber, orange
        return LITYW;
    return CHMGD;
}

const char* FlareSymbol(ColourToken colour)
{
    switch (colour) {
    case LITRD:
        return "LIGHTS11";
    case LITGN:
        return "LIGHTS12";
    case LITYW:
        return "LIGHTS13";
    default:
        return "LITDEF11";
    }
}

} // namespace

void Light(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    if (f.geometry != kGeoMetricsNode)
        return;
    const std::vector<std::int32_t> category = AttrList(f, CATLIT);
    if (AnyOf(category, {kFloodlight}) || AnyOf(category, {kSpotlight})) {
        Draw(out, AnyOf(category, {kFloodlight}) ? "SY(LIGHTS82)" : "SY(LIGHTS81)");
        return;
    }
    const ColourToken colour = LightColour(AttrList(f, COLOUR));
    if (const auto sector = LightSector(f)) {
        // The arc in the light's colour on a wider outline, and the legs dashed: 25 mm long, or as far as
        // the light reaches (its nominal range, else 9 miles) when the mariner asks for full-length legs.
        const double radius =
            call.context.sectorOverlapsAnother ? kOverlappingSectorRadiusMm : kSectorRadiusMm;
        SectorLines arc{sector->from, sector->to, radius, 0.0};
        SectorLines legs{sector->from, sector->to, 0.0, kSectorLegMm};
        if (call.settings.fullLengthSectors && call.context.displayScale > 0)
            legs.legLengthMm = AttrNumber(f, VALNMR).value_or(kDefaultRangeNm) * kMetresPerNm * 1000.0 /
                               call.context.displayScale;
        const std::pair<std::string, SectorLines> lines[] = {
            {"LS(SOLD,4,OUTLW)", arc},
            {"LS(SOLD,2," + std::string(ColourTokenName(colour)) + ")", arc},
            {"LS(DASH,1,CHBLK)", legs}};
        for (const auto& [symbology, where] : lines) {
            ProcedureStep step;
            step.symbology = symbology;
            step.sector = where;
            out.push_back(std::move(step));
        }
    } else {
        Draw(out, "SY(" + std::string(FlareSymbol(colour)) + ",135)");
    }
    // The description ("Fl(2)R.10s") beside the light, in the light-description text group.
    const std::u16string description = LightDescription(f);
    if (!description.empty() && description.find(u'\'') == std::u16string::npos)
        Draw(out,
             "TX('" + QString::fromStdU16String(description).toStdString() + "',3,2,2,'15110',2,0,CHBLK,23)");
}

} // namespace present::procedures
