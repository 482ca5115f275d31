// S-58 checks 29, 32, 33, 1008 and 1010 of an update against its base cell.
#include "engine/import/S58UpdateChecks.h"

#include "engine/import/S57Dictionary.h"

#include <algorithm>
#include <set>

namespace ce {

namespace {

// Replays an update, record by record, on a picture of the cell that holds just pointer and
// coordinate counts, object identifiers and attribute codes. The constructor fills that picture
// from the base cell; Check works on copies of it, compares each change with what is held at that
// moment and collects a text per failure. The copies replace the members only when nothing failed,
// so updates have to be passed in the order they apply, each one judged against the state the
// accepted ones before it left.
constexpr std::int32_t kInsert = 1, kDelete = 2, kModify = 3;
constexpr std::int32_t kFeatureRecord = 100;

bool IsVectorRecord(std::int32_t rcnm)
{
    return rcnm == 110 || rcnm == 120 || rcnm == 130 || rcnm == 140;
}

std::string Name(std::int32_t rcnm, std::uint32_t rcid)
{
    return "RCNM=" + std::to_string(rcnm) + ",RCID=" + std::to_string(rcid);
}

std::string Check29(const char* fields, const std::string& record)
{
    return std::string("[S58-29] Invalid number of records/pointers in the following ") + fields + " (" +
           record + ")";
}

std::string Check32(const std::string& record)
{
    return "[S58-32] Record update does not refer to a valid record NAME (" + record + ")";
}

std::string Check33(const std::string& what)
{
    return "[S58-33] Attribute update does not refer to valid record NAME and attribute label/code (" + what +
           ")";
}

// Whether the control field's count matches the pointers the record carries and, for a change of those
// held, stays within them.
bool AddsUp(const S57PointerRun& run, std::int32_t held)
{
    // Without a control field there is no stated count to compare, so the run passes.
    if (!run.controlled)
        return true;
    // The index counts from 1: changing 2 pointers from index 3 ends at 4, which fits a record
    // holding 4, while index 4 would end at 5 and fail. The 64-bit sum cannot overflow.
    const std::int64_t last = static_cast<std::int64_t>(run.index) + run.count - 1;
    switch (run.instruction) {
    case kInsert:
        return run.carried == run.count;
    case kDelete:
        // A delete names a range and is not asked to carry pointers, so only the range is tested.
        return last <= held;
    case kModify:
        return run.carried == run.count && last <= held;
    default:
        return true;
    }
}

// How many pointers the record holds once the update is applied.
std::int32_t After(const S57PointerRun& run, std::int32_t held)
{
    // A field that comes without control replaces the whole list, so its own count becomes the new
    // one; with no field at all the count stays.
    if (!run.controlled)
        return run.carriedField ? run.carried : held;
    if (run.instruction == kInsert)
        return held + run.count;
    if (run.instruction == kDelete)
        return std::max(0, held - run.count);
    // A modify overwrites pointers in place, leaving the count unchanged.
    return held;
}

// The attributes a record holds once it is written: those it gives, without those it deletes.
std::set<std::uint16_t> AttributesHeldAfter(const S57FeatureRecordId& f)
{
    // Deletions are taken out last, so a code both given and deleted ends up not held.
    std::set<std::uint16_t> given(f.attributes.begin(), f.attributes.end());
    for (const std::uint16_t code : f.deletedAttributes)
        given.erase(code);
    return given;
}

} // namespace

S58UpdateChecks::S58UpdateChecks(const S57FileSummary& base) : agency_(base.agency)
{
    for (const S57FeatureRecordId& f : base.features)
        features_[f.recordId] = {f.hasObjectId,          f.agency,
                                 f.featureNumber,        f.subdivision,
                                 f.objectPointers.carried, f.spatialPointers.carried,
                                 AttributesHeldAfter(f)};
    // Vector records need both parts of the name as key, since the same record id may occur under
    // different RCNM values. Features are keyed by id alone, as Check admits a single RCNM for
    // them.
    for (const S57VectorRecordId& v : base.vectors)
        vectors_[{v.recordName, v.recordId}] = {v.pointers.carried, v.coordinates.carried};
}

std::vector<std::string> S58UpdateChecks::Check(const S57FileSummary& update)
{
    std::vector<std::string> failures;
    // A wrong agency does not end the check; the records are still gone through so that the caller
    // gets every failure at once.
    if (update.agency != agency_)
        failures.push_back("[S58-1008] Producing agency of the update (" + std::to_string(update.agency) +
                           ") differs from that of the base cell (" + std::to_string(agency_) + ")");
    // The records as this update leaves them: a record it inserts may be changed by a later one of it.
    Features features = features_;
    Vectors vectors = vectors_;
    for (const S57VectorRecordId& v : update.vectors) {
        const std::string name = Name(v.recordName, v.recordId);
        if (!IsVectorRecord(v.recordName)) {
            failures.push_back(Check32(name));
            continue;
        }
        const auto key = std::make_pair(v.recordName, v.recordId);
        if (v.instruction == kInsert) {
            // An insert is entered at once, so a later modify or delete in the same update finds
            // the record.
            vectors[key] = {v.pointers.carried, v.coordinates.carried};
            continue;
        }
        if (v.instruction != kDelete && v.instruction != kModify)
            continue;
        const auto it = vectors.find(key);
        if (it == vectors.end()) {
            failures.push_back(Check32(name));
            continue;
        }
        if (v.instruction == kDelete) {
            vectors.erase(it);
            continue;
        }
        Vector& held = it->second;
        // Both counts are tested against the state before this record; only then does After move
        // them on. Swapped, an insert of 2 into 4 would already read 6 when a range is tested.
        if (!AddsUp(v.pointers, held.pointers))
            failures.push_back(Check29("VRPC-NVPT", name));
        if (!AddsUp(v.coordinates, held.coordinates))
            failures.push_back(Check29("SGCC-CCNC", name));
        held.pointers = After(v.pointers, held.pointers);
        held.coordinates = After(v.coordinates, held.coordinates);
    }

    const S57Dictionary& dictionary = S57Dictionary::Instance();
    // Without the catalogue files no label can be judged.
    const bool catalogued = dictionary.AttributeByAcronym("OBJNAM") != nullptr;
    for (const S57FeatureRecordId& f : update.features) {
        const std::string name = Name(f.recordName, f.recordId);
        if (f.recordName != kFeatureRecord) {
            failures.push_back(Check32(name));
            continue;
        }
        const auto it = features.find(f.recordId);
        const bool changes = f.instruction == kDelete || f.instruction == kModify;
        // A change to a record that is not held fails check 32, and also check 33 when it brings
        // attributes, because they have no record to belong to.
        if (changes && it == features.end()) {
            failures.push_back(Check32(name));
            if (!f.attributes.empty())
                failures.push_back(Check33(name));
            continue;
        }
        // Runs ahead of the split by instruction, so inserted records have their attribute codes
        // judged too.
        for (const std::uint16_t code : f.attributes)
            if (catalogued && !dictionary.AttributeByCode(code))
                failures.push_back(Check33(name + ", attribute " + std::to_string(code)));
        if (f.instruction == kInsert) {
            features[f.recordId] = {f.hasObjectId,          f.agency,
                                    f.featureNumber,        f.subdivision,
                                    f.objectPointers.carried, f.spatialPointers.carried,
                                    AttributesHeldAfter(f)};
            continue;
        }
        // Past this point the record is a delete or modify that was found above, which is what
        // makes it safe to dereference the iterator.
        if (!changes)
            continue;
        Feature& held = it->second;
        // Identifiers are compared only when both sides have one. This stands before the delete
        // branch so that deleting a record under another object's identifier is reported as well.
        if (f.hasObjectId && held.hasObjectId &&
            (held.agency != f.agency || held.featureNumber != f.featureNumber ||
             held.subdivision != f.subdivision))
            failures.push_back("[S58-1010] Feature object identifier of record " +
                               std::to_string(f.recordId) + " differs from that of the object it updates");
        if (f.instruction == kDelete) {
            features.erase(it);
            continue;
        }
        // Tests against the attributes held before this record, so it has to run before the new
        // codes are added; otherwise a code both given and deleted here would seem to have been
        // held.
        for (const std::uint16_t code : f.deletedAttributes)
            if (held.attributes.count(code) == 0)
                failures.push_back(Check33(name + ", attribute " + std::to_string(code)));
        for (const std::uint16_t code : f.attributes)
            held.attributes.insert(code);
        // Erasing after inserting gives the same result as AttributesHeldAfter: the deletion wins.
        for (const std::uint16_t code : f.deletedAttributes)
            held.attributes.erase(code);
        if (!AddsUp(f.objectPointers, held.objectPointers))
            failures.push_back(Check29("FFPC-NFPT", name));
        if (!AddsUp(f.spatialPointers, held.spatialPointers))
            failures.push_back(Check29("FSPC-NSPT", name));
        held.objectPointers = After(f.objectPointers, held.objectPointers);
        held.spatialPointers = After(f.spatialPointers, held.spatialPointers);
    }
    // All or nothing: a single failure drops both copies, and the next call starts again from the
    // last accepted state.
    if (failures.empty()) {
        features_ = std::move(features);
        vectors_ = std::move(vectors);
    }
    return failures;
}

} // namespace ce
