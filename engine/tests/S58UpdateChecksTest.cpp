// An update from another producing agency, or one that changes a record under another object's identifier,
// is refused; the objects the checks know follow the updates that pass.
#include "engine/import/S58UpdateChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ce::S57FeatureRecordId;
using ce::S57FileSummary;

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

S57FileSummary File(std::vector<S57FeatureRecordId> features, std::int32_t agency = 550)
{
    S57FileSummary s;
    s.agency = agency;
    s.features = std::move(features);
    return s;
}

constexpr std::int32_t kInsert = 1, kDelete = 2, kModify = 3;

} // namespace

TEST(S58UpdateChecks, AgencyAndObjectIdentifiers)
{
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
        ce::S58UpdateChecks checks(base);
        const std::vector<std::string> why = checks.Check(c.update);
        ASSERT_EQ(why.size(), c.refusals.size()) << c.name;
        for (std::size_t i = 0; i < why.size(); ++i)
            EXPECT_EQ(why[i].rfind(c.refusals[i], 0), 0u) << c.name << ": " << why[i];
    }
}

TEST(S58UpdateChecks, LaterUpdatesSeeWhatEarlierOnesDid)
{
    ce::S58UpdateChecks checks(File({RecordS58UpdateChecksTest(1, kInsert, 100)}));
    // A refused update changes nothing the checks know.
    ASSERT_FALSE(checks
                     .Check(File({RecordS58UpdateChecksTest(1, kDelete, 100),
                                  RecordS58UpdateChecksTest(1, kInsert, 111)},
                                 551))
                     .empty());
    EXPECT_TRUE(checks.Check(File({RecordS58UpdateChecksTest(1, kModify, 100)})).empty());
    // Update 1 inserts record 2 and deletes record 1; update 2 may change record 2 under its new identifier.
    ASSERT_TRUE(checks
                    .Check(File({RecordS58UpdateChecksTest(2, kInsert, 222),
                                 RecordS58UpdateChecksTest(1, kDelete, 100)}))
                    .empty());
    EXPECT_FALSE(checks.Check(File({RecordS58UpdateChecksTest(2, kModify, 200)})).empty());
    EXPECT_TRUE(checks.Check(File({RecordS58UpdateChecksTest(2, kModify, 222)})).empty());
    // Record 1 is gone: a later change of it names no record, whatever its identifier.
    const std::vector<std::string> gone = checks.Check(File({RecordS58UpdateChecksTest(1, kModify, 999)}));
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].rfind("[S58-32] ", 0), 0u) << gone[0];
}
