// Evaluation of the alarm expression over the forecast: "class,metric,sign,limit" terms joined by "&"
// into sets, sets joined by "|"; limits in the native units of the forecast values.
#pragma once

#include "weather/WeatherGrid.h"

#include <cstdint>
#include <string>
#include <vector>

struct AlarmTermExpr {
    std::int32_t type = 0, metric = 0;
    std::string sign;
    double limit = 0.0;
};
using AlarmSetExpr = std::vector<AlarmTermExpr>;

// False for a text that is not an expression (nothing is kept then). The empty text is no set.
bool ParseAlarmExpression(const std::string& text, std::vector<AlarmSetExpr>& sets);

// Index of the first set that the forecast meets at the place (degrees) and moment (day-count date), or -1.
// A term holds only where its parameter has a value for that moment: a forecast counts from three hours
// before its first field to three hours after its last one.
int AlarmSetMetAt(const std::vector<AlarmSetExpr>& sets, const std::vector<WeatherGrid>& grids, double latDeg,
                  double lonDeg, double time);

// The weather alarm state at a place and moment: unknown where the forecast has no value to judge by,
// clear, met; cyclone is the state of a cyclone's track.
enum : std::int32_t { kAlarmStateUnknown = 0, kAlarmStateClear = 1, kAlarmStateMet = 2, kAlarmStateCyclone = 3 };
std::int32_t AlarmStateAt(const std::vector<AlarmSetExpr>& sets, const std::vector<WeatherGrid>& grids, double latDeg,
                          double lonDeg, double time);

// A place and moment the ship will be at.
struct WeatherWatchPoint {
    double lat = 0.0, lon = 0.0, time = 0.0;
};

// Points along a track from the ship through the given waypoints (degrees), sailed at speedKn from now:
// the ship's place, then every leg cut into pieces of at most stepNm.
std::vector<WeatherWatchPoint> TrackWatchPoints(double shipLat, double shipLon, const std::vector<std::pair<double, double>>& waypoints,
                                                double now, double speedKn, double stepNm = 30.0);
