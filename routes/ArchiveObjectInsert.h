// Storing one object read from a backup archive under the duplicate rules of an import.
#pragma once

#include "userdb/UserObjectRecords.h"

// Id allocation classes: keep the archive's id, a route id, from 20000, from 100000 in random steps.
constexpr int kKeepArchiveId = 0;
constexpr int kAllocRoute = 2;
constexpr int kAllocIndexLine = 5;
constexpr int kAllocRandom = 9;

// Adds the record unless an object of its kind lies at its position with the same time, or a newer one
// the operator keeps ("Replace ?" answered No); an older one is deleted first. A class above 0 gives the
// record a new id; a route kept or given a route id is marked for the partner station while routes are
// replicated. True when the store took it; the record then holds the id it is stored under.
bool InsertArchiveObject(UserObjectRecord& record, int allocationClass);
