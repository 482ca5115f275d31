// The rows the target window's weather grid shows of a station's stored report: a label and its value for
// each value the station reported, in a fixed order. Pure: the window only places them.
#pragma once

#include "targets/AisMessage.h"

#include <QString>

#include <utility>
#include <vector>

using StationWeatherRow = std::pair<QString, QString>;

// Row 0 is the date and time of the report; the others only for values that are available.
std::vector<StationWeatherRow> StationWeatherRows(const MetHydroData& d);

// True when the report is seven hours old or more at the given UTC day and hour.
bool StationReportIsOld(const MetHydroData& d, int utcDay, int utcHour);

// Every row label in the grid's order, for the language tables: label i is text "w<i + 1>" of the window.
const std::vector<const char*>& StationWeatherRowLabels();
