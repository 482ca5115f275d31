// The conditional procedures' code: depth areas and contours, soundings, lights, hazards, restricted areas,
// shoreline constructions and coverage, drawn with the presentation library's symbols and patterns.
#include "platform/chartengine/present/Symbolisation.h"

#include "platform/chartengine/present/FeatureAttributes.h"
#include "platform/chartengine/present/RuleBuilders.h"
#include "platform/chartengine/present/S57Codes.h"
#include "platform/chartengine/present/TableConditionals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace present {

namespace {

using namespace s57;
using namespace rules;

// Light colour of an S-57 COLOUR list.
ColourToken LightColour(const std::vector<std::int32_t>& colours)
{
    // List order decides, and codes without a light token are passed over: {1, 3} gives LITYW
    // because 1 comes first, {2, 4} skips 2 and gives LITGN. An empty list, or one with no listed
    // code, falls through to CHMGD.
    for (std::int32_t c : colours) {
        switch (c) {
        case 3:
            return LITRD;
        case 4:
            return LITGN;
        case 1:
        case 6:
        case 9:
        case 11:
            return LITYW;
        default:
            break;
        }
    }
    return CHMGD;
}

// --- land and water ---

// The edge of land (its quality of position).
void LandArea(const RenderFeature& f, std::vector<Instruction>& out)
{
    // Only line geometry gives an instruction; for an area or a node the list is left as it was.
    if (f.geometry == kGeoMetricsLine)
        out.push_back(Line({8, true, DisplayCategory::DisplayBase, 12010},
                           ApproximatePosition(f) ? LineStyle::Dashed : LineStyle::Solid, 1, CSTLN));
}

// Shared by the edges of depth areas (priority 3) and by contours proper (priority 5), so both
// highlight the safety contour by the same test. The caller passes the priority because it is the
// only setting that differs between them.
void Contour(double value, bool approximate, const FeatureContext& c, std::int32_t displayPriority,
             std::vector<Instruction>& out)
{
    // A NaN on either side means "not the safety contour": no contour was selected, or the feature
    // has no value. The tolerance lets two doubles for the same depth match despite rounding.
    const bool safety = !std::isnan(c.displayedSafetyContour) && std::isfinite(value) &&
                        std::fabs(value - c.displayedSafetyContour) < 1e-6;
    const LineStyle style = approximate ? LineStyle::Dashed : LineStyle::Solid;
    if (safety)
        out.push_back(Line({displayPriority, true, DisplayCategory::DisplayBase, 13030}, style, 2, DEPSC));
    else
        out.push_back(Line({displayPriority, true, DisplayCategory::Other, 33020}, style, 1, DEPCN));
}

// Serves both depth areas and dredged areas. The flag changes the depth assumed when DRVAL1 is
// missing and the display category, and adds the dredged pattern and outline.
void DepthArea(const RenderFeature& f, const DisplaySettings& s, const FeatureContext& c, bool dredged,
               std::vector<Instruction>& out)
{
    // Without DRVAL1 a plain area counts as drying (-1, which ends as DEPIT) and a dredged one as
    // 0. A missing DRVAL2 is set just deeper than DRVAL1, because DepthAreaColour needs it
    // strictly beyond a limit: a dredged area with neither value becomes 0 to 0.01 and gets DEPVS.
    const double drval1 = AttrNumber(f, DRVAL1).value_or(dredged ? 0.0 : -1.0);
    const double drval2 = AttrNumber(f, DRVAL2).value_or(drval1 + 0.01);
    // An edge is judged by its shallow value alone: it is drawn as the safety contour when DRVAL1
    // equals the displayed one.
    if (f.geometry == kGeoMetricsLine) {
        Contour(drval1, ApproximatePosition(f), c, 3, out);
        return;
    }
    if (f.geometry != kGeoMetricsArea)
        return;
    const ClassStyle style{1, false, dredged ? DisplayCategory::Standard : DisplayCategory::DisplayBase,
                           13030};
    const ColourToken colour = DepthAreaColour(drval1, drval2, s);
    out.push_back(AreaColour(style, colour));
    // The pattern marks whatever shade is left besides DEPMD and DEPDW: DEPIT, DEPVS and DEPMS, or
    // only the first two in two-shade mode. DrawPriority later puts it above the fill of the same
    // priority.
    if (s.shallowPattern && colour != DEPMD && colour != DEPDW)
        out.push_back(AreaPattern(style, "DIAMOND1"));
    // Plain boundaries drop only the pattern; the dashed outline is drawn in either mode.
    if (dredged) {
        if (!s.plainBoundaries)
            out.push_back(AreaPattern(style, "DRGARE01"));
        out.push_back(Line(style, LineStyle::Dashed, 1, CHGRF));
    }
}

void DepthContour(const RenderFeature& f, const FeatureContext& c, std::vector<Instruction>& out)
{
    if (f.geometry != kGeoMetricsLine)
        return;
    // A contour without a value is still drawn. NaN sends it to the ordinary style in Contour,
    // whereas a default of 0 could match a safety contour of 0.
    const auto value = AttrNumber(f, VALDCO);
    Contour(value.value_or(std::numeric_limits<double>::quiet_NaN()), ApproximatePosition(f), c, 5, out);
}

// A multipoint feature gives one instruction per sounding, and a node gives at most one, from
// VALSOU. Other geometries give nothing.
void Soundings(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    const ClassStyle style{6, true, DisplayCategory::Other, 33010};
    if (f.geometry == kGeoMetricsPoints3D) {
        for (std::size_t i = 0; i < f.soundings.size(); ++i) {
            Instruction in = Make(Op::Sounding, style);
            // The index ties the instruction to its entry in f.soundings, since one feature holds
            // many positions. The node branch below leaves the field as Make set it.
            in.pointIndex = static_cast<std::int32_t>(i);
            in.depth = f.soundings[i].z;
            in.colour = SoundingIsEmphasised(in.depth, s) ? SNDG2 : SNDG1;
            out.push_back(std::move(in));
        }
    } else if (f.geometry == kGeoMetricsNode) {
        // A node without VALSOU gives no instruction rather than a depth of zero.
        if (const auto depth = AttrNumber(f, VALSOU)) {
            Instruction in = Make(Op::Sounding, style);
            in.depth = *depth;
            in.colour = SoundingIsEmphasised(in.depth, s) ? SNDG2 : SNDG1;
            out.push_back(std::move(in));
        }
    }
}

void Coastline(const RenderFeature& f, std::vector<Instruction>& out)
{
    // Areas get the same outline as lines; a node draws nothing.
    if (f.geometry == kGeoMetricsLine || f.geometry == kGeoMetricsArea)
        out.push_back(Line({7, true, DisplayCategory::DisplayBase, 12410},
                           ApproximatePosition(f) ? LineStyle::Dashed : LineStyle::Solid, 1, CSTLN));
}

void ShorelineConstruction(const RenderFeature& f, std::vector<Instruction>& out)
{
    // Both attributes are optional, and a missing one never makes the construction weak. A
    // precisely placed feature with neither is drawn solid and two wide.
    const auto condition = AttrInt(f, CONDTN);
    const auto waterLevel = AttrInt(f, WATLEV);
    // Under construction, ruined, submerged or covering constructions are drawn dashed and thin.
    const bool weak = ApproximatePosition(f) || (condition && (*condition == 1 || *condition == 2)) ||
                      (waterLevel && (*waterLevel == 3 || *waterLevel == 4));
    // The two cases differ only in category: the outline of an area is Standard, while a line is
    // DisplayBase.
    switch (f.geometry) {
    case kGeoMetricsArea:
        out.push_back(Line({7, true, DisplayCategory::Standard, 12410},
                           weak ? LineStyle::Dashed : LineStyle::Solid, weak ? 1 : 2, CSTLN));
        break;
    case kGeoMetricsLine:
        out.push_back(Line({7, true, DisplayCategory::DisplayBase, 12410},
                           weak ? LineStyle::Dashed : LineStyle::Solid, weak ? 1 : 2, CSTLN));
        break;
    default:
        break;
    }
}

// --- lights ---

void Light(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    if (f.geometry != kGeoMetricsNode)
        return;
    const ClassStyle style{8, true, DisplayCategory::Standard, 27070};
    const ColourToken colour = LightColour(AttrList(f, COLOUR));
    // A sector needs both limits. A light with only one of them is drawn as a flare, like one with
    // none.
    const auto s1 = AttrNumber(f, SECTR1);
    const auto s2 = AttrNumber(f, SECTR2);
    bool sector = s1 && s2;
    if (sector) {
        // Sectors of 0 or 360 degrees are all-round lights.
        const double span = std::fmod(std::fmod(*s2 - *s1, 360.0) + 360.0, 360.0);
        // The two fmod steps bring the difference into 0 up to but not including 360, also when
        // the sector passes north: 350 to 10 gives -340, then 20, a sector. 0 to 360 gives 0, an
        // all-round light.
        sector = span > 0.0;
    }
    if (sector) {
        Instruction in = Make(Op::LightSector, style);
        in.colour = colour;
        // The limits go on as charted, not normalised, so sector1 can be larger than sector2, as
        // in 350 to 10.
        in.sector1 = *s1;
        in.sector2 = *s2;
        in.sectorRadiusMm = 20.0;
        in.legLengthMm = 25.0;
        out.push_back(std::move(in));
    } else {
        // The flare in the light's colour: red, green, or white and yellow (and the rest).
        const char* flare = colour == LITRD ? "LIGHTS11" : colour == LITGN ? "LIGHTS12" : "LIGHTS13";
        out.push_back(Symbol(style, flare, 135.0));
    }
    // Reached from both branches, so sector lights and flares alike get their description.
    AddText(out, style, s, LightDescription(f), 23, 3.5, 1.5, false);
}

// --- hazards ---

void IsolatedDangerSymbol(std::vector<Instruction>& out)
{
    // The category is DisplayBase, while Hazard's own style is Other, so a display limited to the
    // base category still includes isolated dangers.
    out.push_back(Symbol({8, true, DisplayCategory::DisplayBase, 14010}, "ISODGR01"));
}

void HazardSounding(const RenderFeature& f, const DisplaySettings& s, const ClassStyle& style,
                    std::vector<Instruction>& out)
{
    const auto depth = AttrNumber(f, VALSOU);
    if (!depth)
        return;
    // Circle and figure share the style, and both fall into DrawPriority's default case, so their
    // priorities are equal. Only their order in the list puts the circle first.
    out.push_back(Symbol(style, "DANGER01"));
    Instruction in = Make(Op::Sounding, style);
    in.depth = *depth;
    in.colour = SoundingIsEmphasised(*depth, s) ? SNDG2 : SNDG1;
    out.push_back(std::move(in));
}

// The library's symbol of a hazard of unknown depth.
const char* HazardPointSymbol(const RenderFeature& f)
{
    // A missing attribute reads as 0 and so takes the default symbol of its class.
    if (f.objl == UWTROC) {
        switch (AttrInt(f, WATLEV).value_or(0)) {
        case 4: // covers and uncovers
        case 5: // awash
            return "UWTROC04";
        default:
            return "UWTROC03";
        }
    }
    if (f.objl == WRECKS) {
        switch (AttrInt(f, CATWRK).value_or(0)) {
        case 1: // not dangerous
            return "WRECKS04";
        case 4: // showing the hull or superstructure
        case 5:
            return "WRECKS01";
        default:
            return "WRECKS05";
        }
    }
    return AttrInt(f, CATOBS).value_or(0) == 6 ? "FOULGND1" : "OBSTRN01";
}

// Draws the outline of an area or line first, then exactly one mark by precedence: the isolated
// danger symbol, the sounding in its circle, or the symbol of the hazard's kind. The early returns
// keep these from being drawn on top of each other.
void Hazard(const RenderFeature& f, const DisplaySettings& s, const FeatureContext& c,
            std::vector<Instruction>& out)
{
    const bool isolated = IsIsolatedDanger(f, s, c.surroundingDepth);
    const ClassStyle style{4, f.geometry != kGeoMetricsArea, DisplayCategory::Other, 34050};
    if (f.geometry == kGeoMetricsArea || f.geometry == kGeoMetricsLine) {
        // The outline is dotted black when the depth is known or inferred and not deeper than the
        // safety contour; equality counts as danger. A hazard for which HazardDepth gives no value
        // gets the dashed grey line.
        const auto depth = HazardDepth(f, c.surroundingDepth);
        const bool danger = depth && *depth <= s.safetyContour;
        out.push_back(danger ? Line(style, LineStyle::Dotted, 2, CHBLK)
                             : Line(style, LineStyle::Dashed, 1, CHGRD));
    }
    // The isolated danger symbol replaces both the sounding and the hazard's own symbol. The
    // outline added above stays.
    if (isolated) {
        IsolatedDangerSymbol(out);
        return;
    }
    // A rock that covers and uncovers shows its own symbol, not its drying height; any other hazard of
    // known depth the danger circle with its sounding.
    const auto level = AttrInt(f, WATLEV).value_or(0);
    const bool dries = f.objl == UWTROC && (level == 4 || level == 5);
    if (HasAttr(f, VALSOU) && !dries) {
        HazardSounding(f, s, style, out);
        return;
    }
    out.push_back(Symbol(style, HazardPointSymbol(f)));
}

// --- areas of regulation and traffic ---

void RestrictedArea(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    if (f.geometry != kGeoMetricsArea)
        return;
    const ClassStyle style{5, false, DisplayCategory::Standard, 26010};
    const std::vector<std::int32_t> restrictions = AttrList(f, RESTRN);
    // An empty name means that no symbol fits the restrictions; the boundary then becomes CTYARE51
    // and the centre symbol RSRDEF51.
    const std::string symbol = RestrictionSymbol(restrictions);
    // Symbolized boundaries: the line of the kind of restriction (entry, anchoring, fishing), of caution
    // for the rest.
    const std::string kind = symbol.substr(0, 6);
    // The boundary shares the first six letters with the symbol: a symbol named ENTRES61 would
    // lead to ENTRES51. Taking substr from position 0 is valid on an empty or short name too,
    // which simply matches none of the three.
    const std::string boundary =
        kind == "ENTRES" || kind == "ACHRES" || kind == "FSHRES" ? kind + "51" : std::string("CTYARE51");
    out.push_back(s.plainBoundaries ? Line(style, LineStyle::Dashed, 2, CHMGD)
                                    : LibraryLine(style, boundary));
    out.push_back(Symbol(style, symbol.empty() ? std::string("RSRDEF51") : symbol));
    AddText(out, style, s, Name(f, s), 26, 0.0, 4.0, true);
}

// --- meta objects ---

void DataCoverage(const RenderFeature& f, std::vector<Instruction>& out)
{
    if (f.geometry != kGeoMetricsArea)
        return;
    const ClassStyle style{1, false, DisplayCategory::Other, 31040};
    // Missing CATCOV counts as 1, so such an area is treated as covered. Only the value 2 is
    // painted as having no data.
    const auto category = AttrInt(f, CATCOV).value_or(1);
    if (category == 2) {
        out.push_back(AreaColour(style, NODTA));
        out.push_back(AreaPattern(style, "NODATA03"));
        return;
    }
    out.push_back(Make(Op::Coverage, style));
    out.push_back(Line(style, LineStyle::Solid, 2, CHGRD));
}

} // namespace

