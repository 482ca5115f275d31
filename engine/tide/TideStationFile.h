// Tide and tidal-stream stations of a harmonic constants file (the TCD format of the public harmonics
// sets), read through libtcd. Reference stations carry their own constants; subordinate stations, given as
// offsets from a reference station, get constants made from their reference's (SubordinateStation.h).
#pragma once

#include "engine/tide/HarmonicPredictor.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace ce::tide {

struct TideStation {
    std::string name;
    double latitude = 0.0;
    double longitude = 0.0;
    bool stream = false;          // a tidal-stream station: levels are speeds in knots
    std::string timeZone;         // IANA name, e.g. "America/Anchorage"
    double datumOffset = 0.0;     // metres (knots for streams)
    double floodDirection = -1.0; // degrees true, -1 when unknown (streams)
    double ebbDirection = -1.0;
    std::vector<HarmonicConstant> constants; // metres (knots), Greenwich phases
    std::string reference;                   // a subordinate station's reference station; empty for one
};

// The default file of the installed harmonics set, or empty when none is installed.
QString DefaultStationFile();

// All reference stations of the file, then its subordinate stations; null with *error set when it cannot be
// read. Read once per file and shared: the installed set holds thousands of stations and every import of
// cells walks them.
std::shared_ptr<const std::vector<TideStation>> ReadStationFile(const QString& file,
                                                                std::string* error = nullptr);

} // namespace ce::tide
