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

// Values of a weather station's report (message 8, format 31) as sent, unscaled; the defaults are the
// format's "not available".
struct MetHydroValues {
    int day = 14, hour = 8, minute = 30;
    int wind = 127, gust = 127, windDirection = 360, gustDirection = 360;
    int airTemperature = 1024, humidity = 101, dewPoint = 501, airPressure = 511, pressureTrend = 3;
    int visibility = 127, waterLevel = 4001, waterLevelTrend = 3;
    int surfaceCurrent = 255, surfaceCurrentDirection = 360;
    int current2 = 255, current2Direction = 360, current2Level = 31;
    int current3 = 255, current3Direction = 360, current3Level = 31;
    int waveHeight = 255, wavePeriod = 63, waveDirection = 360;
    int swellHeight = 255, swellPeriod = 63, swellDirection = 360;
    int seaState = 13, waterTemperature = 501, precipitation = 7, salinity = 510, ice = 3;
};

// "!AIVDM,1,1,,A,<payload>,0*hh\r\n": the report of the station `mmsi` at lon/lat.
std::string MetHydroReport(std::uint32_t mmsi, double lon, double lat, const MetHydroValues& v);

// "!AIVDM": a safety-related broadcast (message 14) of `mmsi` with `text` (upper case, at most 48 characters).
std::string SafetyBroadcastReport(std::uint32_t mmsi, const std::string& text);
// "!AIVDO": the own ship's position report, as the own AIS unit echoes it.
std::string OwnPositionReport(std::uint32_t mmsi, const ShipState& ship);

} // namespace shipsim
