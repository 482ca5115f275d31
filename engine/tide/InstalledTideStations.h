// The tide stations of the installed harmonics set as chart objects of no database. The chart manager
// offers them as its tide ports when no open database carries a tide layer, so that tides are found
// wherever the charts came from.
#pragma once

#include "engine/IGeoObject.h"

#include <vector>

namespace ce::tide {

struct InstalledTidePort {
    GUID id{};
    GeoPoint position; // engine units
};

// True when a harmonics set is installed (the file is not read).
bool InstalledSetPresent();

// The tide stations of the installed set (no tidal-stream stations), read once; empty without a set or
// when it cannot be read.
const std::vector<InstalledTidePort>& InstalledTidePorts();

// The station object of one of those ports (class, name, time zone and harmonic constants as a tide
// layer's station carries them); null for any other id.
RefPtr<IGeoObject> InstalledTideStation(const GUID& id);

} // namespace ce::tide
