// The alerts of the weather alarm watch: the forecast meets an alarm condition at the own ship, or along
// the monitored route at the time the ship will be there.
#pragma once

constexpr int kWeatherAlarmAtShip = 1060;
constexpr int kWeatherAlarmOnRoute = 1061;
