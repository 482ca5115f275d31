// The S-58 checks of an update against the cell it updates that the reader itself cannot make: the update
// must come from the base cell's producing agency, and a record it changes must name the object that the
// cell holds under that record.
#pragma once

#include "engine/import/S57FileScan.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ce {

// The objects of a cell by record identifier, as the updates applied so far have left them.
class S58UpdateChecks {
public:
    explicit S58UpdateChecks(const S57FileSummary& base);
    // Empty when the update may be applied (the objects then follow it), else the S-58 text of every check
    // it fails, one per failure (the objects stay as they were).
    std::vector<std::string> Check(const S57FileSummary& update);

private:
    struct ObjectId {
        std::uint16_t agency = 0;
        std::uint32_t featureNumber = 0;
        std::uint16_t subdivision = 0;
    };
    std::int32_t agency_ = 0;
    std::map<std::uint32_t, ObjectId> objects_;
};

} // namespace ce
