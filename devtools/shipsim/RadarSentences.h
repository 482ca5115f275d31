// What a radar reports of the targets it tracks: TTD records, TTM and TLB sentences with checksums.
#pragma once

#include <string>

namespace shipsim {

struct RadarTarget {
    int number = 1;
    double rangeNm = 1.0;
    double bearingDeg = 0.0; // true
    double courseDeg = 0.0;
    double speedKn = 0.0;
    int headingTenths = 4095; // 4095: none
    int status = 4;           // TTD status: 0 lost, 1 acquiring, 4 tracking
    int correlation = 0;
};

// "!RATTD,01,01,,<payload>,0*hh\r\n" with one tracked target record.
std::string TrackedTargetData(const RadarTarget& target);
// "$RATTM,..." of the target (true bearing and course, nautical miles and knots).
std::string TrackedTargetMessage(const RadarTarget& target);
// "$RATLB,<number>,<label>*hh\r\n".
std::string TargetLabel(int number, const std::string& label);

} // namespace shipsim
