// What several procedures and the drawing share: depth shades, the safety contour shown, sounding emphasis,
// light descriptions and the drawing priority of an instruction.
#include "engine/present/Symbolisation.h"

#include "engine/present/FeatureAttributes.h"
#include "engine/present/S57Codes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace present {

using namespace s57;

// Each passed limit overwrites the shade before it, so the tests must run from shallow to deep.
// With contours 5, 10 and 30, an area of 10-20 m ends as DEPMD, while one of 5-20 m stays DEPMS
// because its shallow end is above the safety contour.
ColourToken DepthAreaColour(double drval1, double drval2, const DisplaySettings& s)
{
    // The deep end must lie strictly beyond the limit: an area of exactly 10-10 m does not pass a
    // limit of 10.
    const auto deeper = [&](double limit) { return drval1 >= limit && drval2 > limit; };
    ColourToken colour = DEPIT; // intertidal: the area dries
    if (deeper(0.0))
        colour = DEPVS;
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

// Picks the shallowest contour that is not shallower than the one asked for: from 5, 10, 20 and 30
// with 12 it takes 20. When none qualifies the result is NaN, which compares false with
// everything, so callers must test it with isnan.
double SelectSafetyContour(const std::vector<double>& availableContours, double safetyContour)
{
    double best = std::numeric_limits<double>::quiet_NaN();
    for (double value : availableContours)
        if (std::isfinite(value) && value >= safetyContour && (std::isnan(best) || value < best))
            best = value;
    return best;
}

bool SoundingIsEmphasised(double depth, const DisplaySettings& s)
{
    return depth <= s.safetyDepth;
}

// Joins character, group, colours, period and range, leaving out what is absent. Character 2,
// group (2), colours 1 and 3, period 10 and range 15 give "Fl(2)WR.10s15M".
std::u16string LightDescription(const RenderFeature& f)
{
    static const char16_t* const kCharacters[] = {
        u"",      u"F",   u"Fl", u"LFl", u"Q",      u"VQ",    u"UQ",     u"Iso",    u"Oc",     u"IQ",
        u"IVQ",   u"IUQ", u"Mo", u"FFl", u"Fl+LFl", u"OcFl",  u"FLFl",   u"Al.Oc",  u"Al.LFl", u"Al.Fl",
        u"Al.Gr", u"",    u"",   u"",    u"",       u"Q+LFl", u"VQ+LFl", u"UQ+LFl", u"Al",     u"Al.FFl",
    };
    std::u16string text;
    const auto character = AttrInt(f, LITCHR).value_or(0);
    // Codes outside the table, and those with an empty entry such as 21 to 24, add no text, but
    // the other parts still follow.
    if (character > 0 && character < static_cast<std::int32_t>(std::size(kCharacters)))
        text = kCharacters[character];
    std::u16string group = AttrText(f, SIGGRP);
    if (!group.empty() && group != u"()")
        text += group;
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
        // %g drops trailing zeros, so 10.0 becomes "10" and 2.5 stays "2.5".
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

std::int32_t DrawPriority(const Instruction& in, bool radarOverlay)
{
    // Clamping to 0-9 keeps each priority inside the number bands used below.
    const std::int32_t dp = std::clamp(in.displayPriority, 0, 9);
    if (in.op == Op::Text)
        return 8080 + dp; // texts over every symbol, under the overlays' texts at 8100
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
    // Without a radar overlay, priority counts first and the kind of operation orders items within
    // it: a line of priority 4 gets 4040, under an area colour of priority 5 at 5000.
    if (!radarOverlay)
        return 1000 * dp + sub;
    // Instructions over the radar start at 5100. The step of 150 keeps priorities 0 to 5 below
    // 6000 (at most 5910), where priority 6 carries on.
    if (in.overRadar)
        return dp <= 5 ? 5100 + 150 * dp + sub : 1000 * dp + sub;
    // Instructions under the radar must stay below 5100, so priorities 5 to 9 are squeezed into
    // steps of 20 with `sub` divided by 5. The highest result is 5000 + 80 + 12 = 5092.
    return dp <= 4 ? 1000 * dp + sub : 5000 + 20 * (dp - 5) + sub / 5;
}

} // namespace present
