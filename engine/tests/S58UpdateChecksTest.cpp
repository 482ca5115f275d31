// An update from another producing agency, one that changes a record under another object's identifier or a
// record the cell does not hold, one whose pointer counts do not add up or that names an uncatalogued
// attribute is refused; the records the checks know follow the updates that pass.
#include "engine/import/S58UpdateChecks.h"

#include "engine/import/S57Dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ce::S57FeatureRecordId;
using ce::S57FileSummary;

// Builds small file summaries by hand and runs them through S58UpdateChecks, so no cell file is
// read. The helpers make feature and edge records, File wraps them into a summary, and Check
// returns the refusal texts, an empty list meaning that the update passed. A checks object keeps
// state between calls, since a passing update alters what later ones are judged against. The table
// tests therefore build a fresh object for each case, while the tests of later updates reuse one
// and depend on the order of their calls.
S57FeatureRecordId RecordS58UpdateChecksTest(std::uint32_t rcid, std::int32_t instruction, std::uint32_t fidn,
                                             std::uint16_t agency = 550)
{
    S57FeatureRecordId f;
    f.recordId = rcid;
    f.instruction = instruction;
    f.agency = agency;
    f.featureNumber = fidn;
    f.subdivision = 1;
    f.hasObjectId = true;
    return f;
}

// The agency here is the one that produced the file, apart from the agency inside each feature's
// identifier. A case can thus change one alone: 551 here gives S58-1008, while 551 in a feature
// gives S58-1010.
S57FileSummary File(std::vector<S57FeatureRecordId> features, std::int32_t agency = 550)
{
    S57FileSummary s;
    s.agency = agency;
    s.features = std::move(features);
    return s;
}

// The same three numbers serve as instructions for whole records and for runs of pointers within a
// record.
constexpr std::int32_t kInsert = 1, kDelete = 2, kModify = 3;

} // namespace

TEST(S58UpdateChecks, AgencyAndObjectIdentifiers)
{
    // Record 1 is object 100 and record 2 is object 200. A change of record 1 that names object
    // 101 is therefore S58-1010, while record 9 does not exist here and gives S58-32.
    const S57FileSummary base =
        File({RecordS58UpdateChecksTest(1, kInsert, 100), RecordS58UpdateChecksTest(2, kInsert, 200)});
    const struct {
        const char* name;
        S57FileSummary update;
        std::vector<std::string> refusals; // start of each text, none when accepted
    } cases[] = {
        {"same agency, same identifiers",
         File({RecordS58UpdateChecksTest(1, kModify, 100), RecordS58UpdateChecksTest(2, kDelete, 200)}),
         {}},
        {"other agency", File({RecordS58UpdateChecksTest(1, kModify, 100)}, 551), {"[S58-1008] "}},
        {"modified under another identifier",
         File({RecordS58UpdateChecksTest(1, kModify, 101)}),
         {"[S58-1010] "}},
        {"modified under another agency's identifier",
         File({RecordS58UpdateChecksTest(2, kModify, 200, 551)}),
         {"[S58-1010] "}},
        {"deleted under another identifier",
         File({RecordS58UpdateChecksTest(2, kDelete, 100)}),
         {"[S58-1010] "}},
        {"new record", File({RecordS58UpdateChecksTest(3, kInsert, 300)}), {}},
        {"record the cell does not hold",
         File({RecordS58UpdateChecksTest(9, kModify, 900)}),
         {"[S58-32] Record update does not refer to a valid record NAME (RCNM=100,RCID=9)"}},
        // Every failing check is told, not only the first.
        {"other agency, two records under other identifiers",
         File({RecordS58UpdateChecksTest(1, kModify, 101), RecordS58UpdateChecksTest(2, kDelete, 100)}, 551),
         {"[S58-1008] ", "[S58-1010] Feature object identifier of record 1 ",
          "[S58-1010] Feature object identifier of record 2 "}},
    };
    for (const auto& c : cases) {
        // A new object for each row, because an accepted update, such as the first one that
        // deletes record 2, would change what the next rows are checked against.
        ce::S58UpdateChecks checks(base);
        const std::vector<std::string> why = checks.Check(c.update);
        // The sizes must agree before the loop, which uses one index for both lists. The order of
        // the refusals is thereby tested too.
        ASSERT_EQ(why.size(), c.refusals.size()) << c.name;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the text begins with the expected words.
        for (std::size_t i = 0; i < why.size(); ++i)
            EXPECT_EQ(why[i].rfind(c.refusals[i], 0), 0u) << c.name << ": " << why[i];
    }
}

