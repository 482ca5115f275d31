// The charts report's input files: config.chd (for whom, which chart database, which options) and
// route.chd (the current route when the report is limited to it). 8-bit texts, CR LF line ends.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TReportChartsData {
    std::string ShipName, MmsiText, Database, EncRoot, ExchangeSetSerial;
    bool OfficialOnly = true;
    bool AllScales = true;
    std::string RouteTitle, RouteFrom, RouteTo;
    double MaxLane = 0.0;
    std::vector<std::pair<std::int32_t, std::int32_t>> RoutePoints; // (longitude, latitude), engine units

    // False only when collecting threw.
    bool Fill(const std::string& database, bool officialOnly, bool allScales);
    // True when EncRoot is empty or names a complete exchange set; else the reason in `message`.
    bool ValidateEncRoot(std::string& message) const;
    bool SaveConfigFile(const QString& path) const;
    // Writes route.chd, or deletes it when there are no route points.
    bool SaveRouteFile(const QString& path) const;
};
