// How the weather window's file list shows one downloaded data set: its date, its age and its periods.
#pragma once

#include "weatherdl/WeatherFileInfo.h"

#include <QColor>
#include <QString>

enum class WeatherFileAge { Current = 0, Ageing = 1, Expired = 2 };

// The date a file is listed and aged by: its start date, or its send time when the start is not known.
double WeatherFileListDate(const WeatherFileInfo& file);
// Current while half its period has not passed, ageing until the whole period has, then expired.
WeatherFileAge WeatherFileAgeAt(const WeatherFileInfo& file, double now);
// A date in the short date form of the operator's locale.
QString WeatherShortDate(double date);
// "start  to  end   (Resolution: n hours)" from the start date (also when it is not known).
QString WeatherFilePeriodText(const WeatherFileInfo& file);
// Odd grid rows are drawn a little darker, so that neighbouring rows of one age stand apart.
QColor WeatherFileRowBrush(QColor colour, int row);

// What a weather file holds, by its extension: ".grb", ".grb2", ".grib" or ".grib2" a forecast, ".xml"
// cyclones (any case).
enum class WeatherFileKindOf { Forecast, Cyclones, Other };
WeatherFileKindOf WeatherFileKind(const QString& path);
// Newer chart kits load every listed file as a forecast; older ones only ".grb" files.
bool IsForecastToLoad(const QString& path);
