// Reading the report generators' input files back: route.rpd, config.chd and route.chd. Bad or short
// input gives empty fields, never a failure.
#pragma once

#include "voyage/ReportRouteData.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QString>

// The first line of a text file without its line end; false when the file cannot be read or is empty.
bool ReadFirstLine(const QString& path, std::string& line);

TReportRouteData ParseRouteReportFile(const QByteArray& bytes);

struct ChartsReportConfig {
    std::string shipName, mmsiText, database, encRoot, serial;
    bool officialOnly = true;
    bool allScales = true;
};
ChartsReportConfig ParseChartsConfigFile(const QByteArray& bytes);

struct ChartsReportRoute {
    std::string title, from, to;
    double maxLane = 0.0;                                       // NM, 0 to 100
    std::vector<std::pair<std::int32_t, std::int32_t>> points; // (longitude, latitude), engine units
};
ChartsReportRoute ParseChartsRouteFile(const QByteArray& bytes);
