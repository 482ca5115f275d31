// The tide layer of a chart database: the stations of a harmonic constants set that lie inside the
// database's charts, kept as one dataset of layer 183 whose point objects are tide stations (class 53362)
// and tidal-stream stations (class 53363), each with its name, time zone and harmonic constants.
#pragma once

#include "engine/store/MetricsBlob.h"
#include "engine/tide/TideStationFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ce {

class ChartStore;

constexpr std::int32_t kTideLayerCode = 183;
constexpr const char* kTideLayerCell = "TIDES";

// A station object's attributes: name, time zone and harmonic constants (and a stream's flood direction).
BlobAttributes TideStationAttributes(const tide::TideStation& station);

// Replaces the database's tide layer by the stations inside its chart datasets' bounds (removes it when
// none lies inside). The number of stations written, or -1 with *error set.
int WriteTideLayer(ChartStore& store, const std::vector<tide::TideStation>& stations,
                   std::string* error = nullptr);

// The layer from the installed harmonics set; 0 (nothing changed) when no set is installed.
int WriteTideLayerFromInstalledSet(ChartStore& store, std::string* error = nullptr);

} // namespace ce
