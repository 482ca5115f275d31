// Answer and request documents of the routing service as the tests need them: a few legs with their
// times, performance and weather, written as the service writes them.
#pragma once

#include "xmlbinding/SWRoutingAcceptor.h"
#include "xmlbinding/XmlBindingRuntime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace routing_test {

// One waypoint together with the data of the leg that starts there. A missing map and an empty one
// differ: without a map the whole block is left out, while an empty map writes the block with
// zeros for performance and empty elements for weather.
struct Leg {
    double lat = 0, lon = 0;
    std::string time; // YYYY-MM-DDThh:mm:ss
    // Speed, PropellerRPM, DORate, FORate, GasRate, NBogRate, EnergyConsumption; none without performance.
    std::optional<std::map<std::string, double>> performance;
    // Weather elements by name; every other one is written empty (not present). None without weather.
    std::optional<std::map<std::string, double>> weather;
    std::string legType = "RL";
    // Zero writes no stoppage element at all.
    double stoppageHours = 0;
};

// Seventeen significant digits bring a double back unchanged from the text, so tests can compare
// parsed values exactly. The longest result, with sign and exponent, is far below 64 characters.
inline std::string Number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// An empty value gives a self-closed element. The value is inserted as it stands, so a text with
// markup characters must be escaped by the caller.
inline std::string Element(const std::string& tag, const std::string& value)
{
    return value.empty() ? "<" + tag + "/>" : "<" + tag + ">" + value + "</" + tag + ">";
}

// Writes the leg's course, distance and duration as zero, so results that need them must be worked
// out from the positions and times.
inline std::string Waypoint(const Leg& leg)
{
    std::string text = "<PerformanceWaypoint>" + Element("Lat", Number(leg.lat)) + Element("Lon", Number(leg.lon)) +
                       Element("LegType", leg.legType) + Element("Time", leg.time) +
                       "<WaypointType>User</WaypointType><LegCourse>0</LegCourse><LegDistance>0</LegDistance>"
                       "<LegDurationHours>0</LegDurationHours><LegIsSpeedOptimizable>false</LegIsSpeedOptimizable>"
                       "<LegIsTrackOptimizable>false</LegIsTrackOptimizable><LegSpeedSetting>0</LegSpeedSetting>";
    if (leg.stoppageHours > 0)
        text += Element("StoppageDuration", Number(leg.stoppageHours));
    if (leg.performance) {
        text += "<LegPerformance>";
        // Walking a fixed list keeps the order of elements independent of the map. A key that is
        // not in the list is dropped without notice, so a misspelt name in a test shows up as 0.
        for (const char* tag : {"DORate", "EnergyConsumption", "FORate", "GasRate", "NBogRate", "PropellerRPM", "Speed"}) {
            const auto it = leg.performance->find(tag);
            text += Element(tag, Number(it == leg.performance->end() ? 0.0 : it->second));
        }
        text += "</LegPerformance>";
    }
    if (leg.weather) {
        text += "<LegWeather>";
        for (const char* tag : {"AirPressure", "OceanCurrentDir", "OceanCurrentSpeed", "Precipitation",
                                "SeaSurfaceTemperature", "SwellDir", "SwellHeight", "SwellMeanPeriod",
                                "TotalSignWaveHeight", "WindDir", "WindSpeed", "WindWaveDir", "WindWaveHeight",
                                "WindWaveMeanPeriod"}) {
            const auto it = leg.weather->find(tag);
            // Unlike performance, a missing weather value becomes an empty element and not 0,
            // which lets a reader tell "no value" from a calm of 0.
            text += Element(tag, it == leg.weather->end() ? std::string() : Number(it->second));
        }
        text += "</LegWeather>";
    }
    return text + "</PerformanceWaypoint>";
}

// requestType: "EvaluateRoute", "OptimizeRoute", ...; totals: ready elements of the evaluated route.
inline std::string AnswerDocument(const std::string& requestId, const std::string& requestType,
                                  const std::optional<std::string>& routeId, const std::vector<Leg>& legs,
                                  const std::string& totals = {})
{
    std::string route = "<evaluatedRoute>";
    // No name leaves the element out, while an empty name still writes an empty element.
    if (routeId)
        route += Element("RouteId", *routeId);
    route += "<Waypoints>";
    for (const Leg& leg : legs)
        route += Waypoint(leg);
    // The totals are pasted in unchecked after the waypoints, so they must be complete elements,
    // such as an AverageSpeed.
    route += "</Waypoints>" + totals + "</evaluatedRoute>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Response><responseID>R-" + requestId + "</responseID><requestID>" +
           requestId + "</requestID><requestType>" + requestType +
           "</requestType><status>CompletedWithSuccess</status><ticketID>T-" + requestId + "</ticketID>" + route +
           "</Response>";
}

// A request with a loading condition and, when priority is given, optimizer settings: the elements
// before Priority and after it in the document's alphabetical order.
inline std::string RequestDocument(const std::string& requestId, const std::string& requestType,
                                   const std::string& priority = {}, const std::string& optimizerExtra = {},
                                   const std::string& afterPriority = {})
{
    // The loading condition is the same for every request; the summary test reads its 9.29 back as
    // the draught. The departure is fixed too and matches the first waypoint of the tests' legs.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Request><requestID>" + requestId +
                       "</requestID><requestType>" + requestType +
                       "</requestType><route><ETD>2026-03-01T00:00:00</ETD><RouteSpeedSetting>12</RouteSpeedSetting>"
                       "<Waypoints/></route><basicLoadingCondition><Displacement>40594</Displacement><Lcg>-5.91</Lcg>"
                       "<MeanDraught>9.29</MeanDraught><TPI>58.4</TPI><Trim>0</Trim></basicLoadingCondition>";
    // Priority switches the whole settings block on: with an empty priority, the texts meant to go
    // before and after it are dropped as well.
    if (!priority.empty())
        text += "<optSettings>" + optimizerExtra + Element("Priority", priority) + afterPriority + "</optSettings>";
    return text + "</Request>";
}

// Gives the caller ownership of the parsed tree. When parsing fails, the parser's error text is
// recorded as a test failure and null is returned, so callers must check the pointer before using
// it.
inline std::unique_ptr<SWRouting::Response> ParseAnswer(const std::string& text)
{
    xmlBStringContext c;
    c.reset();
    // The text is added after the reset, so the context holds this document alone when the parser
    // reads it.
    c.appendText(text.c_str());
    std::unique_ptr<SWRouting::Response> root(SWRouting::SWRoutingAcceptor_::instance().parseResponse(c));
    if (!root)
        ADD_FAILURE() << c.errorText();
    return root;
}

// Works like ParseAnswer but enters the parser at the request root, so an answer document does not
// belong here.
inline std::unique_ptr<SWRouting::Request> ParseRequest(const std::string& text)
{
    xmlBStringContext c;
    c.reset();
    c.appendText(text.c_str());
    std::unique_ptr<SWRouting::Request> root(SWRouting::SWRoutingAcceptor_::instance().parseRequest(c));
    if (!root)
        ADD_FAILURE() << c.errorText();
    return root;
}

} // namespace routing_test
