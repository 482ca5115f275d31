// AIS position reports of simulated vessels: message 1 in one "!AIVDM" sentence.
#pragma once

#include "devtools/shipsim/ShipSentences.h"

#include <cstdint>
#include <string>

namespace shipsim {

// The armoured six-bit payload of a class A position report (message 1, under way, no rate of turn) of
// the vessel with `mmsi` in the state `ship`.
std::string PositionReportPayload(std::uint32_t mmsi, const ShipState& ship);

// "!AIVDM,1,1,,A,<payload>,0*hh\r\n" for that report.
std::string PositionReport(std::uint32_t mmsi, const ShipState& ship);

} // namespace shipsim
