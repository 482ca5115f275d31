// Light notation and display records.
#include "chartengine/LightDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

const char* CharacterText(std::int32_t character)
{
    switch (character) {
    case 1: return "F";
    case 2: return "Fl";
    case 3: return "LFl";
    case 4: return "Q";
    case 5: return "VQ";
    case 6: return "UQ";
    case 7: return "Iso";
    case 8: return "Oc";
    case 9: return "IQ";
    case 10: return "IVQ";
    case 11: return "IUQ";
    case 12: return "Mo";
    case 13: return "FFl";
    case 14: return "Fl%s+LFl%s";
    case 15: return "OcFl";
    case 16: return "FLFl";
    case 17: return "AlOc";
    case 18: return "AlLFl";
    case 19: return "AlFl";
    case 20: return "Al";
    case 25: return "Q%s+LFl%s";
    case 26: return "VQ%s+LFl%s";
    case 27: return "UQ%s+LFl%s";
    case 28: return "Al";
    case 29: return "AlF Fl";
    default: return "";
    }
}

// Characters whose text names two groups.
bool Composite(std::int32_t character)
{
    // Must list exactly the characters whose CharacterText holds two %s marks; a mark left out
    // here would be printed as it stands in the description.
    return character == 14 || character == 25 || character == 26 || character == 27;
}

bool SingleGroup(const std::string& g)
{
    // A group of one or none adds nothing to the notation, so callers drop it.
    return g == "()" || g == "(1)";
}

// Rounded to one decimal and written with %g and its unit.
std::string Number(double value, char unit)
{
    if (value == kLightMissing || !std::isfinite(value))
        return {};
    // Rounds half up, and %g drops a trailing zero: 12.34 gives 12.3, while 10.0 is written as 10.
    const double rounded = std::floor(value * 10.0 + 0.5) * 0.1;
    char text[48];
    std::snprintf(text, sizeof text, "%g%c", rounded, unit);
    return text;
}

// Truncated towards zero and kept inside the target type (values come from the chart).
template <typename T>
T Clamped(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Limits the value before the cast, because converting a double outside the target's range is
    // undefined behaviour.
    value = std::clamp(value, static_cast<double>(std::numeric_limits<T>::min()),
                       static_cast<double>(std::numeric_limits<T>::max()));
    return static_cast<T>(value);
}

// Index of the first limit above the period, so a period equal to a limit falls in the next class:
// 5.0 s gives 3, 5.6 s gives 4. Periods under 1 s, from 15 s up or missing give 9.
std::uint8_t PeriodClass(double period)
{
    if (period == kLightMissing || period < 1.0)
        return 9;
    const double limits[] = {2.6, 3.6, 4.6, 5.6, 7.0, 9.0, 11.0, 15.0};
    for (std::uint8_t k = 0; k < 8; ++k)
        if (period < limits[k])
            return k;
    return 9;
}

