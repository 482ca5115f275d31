// What one downloaded weather data set holds, kept in its information file winfo/<name>.winfo.
#pragma once

#include "weatherdl/WeatherSub_Object.h"

#include <QString>

#include <string>
#include <vector>

class WeatherFileInfo {
public:
    WeatherFileInfo() { Clear(); }

    std::string FileName; // full path of the data file or folder
    double SendTime;      // days since 30 December 1899; -1.0 unset
    double StartDate;
    std::string Name; // the product
    std::string Description;
    int Period;
    int TimeStep;
    double North, South, West, East;
    bool Loaded;
    std::vector<WeatherSub_Object> Objects;

    void Clear();
    // Fills a cleared record; parameters are appended to Objects.
    bool LoadFromXml(const std::string& text);
    bool SaveToXml(std::string& text) const;
    bool LoadFromFile(const QString& path);
    bool SaveToFile(const QString& path) const;
};

class Weather_Sub_Object;
// A parameter as an information file and the subscription document hold it.
WeatherSub_Object SubObjectOf(const Weather_Sub_Object& object);

// winfo/<name>.winfo for a data file or folder: name without ".prognosis.grb" or ".cyclones.xml".
QString WeatherInfoFileFor(const QString& dataPath);
