// What the chart manager's databases and libraries tell about themselves: the object classes of the chart
// dictionary (the INT-1 dictionary's rows) and the S-52 library's version text.
#pragma once

#include "platform/com/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class MapManager;

struct TMapAcronym {
    std::int32_t code = 0;
    std::string acronym;     // up to 9 characters
    std::string description; // up to 99 characters
};

// The classes of the first database's dictionary in its order, appended: true when the list is not empty
// afterwards; a failure to read the classes empties it.
bool GetAcronyms(const MapManager* manager, std::vector<TMapAcronym>* list);
// The S-52 library's version text, kept once found: S_OK with a text, S_FALSE with none, E_FAIL without
// libraries, E_POINTER without an output.
HRESULT GetPresLibVersion(const MapManager* manager, std::string* version);
