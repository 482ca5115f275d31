// The stored points of a route while it is drawn or edited on the chart: each click is written at once, so
// the database holds the route as the operator sees it.
#pragma once

#include "state/RouteRecords.h"
#include "userdb/UserObjectRecords.h"

#include <climits>
#include <cstdint>
#include <vector>

// Stores waypoint `number` (1-based) of the route at a position (engine units) with its leg type. A route
// without an id first gets a new stored route with that position as its start; its id is returned (0 when
// the database refused).
std::int32_t AddRoutePoint(R_typ& route, int number, const GeoPoint& position, std::uint8_t legType);
// Moves stored waypoint `number` of route `id`; its leg byte is set as well. False when it is not stored.
bool MoveRoutePoint(std::int32_t id, int number, const GeoPoint& position, std::uint8_t legType);
// Sets only the leg byte of stored waypoint `number`; false when it is not stored.
bool SetRoutePointLegType(std::int32_t id, int number, std::uint8_t legType);
// Inserts a stored waypoint with number `index` + 1 (after stored waypoint `index`): the waypoints above it,
// their notes, the index lines of the later legs and the extra points' references move one up; the index
// lines of the split leg go.
void InsertRoutePoint(std::int32_t id, int index, const GeoPoint& position, std::uint8_t legType);
// Removes stored waypoint `number` with its notes: the waypoints above it, their notes, the later index
// lines and extra-point references move one down; the index lines of the two legs that met there and the
// extra points of the waypoint go.
void RemoveRoutePoint(std::int32_t id, int number);
// The stored waypoint numbers of a route in order (extra points left out).
std::vector<int> StoredRoutePointNumbers(std::int32_t id);
// Where a stored waypoint's point type differs from the route in memory, the route's value is stored.
void StoreRoutePointTypes(const R_typ& route);

// The route's object record after an entry: the change time, and after editing the waypoint count with the
// other counter cleared, or after a continued drawing both counters cleared. False when it is not stored.
enum class RouteRecordUpdate { ChangeTime, ContinuedDrawing, Edited };
bool UpdateRouteRecord(std::int32_t id, RouteRecordUpdate what, std::uint32_t now, int count);
// While routes are replicated to the peer station: the stored route is marked replicated (type 27) and the
// replication countdown set to `ticks` ten-second ticks. Nothing otherwise.
void MarkRouteForReplication(std::int32_t id, int ticks);

// Deletes the index lines of route `id` that belong to the legs starting at these waypoints (counted from 0).
void DeleteRouteIndexLines(std::int32_t id, const std::vector<int>& legs);

// Closes gaps in the numbers of a stored route's points (waypoints from 1, extra points from 501); the first
// number that had to be repaired, 0 when none.
int RepairRoutePointNumbers(std::int32_t id);

// Stores a parallel index line of route `id` on leg `leg` (counted from 0) from a to b, with the leg's
// course (whole degrees) and its distance across from the leg (hundredths of NM). False when refused.
bool StoreRouteIndexLine(std::int32_t id, int leg, const GeoPoint& a, const GeoPoint& b, int course,
                         int across);

// Every object record of a kind from an id on, in key order.
std::vector<UserObjectRecord> ObjectsOfKind(int kind, std::int32_t fromId = INT32_MIN);
// The index lines of route `id`: records of kind 10 with the route's id in their time field.
std::vector<UserObjectRecord> StoredIndexLines(std::int32_t id);