TEST(S58UpdateChecks, LaterUpdatesSeeWhatEarlierOnesDid)
{
    // One object serves the whole test, so each call below builds on the ones before it.
    ce::S58UpdateChecks checks(File({RecordS58UpdateChecksTest(1, kInsert, 100)}));
    // A refused update changes nothing the checks know.
    ASSERT_FALSE(checks
                     .Check(File({RecordS58UpdateChecksTest(1, kDelete, 100),
                                  RecordS58UpdateChecksTest(1, kInsert, 111)},
                                 551))
                     .empty());
    // Had the refused update been applied, record 1 would be gone or be object 111, and this
    // change under 100 would fail.
    EXPECT_TRUE(checks.Check(File({RecordS58UpdateChecksTest(1, kModify, 100)})).empty());
    // Update 1 inserts record 2 and deletes record 1; update 2 may change record 2 under its new identifier.
    ASSERT_TRUE(checks
                    .Check(File({RecordS58UpdateChecksTest(2, kInsert, 222),
                                 RecordS58UpdateChecksTest(1, kDelete, 100)}))
                    .empty());
    // Record 2 came in as object 222, so 200 is refused. The refusal leaves 222 in place for the
    // next call.
    EXPECT_FALSE(checks.Check(File({RecordS58UpdateChecksTest(2, kModify, 200)})).empty());
    EXPECT_TRUE(checks.Check(File({RecordS58UpdateChecksTest(2, kModify, 222)})).empty());
    // Record 1 is gone: a later change of it names no record, whatever its identifier.
    const std::vector<std::string> gone = checks.Check(File({RecordS58UpdateChecksTest(1, kModify, 999)}));
    // A missing record gives S58-32 alone. There is no identifier left to compare 999 with, so no
    // S58-1010 follows.
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].rfind("[S58-32] ", 0), 0u) << gone[0];
}

namespace {

// Describes `count` entries from the one-based position `index`, of which `carried` are really
// present in the record. Instruction 0 makes a run without control data, as in a base record,
// where only the carried number tells how many entries are held.
ce::S57PointerRun Pointers(std::int32_t instruction, std::int32_t index, std::int32_t count,
                           std::int32_t carried)
{
    ce::S57PointerRun run;
    run.controlled = instruction != 0;
    run.instruction = instruction;
    run.index = index;
    run.count = count;
    // With nothing carried there is no pointer field at all, as in the deletions below, which give
    // only a position and a count.
    run.carriedField = carried > 0;
    run.carried = carried;
    return run;
}

// 130 is the record name that the refusals print for an edge. A case can pass another one, as the
// row with 255 does to get S58-32.
ce::S57VectorRecordId Edge(std::uint32_t rcid, std::int32_t instruction, ce::S57PointerRun coordinates,
                           std::int32_t rcnm = 130)
{
    ce::S57VectorRecordId v;
    v.recordName = rcnm;
    v.recordId = rcid;
    v.instruction = instruction;
    v.coordinates = coordinates;
    return v;
}

} // namespace