// Starts at the shallowest shade and lets each deeper test that passes overwrite the last, so the
// tests must stay in this order. With contours at 2, 10 and 30, an area of 10 to 20 passes 0, 2
// and 10 and ends as DEPMD.
ColourToken DepthAreaColour(double drval1, double drval2, const DisplaySettings& s)
{
    // The whole range must lie at or beyond the limit, so an area crossing it keeps the shallower
    // shade: 5 to 20 fails at 10. The strict second test also rejects a range of 10 to 10.
    const auto deeper = [&](double limit) { return drval1 >= limit && drval2 > limit; };
    ColourToken colour = DEPIT; // intertidal: the area dries
    if (deeper(0.0))
        colour = DEPVS;
    // In two-shade mode the shallow and deep contours are ignored and the result is DEPIT, DEPVS
    // or DEPDW.
    if (s.twoShades) {
        if (deeper(s.safetyContour))
            colour = DEPDW;
        return colour;
    }
    if (deeper(s.shallowContour))
        colour = DEPMS;
    if (deeper(s.safetyContour))
        colour = DEPMD;
    if (deeper(s.deepContour))
        colour = DEPDW;
    return colour;
}

double SelectSafetyContour(const std::vector<double>& availableContours, double safetyContour)
{
    // Finds the shallowest contour that is not shallower than the setting: from 5, 10 and 20, a
    // setting of 8 selects 10. The list need not be sorted. NaN stands for "none yet" and is
    // returned when no contour is deep enough, for example with a setting of 30.
    double best = std::numeric_limits<double>::quiet_NaN();
    for (double value : availableContours)
        if (std::isfinite(value) && value >= safetyContour && (std::isnan(best) || value < best))
            best = value;
    return best;
}

