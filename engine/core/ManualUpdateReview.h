// What the operator's manual updates of a period did to the objects of a database, for the update review:
// the objects they added or changed as they stand now, and the versions the changed or deleted objects had
// before.
#pragma once

#include "engine/IGeoDatabase.h"
#include "engine/IGeoObject.h"

#include <optional>
#include <vector>

namespace ce {

struct ManualUpdateReview {
    struct Updated {
        RefPtr<IGeoObject> object; // as the updates left it
        bool superseded = false;   // a later update of the period changed it again
    };
    std::vector<Updated> updated;             // once each, deleted objects left out
    std::vector<RefPtr<IGeoObject>> previous; // each changed or deleted object as it was before the period
};

// The updates dated from `from` up to (not including) `end` (OLE dates; no end: up to now). Empty for a
// database that is not one of this engine's or holds no updates.
ManualUpdateReview ReviewManualUpdates(IGeoDatabase* database, double from, std::optional<double> end);

} // namespace ce
