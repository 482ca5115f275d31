// One vessel 1.5 NM east of the own ship, steering south at 10 kn, as its AIS unit and the radar (tracked
// target 5) report it: the same ship seen twice.
#pragma once

#include "devtools/shipsim/RadarSentences.h"
#include "devtools/shipsim/ShipSentences.h"

struct VesselEastScene {
    shipsim::ShipState vessel;
    shipsim::RadarTarget radar;
};

inline VesselEastScene VesselEastOf(const shipsim::ShipState& own)
{
    VesselEastScene s;
    shipsim::ShipState from = own;
    from.courseDeg = 90.0;
    from.speedKn = 1.5;
    s.vessel = shipsim::Advance(from, 3600.0);
    s.vessel.courseDeg = s.vessel.headingDeg = 180.0;
    s.vessel.speedKn = 10.0;
    s.radar.number = 5;
    s.radar.rangeNm = 1.5;
    s.radar.bearingDeg = 90.0;
    s.radar.courseDeg = 180.0;
    s.radar.speedKn = 10.0;
    s.radar.headingTenths = 1800;
    return s;
}
