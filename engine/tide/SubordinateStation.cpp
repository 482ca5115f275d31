/*
 * Derives a station's constants from a reference station by averaging the high and low water
 * offsets and applying them to the datum, amplitudes and phases.
 */
#include "engine/tide/SubordinateStation.h"

#include <cmath>
#include <cstdlib>

namespace ce::tide {

double OffsetHours(int hhmm)
{
    // The sign is set aside so that hours and minutes split alike both ways: -45 gives 0 hours and
    // 45 / 60, so -0.75.
    const int sign = hhmm < 0 ? -1 : 1;
    const int magnitude = std::abs(hhmm);
    return sign * ((magnitude / 100) + (magnitude % 100) / 60.0);
}

TideStation OffsetStation(const TideStation& reference, const StationOffsets& offsets,
                          const std::map<std::string, double>& speeds)
{
    const double shift = (offsets.highTimeHours + offsets.lowTimeHours) / 2.0;
    const double multiply = (offsets.highMultiply + offsets.lowMultiply) / 2.0;
    const double add = (offsets.highLevelAdd + offsets.lowLevelAdd) / 2.0;
    TideStation station = reference;
    // Multiplied first, then raised: 2.0 with 0.5 and 0.3 gives 1.3.
    station.datumOffset = reference.datumOffset * multiply + add;
    // The double fmod brings a negative phase into 0 to 360: 10 - 30 gives -20, then 340.
    for (HarmonicConstant& c : station.constants) {
        c.amplitude *= multiply;
        // The tide here at t is the reference's at t - shift: the phase lag grows by speed * shift.
        if (const auto it = speeds.find(c.name); it != speeds.end())
            c.phase = std::fmod(std::fmod(c.phase + it->second * shift, 360.0) + 360.0, 360.0);
    }
    return station;
}

} // namespace ce::tide
