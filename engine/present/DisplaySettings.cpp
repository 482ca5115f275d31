// Display parameters: lookup in a view's block and the settings the presentation rules use.
#include "engine/present/DisplaySettings.h"

#include <cmath>
#include <limits>

// Turns a view's parameter block into display settings and decides from them which text groups are
// shown. Each parameter is looked up by id and overwrites its default only when it is present and
// converts to a usable number, so a null or partial block still gives complete settings. Text
// groups then pass two tests, the switch of their kind and, if the view gave one, a bit of the
// mask.
const Variant* FindGeoDispParam(const GeoDispParams* params, std::int32_t id)
{
    if (!params || !params->values || !params->ids)
        return nullptr;
    // ids and values run in parallel. An id count of zero means the value count serves for both,
    // and the loop never goes past the values. The first match wins when an id is repeated.
    const std::uint32_t n = params->idCount != 0 ? params->idCount : params->valueCount;
    for (std::uint32_t i = 0; i < n && i < params->valueCount; ++i)
        if (params->ids[i] == id)
            return &params->values[i];
    return nullptr;
}

namespace present {

namespace {

// NaN is the fallback for a value that does not convert, so it fails the finite test, as infinity
// does, and out keeps its default.
void ReadDouble(const GeoDispParams* params, std::int32_t id, double& out)
{
    if (const Variant* v = FindGeoDispParam(params, id)) {
        const double d = v->ToDouble(std::numeric_limits<double>::quiet_NaN());
        if (std::isfinite(d))
            out = d;
    }
}

void ReadBool(const GeoDispParams* params, std::int32_t id, bool& out)
{
    if (const Variant* v = FindGeoDispParam(params, id)) {
        const double d = v->ToDouble(std::numeric_limits<double>::quiet_NaN());
        if (!std::isnan(d))
            out = d != 0.0;
    }
}

} // namespace

DisplaySettings DisplaySettings::FromParams(const GeoDispParams* params)
{
    DisplaySettings s;
    ReadDouble(params, kDispShallowContour, s.shallowContour);
    ReadDouble(params, kDispSafetyContour, s.safetyContour);
    ReadDouble(params, kDispDeepContour, s.deepContour);
    ReadDouble(params, kDispSafetyDepth, s.safetyDepth);
    ReadBool(params, kDispDepthShades, s.twoShades);
    ReadBool(params, kDispShallowPattern, s.shallowPattern);
    ReadBool(params, kDispSimplifiedSymbols, s.simplifiedSymbols);
    ReadBool(params, kDispPlainBoundaries, s.plainBoundaries);
    ReadBool(params, kDispImportantText, s.importantText);
    ReadBool(params, kDispOtherText, s.otherText);
    ReadBool(params, kDispLightDescription, s.lightDescription);
    ReadBool(params, kDispNationalText, s.nationalText);
    ReadBool(params, kDispShowUnknownObjects, s.showUnknownObjects);
    ReadBool(params, kDispIsolatedDangersInShallowWater, s.isolatedDangersInShallowWater);
    ReadBool(params, kDispRadarOverlay, s.radarOverlay);
    ReadBool(params, kDispFullLengthSectors, s.fullLengthSectors);
    if (const Variant* v = FindGeoDispParam(params, kDispColourScheme)) {
        const std::int64_t scheme = v->ToInt64(0);
        // A scheme outside 0 to 4 falls back to 0: 5 and -1 both give 0.
        s.scheme = scheme >= 0 && scheme <= 4 ? static_cast<std::int32_t>(scheme) : 0;
    }
    if (const Variant* v = FindGeoDispParam(params, kDispTextGroupMask)) {
        // The conversion to double only tests that the value is numeric; the bits come from the
        // integer. The cast keeps the low 32 bits, so -1 sets every bit of the mask.
        const double d = v->ToDouble(std::numeric_limits<double>::quiet_NaN());
        if (!std::isnan(d)) {
            s.textGroupMaskGiven = true;
            s.textGroupMask = static_cast<std::uint32_t>(v->ToInt64(0));
        }
    }
    return s;
}

// Groups with a bit of their own are matched first, so the ranges below catch only the rest: 11
// gives 0x2, 26 gives 0x80, while 20, 22 and 32 share 0x8.
std::uint32_t TextGroupMaskBit(std::int32_t textGroup)
{
    switch (textGroup) {
    case 21:
        return 0x4; // names for position reporting
    case 23:
        return 0x10; // light descriptions
    case 24:
        return 0x20; // notes on chart data
    case 25:
        return 0x40; // nature of seabed
    case 26:
        return 0x80; // geographic names
    case 27:
        return 0x100; // magnetic variation, swept depth
    case 28:
        return 0x200; // height of land features
    case 29:
        return 0x400; // berth numbers
    case 30:
        return 0x800; // current velocity
    default:
        break;
    }
    if (textGroup >= 10 && textGroup <= 19)
        return 0x2; // important text
    if (textGroup >= 20 && textGroup <= 49 && textGroup != 31)
        return 0x8; // all other
    return 0;
}

bool DisplaySettings::TextGroupShown(std::int32_t textGroup) const
{
    if (textGroup >= 10 && textGroup <= 19) {
        if (!importantText)
            return false;
    } else if (textGroup == 23) {
        if (!lightDescription)
            return false;
    } else if (textGroup == 31) {
        // Decided by its switch alone: its mask bit is 0, so the mask test below would hide it
        // whenever a mask was given.
        return nationalText;
    } else if (!otherText) {
        return false;
    }
    if (!textGroupMaskGiven)
        return true;
    const std::uint32_t bit = TextGroupMaskBit(textGroup);
    // With mask 0x82, group 26 (0x80) is shown and group 29 (0x400) is not. A group without a bit,
    // such as 50, is hidden once a mask is given.
    return bit != 0 && (textGroupMask & bit) != 0;
}

} // namespace present
