// The sentences of the simulated ship: a position, course, speed and heading at a UTC time, written as
// RMC, GGA, VTG and HDT lines with checksums.
#pragma once

#include "devtools/simpty/SimulatorSentence.h"

#include <ctime>
#include <string>

namespace shipsim {

struct ShipState {
    double lonDeg = 0.0;
    double latDeg = 0.0;
    double courseDeg = 0.0; // over ground
    double speedKn = 0.0;   // over ground
    double headingDeg = 0.0;
};

// What the ship's other instruments measure: depth below the transducer (metres), speed through the water
// (knots) and the wind relative to the bow (degrees, knots).
struct Surroundings {
    double depthM = 23.4;
    double speedThroughWaterKn = 11.5;
    double relativeWindDeg = 45.0;
    double relativeWindKn = 14.0;
};

// "$<body>*hh\r\n".
using simpty::WithChecksum;

// The four sentences for the state at time t (UTC), one after another.
std::string Sentences(const ShipState& ship, std::time_t t);

// DPT, VHW and MWV lines of the surroundings; VHW carries the ship's heading.
std::string SurroundingSentences(const ShipState& ship, const Surroundings& around);

// The state after `seconds` along the course at the speed (plane sailing, fine for short steps).
ShipState Advance(const ShipState& ship, double seconds);

// The state after `seconds` of turning towards the heading `ordered` at most `ratePerSecond` degrees a
// second, the short way round; the course over ground keeps the leeway the heading had.
ShipState TurnTowards(const ShipState& ship, double ordered, double seconds, double ratePerSecond);

} // namespace shipsim
