// Storing one object read from a backup archive under the duplicate rules of an import.
#pragma once

#include "userdb/UserObjectRecords.h"

// Id allocation classes: keep the archive's id, a route id, from 20000, from 100000 in random steps.
constexpr int kKeepArchiveId = 0;
constexpr int kAllocRoute = 2;
constexpr int kAllocIndexLine = 5;
constexpr int kAllocRandom = 9;

// InsertImportedObject for a record read from an archive; the record then holds the id it is stored under.
bool InsertArchiveObject(UserObjectRecord& record, int allocationClass);