bool SoundingIsEmphasised(double depth, const DisplaySettings& s)
{
    // A sounding exactly at the safety depth is emphasised too.
    return depth <= s.safetyDepth;
}

std::optional<double> HazardDepth(const RenderFeature& f, std::optional<double> surroundingDepth)
{
    // A charted sounding wins over anything WATLEV says.
    if (const auto sounding = AttrNumber(f, VALSOU))
        return sounding;
    switch (AttrInt(f, WATLEV).value_or(0)) {
    case 4: // covers and uncovers
    case 5: // awash
        return 0.0;
    case 3: // always under water, depth unknown: as shallow as the water around it
        return surroundingDepth;
    default: // above water, or nothing known: not an underwater hazard
        return std::nullopt;
    }
}

bool IsIsolatedDanger(const RenderFeature& f, const DisplaySettings& s,
                      std::optional<double> surroundingDepth)
{
    if (f.objl != WRECKS && f.objl != OBSTRN && f.objl != UWTROC)
        return false;
    // An unknown depth is not reported as a danger, and a depth equal to the safety contour still
    // is one.
    const auto depth = HazardDepth(f, surroundingDepth);
    if (!depth || *depth > s.safetyContour)
        return false;
    // The setting skips the test of the surroundings. With a safety contour of 10, a wreck at 4 in
    // water of 15 is always isolated; in water of 6 it is so only with this setting.
    if (s.isolatedDangersInShallowWater)
        return true;
    // Unknown surroundings count as safe water, so the danger is not hidden.
    return !surroundingDepth || *surroundingDepth >= s.safetyContour;
}

