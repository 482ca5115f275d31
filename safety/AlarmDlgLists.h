// The rows of the anti-grounding alerts window built from its result lists: the shown list of a route check
// (filtered, limited, completed by a message row, sorted by leg), the waypoint danger flags it sets, the
// shown list of the look-ahead, the row texts, and whether a result comes from an outdated cell.
#pragma once

#include "chartengine/DangerObject.h"

#include <functional>
#include <string>
#include <vector>

struct R_typ;

// More route results than this are not listed.
constexpr std::size_t kMaxListedRouteResults = 5000;

// Waypoint danger flag bits.
enum : std::uint8_t {
    kWpContourLeg = 1,
    kWpContourTurn = 2,
    kWpFailedLeg = 4,
    kWpFailedTurn = 8,
    kWpDangerLeg = 16,
    kWpDangerTurn = 32,
};

// Whether the route's listing is over the limit (results of both lists together).
bool TooManyRouteResults(const std::vector<TDangerObject>& contour,
                         const std::vector<TDangerObject>& dangers);

// The shown list of a route: flags the route's waypoints for every result on one of its legs and lists the
// results `pass` lets through (all when it is empty), or the one message row when over the limit or
// without results; sorted by leg and numbered. `forward`: the route is loaded in its stored order.
std::vector<TDangerObject> RouteShownList(R_typ& route, const std::vector<TDangerObject>& contour,
                                          const std::vector<TDangerObject>& dangers, bool forward,
                                          const std::function<bool(const TDangerObject&)>& pass, double now);

// The shown list of the look-ahead: contour results, then dangers, in their order, numbered.
std::vector<TDangerObject> LookAheadShownList(const std::vector<TDangerObject>& contour,
                                              const std::vector<TDangerObject>& dangers);

// Column 0 of a result row: leg prefix and class name, or the message of a message row.
std::string AlarmRowText(const TDangerObject& r);

// Whether a result row is a check message (failure or "route clear").
bool IsCheckMessage(const TDangerObject& r);

// Whether one of the lists holds a result from a cell that is not up to date: a result marked so, or an
// S-57 result whose (database, cell) `outdated` names. S-63 results do not count.
bool HasOutdatedResults(const std::vector<const std::vector<TDangerObject>*>& lists,
                        const std::function<bool(const std::string&, const std::string&)>& outdated);
