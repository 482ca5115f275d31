#include "xmlbinding/RoutingKeywords.h"

#include <array>
#include <span>

namespace SWRouting {

namespace {

std::span<const char* const> table(Keywords k)
{
    static const char* const legType[] = {"RL", "GC", "Transit"};
    static const char* const waypointType[] = {"User", "Opt", "Perf", "Stop"};
    static const char* const calculationStatus[] = {"Idle", "Running", "CompletedWithSuccess",
                                                    "CompletedWithError"};
    static const char* const accuracy[] = {"High", "Normal", "Low"};
    static const char* const spread[] = {"Wide", "Normal", "Narrow"};
    static const char* const priority[] = {"FixedTargetArrivalTime", "ShortestSailingTime",
                                           "LowestFuelConsumption", "LowestTotalCost"};
    static const char* const requestType[] = {"EvaluateRoute", "EvaluateRouteWithDynamics", "OptimizeRoute",
                                              "OptimizeRouteWithDynamics"};
    static const char* const boolean[] = {"false", "true"};
    switch (k) {
    case Keywords::LegType:
        return legType;
    case Keywords::WaypointType:
        return waypointType;
    case Keywords::CalculationStatus:
        return calculationStatus;
    case Keywords::OptimizerAccuracy:
        return accuracy;
    case Keywords::OptimizerGeographicSpread:
        return spread;
    case Keywords::OptimizerPriority:
        return priority;
    case Keywords::RequestType:
        return requestType;
    case Keywords::Boolean:
        return boolean;
    }
    return {};
}

} // namespace

int keywordCode(Keywords k, const std::string& text)
{
    const auto names = table(k);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (text == names[i])
            return static_cast<int>(i) + 1;
    return 0;
}

const char* keywordName(Keywords k, int code)
{
    const auto names = table(k);
    return code >= 1 && code <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(code - 1)]
                                                               : "";
}

int readBooleanText(const std::string& text, bool& valid)
{
    static const char* const yes[] = {"1", "true", "TRUE", "True", "y",  "ye", "yes",
                                      "Y", "YE",   "YES",  "on",   "ON", "On"};
    static const char* const no[] = {"0", "false", "FALSE", "False", "n",  "no",
                                     "N", "NO",    "off",   "OFF",   "Off"};
    valid = true;
    for (const char* t : yes)
        if (text == t)
            return 1;
    for (const char* t : no)
        if (text == t)
            return 0;
    valid = false;
    return 0;
}

} // namespace SWRouting
