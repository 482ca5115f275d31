/*
 * Turns one radar target into sentences, either as a packed binary record or as readable text, and
 * gives a target number its label. Both target forms read the same RadarTarget, so number, range,
 * bearing, course and speed agree apart from rounding.
 */
#include "devtools/shipsim/RadarSentences.h"

#include "devtools/shipsim/ShipSentences.h"
#include "devtools/shipsim/SixBits.h"

#include <cmath>
#include <cstdio>

namespace shipsim {

namespace {

// Rounds first and wraps after, so 359.96 degrees with wrap 3600 gives 0, not 3600. A wrap of 0
// leaves the value as it is, as speed needs.
std::uint64_t Tenths(double value, int wrap)
{
    const long v = std::lround(value * 10.0);
    return static_cast<std::uint64_t>(wrap > 0 ? v % wrap : v);
}

} // namespace

// The fields add up to 90 bits, 15 armoured characters, hence the fill count 0.
std::string TrackedTargetData(const RadarTarget& t)
{
    Bits b;
    b.Add(0, 2);
    b.Add(static_cast<std::uint64_t>(t.number), 10);
    b.Add(Tenths(t.bearingDeg, 3600), 12);
    b.Add(Tenths(t.speedKn, 0), 12);
    b.Add(Tenths(t.courseDeg, 3600), 12);
    b.Add(static_cast<std::uint64_t>(t.headingTenths), 12);
    b.Add(static_cast<std::uint64_t>(t.status), 3);
    b.Add(0, 1);
    // Hundredths of a mile: 14 bits reach 163.83.
    b.Add(static_cast<std::uint64_t>(std::lround(t.rangeNm * 100.0)), 14);
    b.Add(0, 4);
    b.Add(static_cast<std::uint64_t>(t.correlation), 8);
    std::string sentence = WithChecksum("RATTD,01,01,," + b.Armoured() + ",0");
    sentence[0] = '!';
    return sentence;
}

std::string TrackedTargetMessage(const RadarTarget& t)
{
    char body[96];
    // Status 0 becomes 'L' and 1 becomes 'Q'; other values are reported as 'T'.
    std::snprintf(body, sizeof body, "RATTM,%02d,%.2f,%.1f,T,%.1f,%.1f,T,,,N,,%c,,,A", t.number, t.rangeNm,
                  t.bearingDeg, t.speedKn, t.courseDeg, t.status == 0 ? 'L' : t.status == 1 ? 'Q' : 'T');
    return WithChecksum(body);
}

std::string TargetLabel(int number, const std::string& label)
{
    return WithChecksum("RATLB," + std::to_string(number) + "," + label);
}

} // namespace shipsim