// Joins the character, group, colours, period and range in that order and leaves out what is
// missing. Character 2, group (3), colour 3, period 10 and range 12 give "Fl(3)R.10s12M".
std::u16string LightDescription(const RenderFeature& f)
{
    // Indexed directly by LITCHR. The empty entries at 0 and 21 to 24 keep the later codes in
    // place, so they must not be removed.
    static const char16_t* const kCharacters[] = {
        u"",      u"F",   u"Fl", u"LFl", u"Q",      u"VQ",    u"UQ",     u"Iso",    u"Oc",     u"IQ",
        u"IVQ",   u"IUQ", u"Mo", u"FFl", u"Fl+LFl", u"OcFl",  u"FLFl",   u"Al.Oc",  u"Al.LFl", u"Al.Fl",
        u"Al.Gr", u"",    u"",   u"",    u"",       u"Q+LFl", u"VQ+LFl", u"UQ+LFl", u"Al",     u"Al.FFl",
    };
    std::u16string text;
    const auto character = AttrInt(f, LITCHR).value_or(0);
    if (character > 0 && character < static_cast<std::int32_t>(std::size(kCharacters)))
        text = kCharacters[character];
    std::u16string group = AttrText(f, SIGGRP);
    // A group of empty brackets carries nothing and is dropped, so the text reads "F" and not
    // "F()".
    if (!group.empty() && group != u"()")
        text += group;
    // Unlike LightColour, which stops at the first match, this adds a letter for every listed
    // colour: 1, 3, 4 gives "WRG".
    for (std::int32_t c : AttrList(f, COLOUR)) {
        switch (c) {
        case 1:
            text += u"W";
            break;
        case 3:
            text += u"R";
            break;
        case 4:
            text += u"G";
            break;
        case 5:
            text += u"Bu";
            break;
        case 6:
            text += u"Y";
            break;
        case 9:
            text += u"Am";
            break;
        case 11:
            text += u"Or";
            break;
        default:
            break;
        }
    }
    if (const auto period = AttrNumber(f, SIGPER)) {
        char buffer[32];
        // %g drops trailing zeros: 10.0 is written as ".10s" and 2.5 as ".2.5s".
        std::snprintf(buffer, sizeof buffer, ".%gs", *period);
        for (const char* p = buffer; *p; ++p)
            text.push_back(static_cast<char16_t>(*p));
    }
    if (const auto range = AttrNumber(f, VALNMR)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%gM", *range);
        for (const char* p = buffer; *p; ++p)
            text.push_back(static_cast<char16_t>(*p));
    }
    return text;
}

