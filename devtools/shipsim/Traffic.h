// Other vessels round the simulated ship, each reporting its position over AIS.
#pragma once

#include "devtools/shipsim/ShipSentences.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shipsim {

struct Vessel {
    std::uint32_t mmsi = 0;
    ShipState state;
};

// Three vessels placed from where the own ship starts: one crossing a mile ahead from the east, one
// coming the other way two cables to starboard, one at anchor to the south-east.
std::vector<Vessel> TrafficAround(const ShipState& own);

// Every vessel `seconds` on.
void AdvanceTraffic(std::vector<Vessel>& vessels, double seconds);

// One position report per vessel, one after another.
std::string TrafficReports(const std::vector<Vessel>& vessels);

} // namespace shipsim
