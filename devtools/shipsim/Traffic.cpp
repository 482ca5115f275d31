/*
 * Places a small fixed set of vessels around the own ship, moves them and reports them over AIS.
 * The caller keeps the vector: it is filled once from the starting state, then advanced and
 * reported in turn. After that the vessels hold their own course and speed, whatever the own ship
 * does.
 */
#include "devtools/shipsim/Traffic.h"

#include "devtools/shipsim/AisSentences.h"

#include <cmath>
#include <numbers>

namespace shipsim {

namespace {

// The point `nm` nautical miles from the ship along `bearing` degrees (plane sailing).
ShipState Offset(const ShipState& from, double bearing, double nm)
{
    const double b = bearing * std::numbers::pi / 180.0;
    ShipState at = from;
    at.latDeg += nm * std::cos(b) / 60.0;
    at.lonDeg += nm * std::sin(b) / 60.0 / std::cos(from.latDeg * std::numbers::pi / 180.0);
    return at;
}

// Heading is set equal to course, so these vessels show no leeway.
ShipState Under(ShipState at, double course, double speed)
{
    at.courseDeg = course;
    at.headingDeg = course;
    at.speedKn = speed;
    return at;
}

} // namespace

std::vector<Vessel> TrafficAround(const ShipState& own)
{
    const double c = own.courseDeg;
    // Bearings are relative to the own course and may pass 360, which sine and cosine accept.
    // Courses are reported, so they are wrapped: with c = 315 the first vessel steers 585 - 360 =
    // 225.
    return {
        {257000101, Under(Offset(own, c + 30.0, 1.2), std::fmod(c + 270.0, 360.0), 6.0)},
        {257000102, Under(Offset(own, c + 5.0, 2.0), std::fmod(c + 180.0, 360.0), 5.0)},
        {257000103, Under(Offset(own, c + 120.0, 0.6), 0.0, 0.0)},
    };
}

void AdvanceTraffic(std::vector<Vessel>& vessels, double seconds)
{
    for (Vessel& v : vessels)
        v.state = Advance(v.state, seconds);
}

std::string TrafficReports(const std::vector<Vessel>& vessels)
{
    // Stays empty without vessels, so the result can be appended unconditionally.
    std::string text;
    for (const Vessel& v : vessels)
        text += PositionReport(v.mmsi, v.state);
    return text;
}

} // namespace shipsim
