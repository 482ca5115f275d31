// AIS static and voyage data of simulated vessels.
#include "devtools/shipsim/AisStaticReport.h"

#include "devtools/shipsim/ShipSentences.h"
#include "devtools/shipsim/SixBits.h"

namespace shipsim {

namespace {

// Six-bit text, padded with '@'.
void Text(Bits& b, const std::string& text, int characters)
{
    for (int i = 0; i < characters; ++i) {
        const char c = i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : '@';
        const int v = c >= 64 ? c - 64 : c;
        b.Add(static_cast<std::uint64_t>(v & 0x3F), 6);
    }
}

std::string Sentence(int count, int number, int sequence, const std::string& payload, int fill)
{
    std::string s = WithChecksum("AIVDM," + std::to_string(count) + "," + std::to_string(number) + "," +
                                 std::to_string(sequence) + ",A," + payload + "," + std::to_string(fill));
    s[0] = '!';
    return s;
}

} // namespace

std::string StaticDataReport(const VesselIdentity& vessel, int sequence)
{
    Bits b;
    b.Add(5, 6);
    b.Add(0, 2);
    b.Add(vessel.mmsi, 30);
    b.Add(0, 2); // AIS version
    b.Add(vessel.imo, 30);
    Text(b, vessel.callSign, 7);
    Text(b, vessel.name, 20);
    b.Add(70, 8); // cargo ship
    b.Add(120, 9);
    b.Add(30, 9);
    b.Add(10, 6);
    b.Add(12, 6);
    b.Add(1, 4); // GPS
    b.Add(6, 4); // ETA month, day, hour, minute
    b.Add(15, 5);
    b.Add(14, 5);
    b.Add(30, 6);
    b.Add(95, 8); // draught 9.5 m
    Text(b, vessel.destination, 20);
    b.Add(0, 1);
    b.Add(0, 1);
    const std::string payload = b.Armoured(); // 424 bits: 71 characters, 2 fill bits
    return Sentence(2, 1, sequence, payload.substr(0, 60), 0) + Sentence(2, 2, sequence, payload.substr(60), 2);
}

} // namespace shipsim