// Picks the procedure by object class. An object class not listed here returns an empty list.
std::vector<Instruction> Symbolise(const RenderFeature& f, const DisplaySettings& s, const FeatureContext& c)
{
    std::vector<Instruction> out;
    switch (f.objl) {
    case LNDARE:
        LandArea(f, out);
        break;
    case DEPARE:
        DepthArea(f, s, c, false, out);
        break;
    case DRGARE:
        DepthArea(f, s, c, true, out);
        break;
    case DEPCNT:
        DepthContour(f, c, out);
        break;
    case SOUNDG:
        Soundings(f, s, out);
        break;
    case COALNE:
        Coastline(f, out);
        break;
    case SLCONS:
        ShorelineConstruction(f, out);
        break;
    case LIGHTS:
        Light(f, s, out);
        break;
    case WRECKS:
    case OBSTRN:
    case UWTROC:
        Hazard(f, s, c, out);
        break;
    case RESARE:
        RestrictedArea(f, s, out);
        break;
    case M_COVR:
        DataCoverage(f, out);
        break;
    default:
        break;
    }
    // A hint from 0 to 9 replaces the priority of every instruction, whatever its procedure chose.
    // Any other value leaves the priorities alone.
    if (f.priorityHint >= 0 && f.priorityHint <= 9)
        for (Instruction& in : out)
            in.displayPriority = f.priorityHint;
    return out;
}

