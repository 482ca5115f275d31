// The S-58 checks of an update against the cell it updates that the reader itself cannot make: the update
// must come from the base cell's producing agency, every record it changes must be one the cell holds and
// must name the object that the cell holds under that record, its attribute labels must be catalogued (and an
// attribute it deletes one the object holds), and
// its pointer and coordinate counts must add up.
#pragma once

#include "engine/import/S57FileScan.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ce {

// The records of a cell, as the updates applied so far have left them.
class S58UpdateChecks {
public:
    explicit S58UpdateChecks(const S57FileSummary& base);
    // Empty when the update may be applied (the records then follow it), else the S-58 text of every check
    // it fails, one per failure (the records stay as they were).
    std::vector<std::string> Check(const S57FileSummary& update);

private:
    struct Feature {
        bool hasObjectId = false;
        std::uint16_t agency = 0;
        std::uint32_t featureNumber = 0;
        std::uint16_t subdivision = 0;
        std::int32_t objectPointers = 0;
        std::int32_t spatialPointers = 0;
        std::set<std::uint16_t> attributes;
    };
    struct Vector {
        std::int32_t pointers = 0;
        std::int32_t coordinates = 0;
    };
    using Features = std::map<std::uint32_t, Feature>;
    using Vectors = std::map<std::pair<std::int32_t, std::uint32_t>, Vector>;

    std::int32_t agency_ = 0;
    Features features_;
    Vectors vectors_;
};

} // namespace ce
