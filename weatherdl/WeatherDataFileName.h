// Names the data centre gives downloaded weather data files in the weather folder:
// "2008-10-18_12-00-00_North Sea.prognosis.grb" (a forecast) or "....cyclones.xml" (tropical cyclones).
// The base name begins with a time stamp of 20 characters; the rest is the model's name.
#pragma once

#include <QString>

#include <optional>
#include <string>

// The name holds ".prognosis.grb" or ".cyclones.xml" anywhere (exact case).
bool IsWeatherDataFileName(const QString& name);
// The name with every ".prognosis.grb", then every ".cyclones.xml" taken out.
QString WeatherDataBaseName(const QString& name);

struct WeatherDataName {
    QString baseName;
    std::string model;           // from the 21st character on, Windows-1252
    std::optional<double> stamp; // UTC automation date; none when a field is no number or no real date
};
// None for a name that is not a data file or whose base name is shorter than 22 characters.
std::optional<WeatherDataName> ParseWeatherDataName(const QString& name);