// Rhythm pattern and final period class by light character.
void Rhythm(std::int32_t character, std::int32_t n, bool missing, std::uint8_t* rhythm, std::uint8_t* cls)
{
    // Groups of 2, 3 and 4 have their own rhythm bits; any other count takes the value the caller
    // passes.
    const auto byGroup = [n](std::uint8_t other) -> std::uint8_t {
        return n == 2 ? 32 : n == 3 ? 64 : n == 4 ? 128 : other;
    };
    switch (character) {
    case 2:
    case 3:
        *rhythm = byGroup(16);
        // PeriodClass yields 0 to 7 or 9, so the last test only catches the 9.
        if (missing || n > 4 || *cls > 7)
            *cls = 9;
        break;
    case 4:
    case 5:
    case 6: {
        // Group 9 splits the quick characters: 4 gets rhythm 128 and class 8, while 5 and 6 get
        // rhythm 1 and class 6.
        const bool quick = character == 4;
        *rhythm = quick && n == 9 ? 128 : byGroup(quick ? 2 : 1);
        // The class from the period is adjusted per group. With n = 3, a 12 s period arrives as
        // class 7 and leaves as 6; without a period, character 4 gets 6 and the faster two get 3.
        if (n == 2) {
            *cls = missing ? 9 : *cls == 7 ? 6 : *cls;
        } else if (n == 3) {
            *cls = missing ? (quick ? 6 : 3) : *cls == 7 ? 6 : *cls;
        } else if (n == 4) {
            *cls = missing ? 9 : *cls == 6 ? 5 : *cls;
        } else {
            *cls = !quick && n == 9 ? 6 : 8;
        }
        break;
    }
    // Known periods are capped at class 5, so one of 20 s, which arrives as 9, also ends as 5.
    case 7:
        *rhythm = 1;
        *cls = missing ? 9 : std::min<std::uint8_t>(*cls, 5);
        break;
    case 8:
        *rhythm = n == 2 ? 4 : n == 3 ? 8 : 2;
        if (missing || n > 3)
            *cls = 9;
        break;
    case 9:
        *rhythm = 4;
        *cls = 8;
        break;
    case 10:
    case 11:
        *rhythm = 8;
        *cls = 8;
        break;
    // Here n is a letter code from SignalGroupNumber, 165 for "A" and 185 for "U", not a count of
    // flashes.
    case 12:
        *rhythm = n == 165 ? 16 : n == 185 ? 32 : missing ? 32 : 16;
        *cls = 8;
        break;
    case 25:
        *rhythm = 64;
        *cls = 8;
        break;
    case 26:
    case 27:
        *rhythm = 128;
        *cls = 6;
        break;
    // Fixed lights and unlisted or missing characters end here; their rhythm keeps the value the
    // caller set.
    default:
        *cls = 9;
        break;
    }
}

} // namespace

// Joins prefix, character and group, colours, figures and status in that order. Character 2 with
// "(3)", white, red and green, 10 s, 15 m and 12 M gives Fl(3)WRG 10s15m12M; with group "(1)" it
// becomes Fl WRG 10s15m12M, since a space stands in for the dropped group.
std::string BuildLightDescription(std::int32_t character, const std::string& group, double period,
                                  double height, double range, std::uint16_t flags)
{
    try {
        std::string out;
        if (flags & kLightDirectional)
            out += "Dir ";
        if (flags & kLightAero)
            out += "Aero ";
        if (flags & kLightFogDetector)
            out += "Fog Det Lt ";
        std::string first = group, second;
        const bool composite = Composite(character);
        if (composite) {
            // Splits between the two brackets: "(6)(1)" gives "(6)" and "(1)", and the second is
            // then cleared as a single group. Without a second bracket the whole text stays in the
            // first group.
            const std::size_t split = group.find(")(");
            if (split != std::string::npos) {
                first = group.substr(0, split + 1);
                second = group.substr(split + 1);
                if (SingleGroup(second))
                    second.clear();
            }
        }
        if (SingleGroup(first))
            first.clear();
        const std::string text = CharacterText(character);
        if (composite) {
            // The two marks are replaced by cutting the text, not by printf, so group text from
            // the chart is never read as a format. Character 25 with "(6)(1)" gives Q(6)+LFl and a
            // space.
            const std::size_t at = text.find("%s");
            const std::size_t at2 = text.find("%s", at + 2);
            out += text.substr(0, at) + first + text.substr(at + 2, at2 - at - 2) + second;
            if (second.empty())
                out += ' ';
        } else {
            out += text + first;
            if (first.empty())
                out += ' ';
        }
        static const struct {
            std::uint16_t bit;
            char letter;
        } kColours[] = {{kLightWhite, 'W'},  {kLightRed, 'R'},    {kLightGreen, 'G'},  {kLightBlue, 'B'},
                        {kLightYellow, 'Y'}, {kLightAmber, 'A'},  {kLightViolet, 'V'}, {kLightOrange, 'O'}};
        bool coloured = false;
        for (const auto& c : kColours)
            if (flags & c.bit) {
                out += c.letter;
                coloured = true;
            }
        if (coloured)
            out += ' ';
        // Missing values come back from Number as empty text, so they leave no gap or unit behind.
        out += Number(period, 's') + Number(height, 'm') + Number(range, 'M');
        static const struct {
            std::uint16_t bit;
            const char* text;
        } kStatus[] = {{kLightOccasional, "(occas)"},
                       {kLightTemporary, "(temp)"},
                       {kLightPrivate, "(priv)"},
                       {kLightExtinguished, "(exting)"},
                       {kLightUnwatched, "(U)"}};
        for (const auto& s : kStatus)
            if (flags & s.bit)
                out += s.text;
        return out;
    } catch (...) {
        return {};
    }
}