std::int32_t DrawPriority(const Instruction& in, bool radarOverlay)
{
    const std::int32_t dp = std::clamp(in.displayPriority, 0, 9);
    if (in.op == Op::Text)
        return 8080 + dp; // texts over every symbol, under the overlays' texts at 8100
    // Orders the parts within one display priority: fill, pattern, line, sector, then symbols and
    // soundings. The largest value, 60, is far below the step of 1000, so a part never climbs into
    // the next priority.
    std::int32_t sub = 0;
    switch (in.op) {
    case Op::AreaColour:
    case Op::Coverage:
        sub = 0;
        break;
    case Op::AreaPattern:
        sub = 20;
        break;
    case Op::Line:
        sub = 40;
        break;
    case Op::LightSector:
        sub = 50;
        break;
    default:
        sub = 60;
        break;
    }
    if (!radarOverlay)
        return 1000 * dp + sub;
    // With radar, everything marked over it is lifted to 5100 or more. Priorities 0 to 5 are
    // squeezed into 5100 to 5910, so they stay in order below priority 6, which starts at 6000.
    if (in.overRadar)
        return dp <= 5 ? 5100 + 150 * dp + sub : 1000 * dp + sub;
    // What lies under the radar stays below 5100. Priorities 5 to 9 are packed 20 apart from 5000,
    // and dividing the part by 5 makes it at most 12, so it fits the step; the highest result is
    // 5092.
    return dp <= 4 ? 1000 * dp + sub : 5000 + 20 * (dp - 5) + sub / 5;
}

} // namespace present
