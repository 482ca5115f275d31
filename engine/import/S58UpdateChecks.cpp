// S-58 checks 1008 and 1010 of an update against its base cell.
#include "engine/import/S58UpdateChecks.h"

namespace ce {

namespace {

constexpr std::int32_t kInsert = 1, kDelete = 2, kModify = 3;

} // namespace

S58UpdateChecks::S58UpdateChecks(const S57FileSummary& base) : agency_(base.agency)
{
    for (const S57FeatureRecordId& f : base.features)
        if (f.hasObjectId)
            objects_[f.recordId] = {f.agency, f.featureNumber, f.subdivision};
}

std::vector<std::string> S58UpdateChecks::Check(const S57FileSummary& update)
{
    std::vector<std::string> failures;
    if (update.agency != agency_)
        failures.push_back("[S58-1008] Producing agency of the update (" + std::to_string(update.agency) +
                           ") differs from that of the base cell (" + std::to_string(agency_) + ")");
    for (const S57FeatureRecordId& f : update.features) {
        if (f.instruction != kDelete && f.instruction != kModify)
            continue;
        const auto it = objects_.find(f.recordId);
        // A record the cell does not hold is the reader's to refuse.
        if (it == objects_.end() || !f.hasObjectId)
            continue;
        const ObjectId& held = it->second;
        if (held.agency != f.agency || held.featureNumber != f.featureNumber ||
            held.subdivision != f.subdivision)
            failures.push_back("[S58-1010] Feature object identifier of record " +
                               std::to_string(f.recordId) + " differs from that of the object it updates");
    }
    if (!failures.empty())
        return failures;
    for (const S57FeatureRecordId& f : update.features) {
        if (f.instruction == kInsert && f.hasObjectId)
            objects_[f.recordId] = {f.agency, f.featureNumber, f.subdivision};
        else if (f.instruction == kDelete)
            objects_.erase(f.recordId);
    }
    return failures;
}

} // namespace ce
