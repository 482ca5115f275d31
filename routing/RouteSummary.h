// The summary of the two routes' answers side by side: times, consumption and what one route saves
// against the other, distance, duration, averages, loading condition and optimizer settings, the better
// value of a compared pair marked.
#pragma once

#include <QString>

#include <vector>

namespace SWRouting {
class Response;
class Request;
} // namespace SWRouting

// One route of the summary: the slot's answer and the request it belongs to (may be none).
struct RouteSummarySource {
    const SWRouting::Response* response = nullptr;
    const SWRouting::Request* request = nullptr;
    int slot = 1;
};

struct RouteSummary {
    std::vector<QString> titles;
    std::vector<QString> route1;
    std::vector<int> marks; // 0 none, 1 route 1 better, 2 route 2 better, -1 section row
    std::vector<QString> route2; // empty without a second route
};

// The rows for the first route and, when given, the second; activeSlot decides between two optimizer
// priorities. False when there is nothing to show or a figure cannot be worked out.
bool BuildRouteSummary(const RouteSummarySource& first, const RouteSummarySource* second, int activeSlot,
                       RouteSummary& out);

// A date-time number in the locale's long date and short time.
QString SummaryTimeText(double dateTime);
