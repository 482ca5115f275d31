// AIS position reports of simulated vessels.
#include "devtools/shipsim/AisSentences.h"

#include "devtools/shipsim/SixBits.h"

#include <cmath>

namespace shipsim {

namespace {

// Degrees to 1/10000 minute.
std::int64_t TenThousandthMinutes(double degrees)
{
    return static_cast<std::int64_t>(std::lround(degrees * 600000.0));
}

} // namespace

std::string PositionReportPayload(std::uint32_t mmsi, const ShipState& ship)
{
    Bits b;
    b.Add(1, 6); // message 1
    b.Add(0, 2); // repeat
    b.Add(mmsi, 30);
    b.Add(0, 4);       // under way using engine
    b.Signed(-128, 8); // no rate of turn
    b.Add(static_cast<std::uint64_t>(std::lround(ship.speedKn * 10.0)), 10);
    b.Add(1, 1); // high accuracy
    b.Signed(TenThousandthMinutes(ship.lonDeg), 28);
    b.Signed(TenThousandthMinutes(ship.latDeg), 27);
    b.Add(static_cast<std::uint64_t>(std::lround(ship.courseDeg * 10.0)) % 3600, 12);
    b.Add(static_cast<std::uint64_t>(std::lround(ship.headingDeg)) % 360, 9);
    b.Add(60, 6); // no time stamp
    b.Add(0, 2);
    b.Add(0, 3);
    b.Add(0, 1);
    b.Add(0, 19);
    return b.Armoured();
}

std::string PositionReport(std::uint32_t mmsi, const ShipState& ship)
{
    // Encapsulated sentences start with '!' instead of '$'.
    std::string sentence = WithChecksum("AIVDM,1,1,,A," + PositionReportPayload(mmsi, ship) + ",0");
    sentence[0] = '!';
    return sentence;
}

} // namespace shipsim
