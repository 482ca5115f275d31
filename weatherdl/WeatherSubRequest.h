// The pending subscription request: the state, progress and error text the data centre reports for it.
#pragma once

#include <QString>

#include <string>

struct WeatherSubRequest {
    int State = -1;
    int Percentage = -1;
    std::string Error;
    double SendTime = -1.0, StartDate = -1.0, ScheduledTime = -1.0;
    std::string id;
    bool Loaded = false;

    // The form of the chart kit: the newer one may give the record an id and a send time.
    bool SaveToXml(std::string& text);
    bool LoadFromXml(const std::string& text);
    bool LoadFromFile(const QString& path);
    bool SaveToFile(const QString& path);
};
