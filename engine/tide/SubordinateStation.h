// Subordinate stations: a station the harmonics set describes by offsets from a reference station (time
// of high and low water later or earlier, heights multiplied and raised). The offsets are turned into
// harmonic constants of the station's own, so that one predictor serves both kinds: the mean of the high
// and low water time offsets shifts every constituent's phase, the mean multiplier scales the amplitudes
// and the datum, the mean level offset raises the datum.
#pragma once

#include "engine/tide/TideStationFile.h"

#include <map>
#include <string>

namespace ce::tide {

struct StationOffsets {
    double highTimeHours = 0.0; // later (+) or earlier (-) than the reference station
    double lowTimeHours = 0.0;
    double highLevelAdd = 0.0; // metres (knots for streams), added after the multiplier
    double lowLevelAdd = 0.0;
    double highMultiply = 1.0;
    double lowMultiply = 1.0;
};

// The station at `reference`'s constituents with the offsets applied; `speeds` gives each constituent's
// speed in degrees per hour by name (a constituent without a speed keeps its phase). Name, place, zone and
// stream directions are the caller's to set.
TideStation OffsetStation(const TideStation& reference, const StationOffsets& offsets,
                          const std::map<std::string, double>& speeds);

// Hours of a time offset written as hours * 100 plus minutes (-130 is one and a half hours earlier).
double OffsetHours(int hhmm);

} // namespace ce::tide
