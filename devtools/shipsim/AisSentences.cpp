// AIS position reports of simulated vessels.
#include "devtools/shipsim/AisSentences.h"

#include "devtools/shipsim/SixBits.h"

#include <cmath>
#include <utility>

namespace shipsim {

namespace {

// Degrees to 1/10000 minute.
std::int64_t TenThousandthMinutes(double degrees)
{
    // A degree is 60 minutes of 10000 parts, so 10.5 degrees gives 6300000. West and south stay
    // negative.
    return static_cast<std::int64_t>(std::lround(degrees * 600000.0));
}

} // namespace

// The widths add up to 168 bits, exactly 28 armoured characters, which is why the sentences built
// from this payload end in fill count 0. Changing a width shifts every later field and breaks that
// count.
std::string PositionReportPayload(std::uint32_t mmsi, const ShipState& ship)
{
    Bits b;
    b.Add(1, 6); // message 1
    b.Add(0, 2); // repeat
    b.Add(mmsi, 30);
    b.Add(0, 4);       // under way using engine
    b.Signed(-128, 8); // no rate of turn
    // Tenths of a knot, so 12.0 knots is sent as 120. Ten bits hold at most 1023, and Add drops
    // higher bits without notice.
    b.Add(static_cast<std::uint64_t>(std::lround(ship.speedKn * 10.0)), 10);
    b.Add(1, 1); // high accuracy
    // 180 degrees is 108000000, which fits 28 signed bits. Latitude needs one bit less because 90
    // degrees is 54000000.
    b.Signed(TenThousandthMinutes(ship.lonDeg), 28);
    b.Signed(TenThousandthMinutes(ship.latDeg), 27);
    // The remainder is taken after rounding: 359.96 degrees rounds to 3600 tenths and must be sent
    // as 0. The heading below wraps likewise, 359.6 becoming 0. Both expect angles that are not
    // negative.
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
    // Replacing the first character leaves the checksum valid, since that covers only what stands
    // between the start character and the '*'.
    sentence[0] = '!';
    return sentence;
}

std::string MetHydroReport(std::uint32_t mmsi, double lon, double lat, const MetHydroValues& v)
{
    Bits b;
    b.Add(8, 6); // binary broadcast
    b.Add(0, 2);
    b.Add(mmsi, 30);
    b.Add(0, 2);
    b.Add(1, 10);  // international application
    b.Add(31, 6); // meteorological and hydrographic data
    // Thousandths of a minute here, ten times coarser than in the position report: 10.5 degrees
    // gives 630000.
    b.Signed(static_cast<std::int64_t>(std::lround(lon * 60000.0)), 25);
    b.Signed(static_cast<std::int64_t>(std::lround(lat * 60000.0)), 24);
    b.Add(1, 1);
    // The order is the order on the wire, and each width belongs to its field, so entries can't be
    // moved or resized freely. The widths add up to 244 bits after the 106 written above.
    const std::pair<int, int> fields[] = {
        {v.day, 5},
        {v.hour, 5},
        {v.minute, 6},
        {v.wind, 7},
        {v.gust, 7},
        {v.windDirection, 9},
        {v.gustDirection, 9},
        {v.airTemperature, 11},
        {v.humidity, 7},
        {v.dewPoint, 10},
        {v.airPressure, 9},
        {v.pressureTrend, 2},
        {v.visibility, 8},
        {v.waterLevel, 12},
        {v.waterLevelTrend, 2},
        {v.surfaceCurrent, 8},
        {v.surfaceCurrentDirection, 9},
        {v.current2, 8},
        {v.current2Direction, 9},
        {v.current2Level, 5},
        {v.current3, 8},
        {v.current3Direction, 9},
        {v.current3Level, 5},
        {v.waveHeight, 8},
        {v.wavePeriod, 6},
        {v.waveDirection, 9},
        {v.swellHeight, 8},
        {v.swellPeriod, 6},
        {v.swellDirection, 9},
        {v.seaState, 4},
        {v.waterTemperature, 10},
        {v.precipitation, 3},
        {v.salinity, 9},
        {v.ice, 2},
    };
    // Signed passes on the low bits of the value, so it serves both kinds of field: a temperature
    // below zero goes out in two's complement, while 360 in 9 bits is unchanged.
    for (const auto& [value, width] : fields)
        b.Signed(value, width);
    b.Add(0, 10); // spare: 360 bits in all
    std::string sentence = WithChecksum("AIVDM,1,1,,A," + b.Armoured() + ",0");
    sentence[0] = '!';
    return sentence;
}

std::string SafetyBroadcastReport(std::uint32_t mmsi, const std::string& text)
{
    Bits b;
    b.Add(14, 6);
    b.Add(0, 2);
    b.Add(mmsi, 30);
    b.Add(0, 2);
    // Longer text is cut at 48 characters. The mask maps 'A' (65) to 1 and leaves a space at 32.
    // Lower case would come out as other characters, 'a' (97) as 33, which reads '!'.
    for (const char c : text.substr(0, 48))
        b.Add(static_cast<unsigned char>(c) & 63, 6);
    b.Add(0, 2); // 40 bits and the characters end two bits short of a whole armoured character
    std::string sentence = WithChecksum("AIVDM,1,1,,A," + b.Armoured() + ",0");
    sentence[0] = '!';
    return sentence;
}

std::string OwnPositionReport(std::uint32_t mmsi, const ShipState& ship)
{
    // The payload is the same as for other vessels; only the VDO formatter marks the report as the
    // own ship's.
    std::string sentence = WithChecksum("AIVDO,1,1,,A," + PositionReportPayload(mmsi, ship) + ",0");
    sentence[0] = '!';
    return sentence;
}

} // namespace shipsim
