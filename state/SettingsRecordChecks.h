// Checks of the settings record's values as read from its file: a checksum says the bytes are as written,
// not that every field holds a value of its type.
#pragma once

#include "state/SetupParameters.h"

#include <string>
#include <vector>

// Every flag that holds neither 0 nor 1, and every floating-point field that is not a finite number, takes
// the value it has in `defaults`; each repair is logged with the field's name. Returns the names repaired.
std::vector<std::string> RepairRecordValues(TSetupParameters& record, const TSetupParameters& defaults);