// Pointer and coordinate counts, record names and attribute labels of an update against the records the cell
// holds: base edge 7 with 14 coordinates, feature 1 with 2 spatial pointers.
TEST(S58UpdateChecks, CountsNamesAndLabels)
{
    S57FileSummary base = File({RecordS58UpdateChecksTest(1, kInsert, 100)});
    // Two pointers are held, so an insertion at position 3 adds directly behind the last.
    base.features[0].spatialPointers = Pointers(0, 0, 0, 2);
    base.vectors = {Edge(7, kInsert, Pointers(0, 0, 0, 14))};
    // The object number is derived from the record number, so record 1 stays object 100 as in the
    // base and no row here fails on its identifier.
    const auto feature = [](std::int32_t instruction, ce::S57PointerRun spatial,
                            std::vector<std::uint16_t> attributes = {}, std::uint32_t rcid = 1) {
        S57FeatureRecordId f = RecordS58UpdateChecksTest(rcid, instruction, 100 * rcid);
        f.spatialPointers = spatial;
        f.attributes = std::move(attributes);
        return f;
    };
    const auto update = [](std::vector<S57FeatureRecordId> features,
                           std::vector<ce::S57VectorRecordId> vectors) {
        S57FileSummary s = File(std::move(features));
        s.vectors = std::move(vectors);
        return s;
    };
    const std::uint16_t drval1 = 87;
    // Positions count from 1 and a run ends at index + count - 1. Deleting 10 coordinates from 5
    // ends at 14, the last one held, and passes, while 11 would end at 15. Modifying 2 pointers
    // from 2 ends at 3 where only 2 are held. The last row shows that records take effect in order
    // within one update: record 3 comes in with one pointer, and its second is then inserted at 2.
    const struct {
        const char* name;
        S57FileSummary update;
        std::vector<std::string> refusals;
    } cases[] = {
        {"pointers inserted as counted",
         update({feature(kModify, Pointers(kInsert, 3, 2, 2), {drval1})}, {}),
         {}},
        {"more pointers counted than carried",
         update({feature(kModify, Pointers(kInsert, 3, 3, 2))}, {}),
         {"[S58-29] Invalid number of records/pointers in the following FSPC-NSPT (RCNM=100,RCID=1)"}},
        {"pointers modified beyond those held",
         update({feature(kModify, Pointers(kModify, 2, 2, 2))}, {}),
         {"[S58-29] "}},
        {"coordinates deleted up to the last",
         update({}, {Edge(7, kModify, Pointers(kDelete, 5, 10, 0))}),
         {}},
        {"coordinates deleted beyond the last",
         update({}, {Edge(7, kModify, Pointers(kDelete, 5, 11, 0))}),
         {"[S58-29] Invalid number of records/pointers in the following SGCC-CCNC (RCNM=130,RCID=7)"}},
        {"edge the cell does not hold",
         update({}, {Edge(8, kDelete, {})}),
         {"[S58-32] Record update does not refer to a valid record NAME (RCNM=130,RCID=8)"}},
        {"no record name", update({}, {Edge(7, kModify, {}, 255)}), {"[S58-32] "}},
        {"uncatalogued attribute label",
         update({feature(kInsert, {}, {drval1, 65535}, 2)}, {}),
         {"[S58-33] Attribute update does not refer to valid record NAME and attribute label/code "
          "(RCNM=100,RCID=2, attribute 65535)"}},
        {"attribute update of a record not held",
         update({feature(kModify, {}, {drval1}, 9)}, {}),
         {"[S58-32] ",
          "[S58-33] Attribute update does not refer to valid record NAME and attribute label/code "
          "(RCNM=100,RCID=9)"}},
        {"record inserted, then changed by the same update",
         update({feature(kInsert, Pointers(0, 0, 0, 1), {}, 3),
                 feature(kModify, Pointers(kInsert, 2, 1, 1), {}, 3)},
                {}),
         {}},
    };
    // Without a catalogue, label 87 could not be told from the uncatalogued 65535, and the label
    // rows would mean nothing.
    if (!ce::S57Dictionary::Instance().AttributeByCode(drval1))
        GTEST_SKIP() << "no object catalogue installed";
    for (const auto& c : cases) {
        ce::S58UpdateChecks checks(base);
        const std::vector<std::string> why = checks.Check(c.update);
        // The first refusal is printed when the sizes differ. The list may be empty then, so it is
        // tested before why[0] is read.
        ASSERT_EQ(why.size(), c.refusals.size()) << c.name << ": " << (why.empty() ? "" : why[0]);
        for (std::size_t i = 0; i < why.size(); ++i)
            EXPECT_EQ(why[i].rfind(c.refusals[i], 0), 0u) << c.name << ": " << why[i];
    }
}

// The counts follow the updates that pass: a later update is judged against what the earlier ones left.
TEST(S58UpdateChecks, CountsFollowTheUpdatesApplied)
{
    S57FileSummary base = File({});
    base.vectors = {Edge(7, kInsert, Pointers(0, 0, 0, 14))};
    // Each call makes a complete update that deletes coordinates of edge 7 and touches no feature.
    const auto deleting = [](std::int32_t index, std::int32_t count) {
        S57FileSummary s = File({});
        s.vectors = {Edge(7, kModify, Pointers(kDelete, index, count, 0))};
        return s;
    };
    ce::S58UpdateChecks checks(base);
    ASSERT_TRUE(checks.Check(deleting(1, 4)).empty()); // 10 left
    // Eleven would have fitted the 14 of the base but not the 10 now left. The refusal takes
    // nothing away, so the next call can still delete all 10, down to none.
    EXPECT_FALSE(checks.Check(deleting(1, 11)).empty());
    EXPECT_TRUE(checks.Check(deleting(1, 10)).empty());
}
