// Answer pairs of the routing service written for tests: a response document built from waypoint specs and
// the request document it belongs to, saved as the service saves them (UTF-16 with its mark).
#pragma once

#include "weatherdl/WeatherDLFiles.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace routingtest {

struct AnswerPoint {
    double lat = 0, lon = 0;
    std::string time = "2026-03-05T12:00:00";
    std::optional<double> wind, windDir, waves; // LegWeather values; none of them: no LegWeather
    std::optional<double> speed;                // LegPerformance Speed; none: no LegPerformance
    std::string extra;                          // further children, written as they stand
};

inline std::string Num(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

inline std::string Tag(const std::string& tag, const std::string& value)
{
    return "<" + tag + ">" + value + "</" + tag + ">";
}

// A LegWeather of the values given; the service writes every quantity, those it has none of empty.
inline std::string WeatherXml(const std::string& given)
{
    static const char* const tags[] = {
        "AirPressure", "OceanCurrentDir", "OceanCurrentSpeed", "Precipitation",       "SeaSurfaceTemperature",
        "SwellDir",    "SwellHeight",     "SwellMeanPeriod",   "TotalSignWaveHeight", "WindDir",
        "WindSpeed",   "WindWaveDir",     "WindWaveHeight",    "WindWaveMeanPeriod"};
    std::string s = "<LegWeather>" + given;
    for (const char* tag : tags)
        if (given.find(std::string("<") + tag + ">") == std::string::npos)
            s += std::string("<") + tag + "/>";
    return s + "</LegWeather>";
}

// Every element a performance waypoint must have is written, with a neutral value unless extra holds it.
inline std::string PointXml(const AnswerPoint& p)
{
    std::string s = "<PerformanceWaypoint>" + Tag("Lat", Num(p.lat)) + Tag("Lon", Num(p.lon));
    const struct {
        const char* tag;
        const char* value;
    } required[] = {{"LegCourse", "0"},
                    {"LegDistance", "0"},
                    {"LegDurationHours", "0"},
                    {"LegIsSpeedOptimizable", "false"},
                    {"LegIsTrackOptimizable", "false"},
                    {"LegSpeedSetting", "0"},
                    {"LegType", "RL"},
                    {"WaypointType", "User"}};
    for (const auto& r : required)
        if (p.extra.find(std::string("<") + r.tag + ">") == std::string::npos)
            s += Tag(r.tag, r.value);
    if (p.speed)
        s += "<LegPerformance><DORate>0</DORate><EnergyConsumption>0</EnergyConsumption><FORate>1.5</FORate>"
             "<GasRate>0</GasRate><NBogRate>0</NBogRate><PropellerRPM>80</PropellerRPM>" +
             Tag("Speed", Num(*p.speed)) + "</LegPerformance>";
    if (p.wind || p.windDir || p.waves) {
        std::string given;
        if (p.waves)
            given += Tag("TotalSignWaveHeight", Num(*p.waves));
        if (p.windDir)
            given += Tag("WindDir", Num(*p.windDir));
        if (p.wind)
            given += Tag("WindSpeed", Num(*p.wind));
        s += WeatherXml(given);
    }
    s += p.extra + Tag("Time", p.time);
    return s + "</PerformanceWaypoint>";
}

struct Answer {
    std::string requestId = "4f1c2a10-0000-4000-8000-000000000001";
    std::string requestType = "EvaluateRoute";
    std::string status = "CompletedWithSuccess";
    std::optional<std::string> errorMessage;
    std::optional<std::string> routeId = std::string("Bergen - Aberdeen");
    bool evaluatedRoute = true;
    std::vector<AnswerPoint> points;
};

inline std::string ResponseXml(const Answer& a)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Response>" + Tag("responseID", "r1") +
                    Tag("requestID", a.requestId) + Tag("requestType", a.requestType) +
                    Tag("status", a.status) + Tag("ticketID", "t1");
    if (a.errorMessage)
        s += Tag("errorMessage", *a.errorMessage);
    if (a.evaluatedRoute) {
        s += "<evaluatedRoute>";
        if (a.routeId)
            s += Tag("RouteId", *a.routeId);
        s += "<Waypoints>";
        for (const AnswerPoint& p : a.points)
            s += PointXml(p);
        s += "</Waypoints></evaluatedRoute>";
    }
    return s + "</Response>";
}

// A request document; optimizer holds the optSettings children, routeSpeed the RouteSpeedSetting text.
inline std::string RequestXml(const std::string& routeSpeed = "12.0", const std::string& optimizer = {})
{
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Request>" +
                    Tag("requestID", "4f1c2a10-0000-4000-8000-000000000001") +
                    Tag("requestType", "EvaluateRoute") + "<route>" + Tag("ETD", "2026-03-05T12:00:00") +
                    Tag("RouteId", "Bergen - Aberdeen");
    if (!routeSpeed.empty())
        s += Tag("RouteSpeedSetting", routeSpeed);
    s += "</route>";
    if (!optimizer.empty())
        s += "<optSettings>" + optimizer + "</optSettings>";
    return s + "</Request>";
}

// Writes folder/name.rsp and, unless request is empty, folder/name.prc; returns the .rsp path.
inline QString WritePair(const QString& folder, const QString& name, const std::string& response,
                         const std::string& request)
{
    const QString rsp = folder + QLatin1Char('/') + name + QStringLiteral(".rsp");
    SaveTextFileUtf16(rsp, response);
    if (!request.empty())
        SaveTextFileUtf16(folder + QLatin1Char('/') + name + QStringLiteral(".prc"), request);
    return rsp;
}

} // namespace routingtest
