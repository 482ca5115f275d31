// Storing what the operator enters on the chart with the symbol and line tools: symbols, the points of
// lines and areas, two-point shapes, and the changes the tools make to stored objects.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "userdb/UserObjectRecords.h"

#include <cstdint>

// Adds the object record; while its first position is taken (a duplicate key) it moves one unit east.
// The store's status.
std::int16_t AddObjectMovingEast(UserObjectRecord& record);

// A symbol of `symbol` in colour group `group` at a position, named "MOB" for the man-overboard mark
// (symbol 50, group 1); the stored record, id 0 when it was refused.
UserObjectRecord AddUserSymbol(const GeoPoint& at, int symbol, int group, std::uint32_t now);
// Moves a stored symbol to a position with a new symbol and colour; false when it is not stored.
bool MoveUserSymbol(std::int32_t id, const GeoPoint& at, int symbol, int colour);

// The first point of a new line, or of an area (hatched, +10 on the type, its points marked); the new
// object's record, id 0 when refused.
UserObjectRecord StartUserLine(const GeoPoint& at, int colour, bool area, std::uint32_t now);
// Point `number` of a line being drawn; false when it was not stored.
bool AddUserLinePoint(std::int32_t id, int number, const GeoPoint& at, bool area, std::uint32_t now);
// The end of a drawing of `entered` points: a single point is no line and goes; an area is closed with a
// point on its first. The number of points now stored.
int FinishUserLineDrawing(std::int32_t id, int entered, bool area);
// After editing a line or area: the chosen colour (+10 for an area), the stamp now. False when not stored.
bool RecolourUserLine(std::int32_t id, int colour, std::uint32_t now);

// A two-point shape of line type 2 to 6 (circle, rectangle, position line, two currents) from start to end
// with the bearing between them in tenths of a degree; the stored record, id 0 when refused.
UserObjectRecord StoreUserShape(int lineType, int colour, const GeoPoint& start, const GeoPoint& end,
                                std::uint32_t now);

// Gives the object with this id the type; false when it is not stored.
bool SetUserObjectType(std::int32_t id, int type);

// The display filter shows what is about to be drawn: a new object of this colour (1 to 6) is let
// through, its class switched on. True when the filter changed.
bool ShowNewObjectInFilter(int colour, bool symbol);
// New objects are stamped now: a "shown after" date in the future that would hide them moves to now.
void ShowObjectsStampedNow(std::uint32_t now);
