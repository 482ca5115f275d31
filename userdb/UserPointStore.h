// Single point records of stored objects: read, add or rewrite, renumber notes, stamp the object.
#pragma once

#include "userdb/UserObjectRecords.h"

#include <cstdint>
#include <vector>

// The point (object id, number); false when there is none.
bool ReadUserPoint(std::int32_t id, int number, ObjectPointRecord* out);
// Every point of an object in number order.
std::vector<ObjectPointRecord> ReadUserPoints(std::int32_t id);
// Adds the point, or rewrites the stored point with the same object id and number: true when added.
bool SaveUserPointRecord(const ObjectPointRecord& point);
// Gives point (id, number) the number newNumber, or deletes it for -1; false when there is none.
bool RenumberUserPoint(std::int32_t id, int number, int newNumber);
// Moves the note of (id, number) to newNumber, or deletes it for -1; nothing when there is none.
void SetUserObjectInfoValue(std::int32_t id, int number, int newNumber);
// Gives the object record (kind, id) the time stamp; false when it is not stored.
bool StampUserObject(int kind, std::int32_t id, std::uint32_t time);
