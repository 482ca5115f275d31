// The sentences of the simulated ship: a position, course, speed and heading at a UTC time, written as
// RMC, GGA, VTG and HDT lines with checksums.
#pragma once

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

// "$<body>*hh\r\n".
std::string WithChecksum(const std::string& body);

// The four sentences for the state at time t (UTC), one after another.
std::string Sentences(const ShipState& ship, std::time_t t);

// The state after `seconds` along the course at the speed (plane sailing, fine for short steps).
ShipState Advance(const ShipState& ship, double seconds);

} // namespace shipsim