std::int32_t SignalGroupNumber(const std::string& group)
{
    if (group.size() < 3)
        return kLightMissingCode;
    // Drops the first and last character without checking that they are brackets.
    const std::string inner = group.substr(1, group.size() - 2);
    char* end = nullptr;
    const long value = std::strtol(inner.c_str(), &end, 10);
    // The number must fill the whole inner text: "(3)" gives 3, but "(2)(1)" leaves "2)(1", where
    // parsing stops at the bracket, and so ends as 195.
    if (value > 0 && value < 100000 && end && *end == '\0' && !inner.empty())
        return static_cast<std::int32_t>(value);
    if (inner == "A")
        return 165;
    if (inner == "U")
        return 185;
    return 195;
}

std::uint16_t LightColourFlag(int colour)
{
    switch (colour) {
    case 1: return kLightWhite;
    case 3: return kLightRed;
    case 4: return kLightGreen;
    case 5: return kLightBlue;
    case 6: return kLightYellow;
    case 9: return kLightAmber;
    case 10: return kLightViolet;
    case 11: return kLightOrange;
    default: return 0;
    }
}

std::int32_t LightSectorTenths(double degrees)
{
    // The size limit also keeps the rounded tenths well inside 32 bits.
    if (degrees == kLightMissing || !std::isfinite(degrees) || std::fabs(degrees) > 100000.0)
        return 1800;
    // For 270 degrees this gives 2700 + 1800 = 4500, brought back to 900. One subtraction is
    // enough for inputs up to 360, and exactly 180 stays 3600 rather than 0.
    std::int32_t tenths = static_cast<std::int32_t>(std::lround(degrees * 10.0)) + 1800;
    if (tenths > 3600)
        tenths -= 3600;
    return tenths;
}

// PeriodClass must run before Rhythm, which reads that class and adjusts it for the character and
// group.
TMapLightDisplay MakeLightDisplay(const TMapLightSector& light)
{
    TMapLightDisplay d;
    // Indexed by the COLOUR code; the range check sends the missing code 9999 to 5 before it can
    // index the table.
    static const std::uint8_t kDisplayColour[12] = {5, 4, 5, 1, 3, 5, 4, 5, 5, 5, 5, 4};
    d.displayColour = light.colour >= 0 && light.colour <= 11 ? kDisplayColour[light.colour] : 5;
    const bool missing = light.period == kLightMissing;
    d.periodClass = PeriodClass(light.period);
    // A missing group counts as 0, since 9999 would pass the n > 4 test in Rhythm and wipe the
    // class of a plain flashing light.
    const std::int32_t n = light.group == kLightMissingCode ? 0 : light.group;
    Rhythm(light.character, n, missing, &d.rhythm, &d.periodClass);
    // Range and height are held in tenths, so 12.5 becomes 125; the fallbacks 90 and 30 are in
    // tenths too.
    d.range = light.range == kLightMissing ? 90 : Clamped<std::int16_t>(light.range * 10.0);
    d.period = missing ? 255 : Clamped<std::uint8_t>(light.period);
    d.character = light.character == kLightMissingCode ? 255 : static_cast<std::uint8_t>(light.character & 0xFF);
    d.group = light.group == kLightMissingCode ? 255 : static_cast<std::uint8_t>(light.group & 0xFF);
    // 195 is what SignalGroupNumber gives for a text it cannot reduce to one number, so this
    // overrides the class Rhythm chose.
    if (d.group == 195)
        d.periodClass = 9;
    d.height = light.height == kLightMissing ? 30 : Clamped<std::int16_t>(light.height * 10.0);
    d.sectorStart = LightSectorTenths(light.sector1);
    d.sectorEnd = LightSectorTenths(light.sector2);
    d.screenX = light.screenX;
    d.screenY = light.screenY;
    d.lon = light.lon;
    d.lat = light.lat;
    // Both arrays are 64 bytes, so copying by the target's size reads exactly the source.
    std::memcpy(d.description, light.description, sizeof d.description);
    return d;
}
