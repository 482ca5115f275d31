/*
 * Checks how datasets from several database queries are ranked and then regrouped into new
 * queries. The ranking tests build bare dataset records and compare two at a time, choosing values
 * so that a single rule decides. The remaining tests call the shuffle itself, first with no input
 * and then with executed queries over the demo database, where the result code tells whether
 * anything was regrouped.
 */
#include "chartengine/QueriesShuffle.h"

#include "DemoDatabase.h"

#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabaseQuery.h"
#include "platform/geodesy/GeoCover.h"

#include <gtest/gtest.h>

namespace {

CM93v3_QueriesShuffle_dataset Enc(std::uint32_t query, std::uint32_t scale)
{
    CM93v3_QueriesShuffle_dataset d;
    d.query = query;
    d.scale = scale;
    return d;
}

// A non-zero exclusion is what sets these records apart from those of Enc; the band then takes
// part in their ranking.
CM93v3_QueriesShuffle_dataset Other(std::uint32_t query, std::uint32_t scale, std::int32_t band = 3)
{
    CM93v3_QueriesShuffle_dataset d = Enc(query, scale);
    d.exclusion = 1;
    d.band = band;
    return d;
}

// The default minimum scale is the largest 32-bit signed value, so no scale used here lies beyond
// it unless a test passes a smaller one.
bool Before(const CM93v3_QueriesShuffle_dataset& a, const CM93v3_QueriesShuffle_dataset& b,
            std::uint32_t minScale = 0x7FFFFFFF, bool mixed = false)
{
    return QueriesShuffleRanksBefore(a, b, minScale, mixed);
}

} // namespace

TEST(QueriesShuffleRanking, ScalesWithinTheToleranceFallBackToTheDatabaseOrder)
{
    // 50000 and 52000 count as equal, so the lower query number decides and b comes first despite
    // its coarser scale.
    const auto a = Enc(1, 50000), b = Enc(0, 52000);
    EXPECT_TRUE(Before(b, a));
    EXPECT_FALSE(Before(a, b));
    // Outside the tolerance the more detailed chart comes first.
    EXPECT_TRUE(Before(Enc(1, 12000), Enc(0, 45000)));
}

TEST(QueriesShuffleRanking, EncBeforeACoarserNonEncBeyondTheMinimumScale)
{
    // Both scales lie beyond the minimum of 25000. The ENC record wins although its query number
    // is the higher one, and swapping the arguments must give the opposite answer.
    EXPECT_TRUE(Before(Enc(1, 45000), Other(0, 200000), 25000));
    EXPECT_FALSE(Before(Other(0, 200000), Enc(1, 45000), 25000));
}

TEST(QueriesShuffleRanking, KindByte189CountsAsChartDataFirstButRanksLateAmongKinds)
{
    auto overview = Enc(0, 50000), high = Enc(1, 50000), low = Enc(1, 50000);
    overview.kind = 189;
    high.kind = 120;
    low.kind = 10;
    EXPECT_TRUE(Before(overview, high)); // rule 1: 189 reads as 0, 120 is 100 or more
    EXPECT_TRUE(Before(low, overview));  // later: 10 before 189
}

TEST(QueriesShuffleRanking, NonEncByBandThenScaleThenEdition)
{
    EXPECT_TRUE(Before(Other(1, 90000, 4), Other(0, 30000, 3))); // higher band first
    EXPECT_TRUE(Before(Other(1, 30000, 3), Other(0, 90000, 3))); // then the scale
    EXPECT_TRUE(Before(Other(0, 90000, 4), Other(1, 30000, 3), 0x7FFFFFFF, false));
    EXPECT_TRUE(Before(Other(1, 30000, 4), Other(0, 90000, 3), 0x7FFFFFFF, true)); // mixed: scale tolerance
    // The newer record has the higher query number, so only its edition can bring it to the front.
    auto newer = Enc(1, 50000), older = Enc(0, 50000);
    newer.edition = 3;
    older.edition = 2;
    EXPECT_TRUE(Before(newer, older));
}

TEST(QueriesShuffle, EmptyInputAndNullOutput)
{
    std::vector<RefPtr<IGeoDatabaseQuery>> out;
    EXPECT_EQ(CM93v3_QueriesShuffle({}, &out, 0, false), S_FALSE);
    EXPECT_TRUE(out.empty());
    // The output pointer is checked even when there is nothing to shuffle.
    EXPECT_EQ(CM93v3_QueriesShuffle({}, nullptr, 0, false), E_POINTER);
}

class QueriesShuffleOverDemo : public cetest::DemoDatabaseSuite {
protected:
    // Opens a query and runs it at once, as the shuffle works on the datasets a query has found.
    // The cover is cleared only after the query has run.
    RefPtr<IGeoDatabaseQuery> Executed()
    {
        RefPtr<IGeoDatabaseQuery> q;
        EXPECT_EQ(Database()->CreateQuery(q.Put()), S_OK);
        GeoRect world;
        GeoCover cover;
        GeoCover__asn_GeoRect(&cover, &world);
        EXPECT_EQ(q->OpenByScales(&cover, 0, 20000, kQueryNoUpperScale), S_OK);
        EXPECT_EQ(q->Execute(kQueryExecuteNow), S_OK);
        GeoCover__clear(&cover);
        return q;
    }
};

TEST_F(QueriesShuffleOverDemo, InterleavedDatasetsAreRegroupedIntoRuns)
{
    ASSERT_NE(Database(), nullptr);
    // Two separate queries with the same content, so each chart turns up twice and the query
    // number orders the pair. The source query changes at every step, which leaves four runs of
    // one dataset each.
    RefPtr<IGeoDatabaseQuery> first = Executed(), second = Executed();
    std::vector<RefPtr<IGeoDatabaseQuery>> out;
    // Both queries hold the harbour and the approach cell: harbour 0, harbour 1, approach 0, approach 1.
    ASSERT_EQ(CM93v3_QueriesShuffle({first.Get(), second.Get()}, &out, 0x7FFFFFFF, false), S_OK);
    ASSERT_EQ(out.size(), 4u);
    for (const auto& q : out) {
        EXPECT_NE(q.Get(), first.Get());
        EXPECT_NE(q.Get(), second.Get());
    }
}

TEST_F(QueriesShuffleOverDemo, OneQueryIsHandedBackUnchanged)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDatabaseQuery> only = Executed();
    std::vector<RefPtr<IGeoDatabaseQuery>> out;
    // S_FALSE is no failure here: the output is still filled, with the very query passed in and
    // not a copy.
    ASSERT_EQ(CM93v3_QueriesShuffle({only.Get()}, &out, 0x7FFFFFFF, false), S_FALSE);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Get(), only.Get());
}
