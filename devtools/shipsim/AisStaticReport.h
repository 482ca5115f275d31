// AIS static and voyage data of simulated vessels: message 5 in two "!AIVDM" sentences.
#pragma once

#include <cstdint>
#include <string>

namespace shipsim {

struct VesselIdentity {
    std::uint32_t mmsi = 0;
    std::uint32_t imo = 0;
    std::string callSign;    // at most 7 characters
    std::string name;        // at most 20 characters
    std::string destination; // at most 20 characters
};

// The two sentences of the vessel's message 5, as sequence `sequence` (0-9).
std::string StaticDataReport(const VesselIdentity& vessel, int sequence = 1);

} // namespace shipsim
