// The rows the anti-grounding alerts window builds from its result lists.
#include "safety/AlarmDlgLists.h"

#include "state/RouteRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Builds a result whose identifier comes from class and leg: class 159 on leg 2 gives 159002. The
// piece does not enter it, so results differing only in piece share an identifier.
TDangerObject Result(std::int32_t classCode, int leg, bool turn = false, bool contour = false, int piece = 0)
{
    TDangerObject d;
    d.classCode = classCode;
    d.leg = leg;
    d.isTurn = turn;
    d.isContourResult = contour;
    d.piece = piece;
    d.databaseName = "Noaa";
    d.objectId.Data1 = static_cast<std::uint32_t>(classCode * 1000 + leg);
    return d;
}

// The count is of waypoints, so RouteOf(3) has legs 0 and 1.
std::unique_ptr<R_typ> RouteOf(int count)
{
    auto r = std::make_unique<R_typ>();
    r->count = count;
    return r;
}

// The limit is inclusive: 5000 results give 5000 rows, one more gives a single message row. The
// results are copies of one record, so this also shows that the list builder drops no duplicates.
TEST(AlarmDlgLists, LimitListsFiveThousandAndGivesOneRowBeyond)
{
    struct Case {
        std::size_t results;
        std::size_t rows;
        std::int32_t firstClass;
    };
    for (const Case c : {Case{5000, 5000, 42}, Case{5001, 1, kTooManyResultsClass}}) {
        auto route = RouteOf(3);
        std::vector<TDangerObject> contour(c.results, Result(42, 0, false, true));
        // The empty filter lets every result through.
        const auto shown = RouteShownList(*route, contour, {}, true, {}, 1.0);
        ASSERT_EQ(shown.size(), c.rows) << c.results;
        EXPECT_EQ(shown[0].classCode, c.firstClass);
        EXPECT_EQ(route->wp[0].dangerFlags, kWpContourLeg) << "flags are set over the limit too";
    }
    auto route = RouteOf(3);
    std::vector<TDangerObject> contour(5001, Result(42, 0, false, true));
    const auto shown = RouteShownList(*route, contour, {}, true, {}, 1.0);
    EXPECT_EQ(AlarmRowText(shown[0]), "Too many results to list");
    EXPECT_TRUE(shown[0].isContourResult);
    EXPECT_EQ(shown[0].listPosition, 0);
}

// The clear row depends on the results passed in, not on those left after filtering. A filter that
// hides everything must give an empty list, as a "Route clear" row would then be untrue.
TEST(AlarmDlgLists, NoResultsGiveTheClearRowAndFilteredResultsNone)
{
    auto route = RouteOf(3);
    auto shown = RouteShownList(*route, {}, {}, true, {}, 1.0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(AlarmRowText(shown[0]), "Route clear, no results.");
    EXPECT_TRUE(IsCheckMessage(shown[0]));

    const auto none = [](const TDangerObject&) { return false; };
    shown = RouteShownList(*route, {Result(42, 0)}, {Result(159, 1)}, true, none, 1.0);
    EXPECT_TRUE(shown.empty());
    // Hidden results still flag their waypoints, so the flags do not depend on the filter.
    EXPECT_EQ(route->wp[0].dangerFlags, kWpContourLeg);
    EXPECT_EQ(route->wp[1].dangerFlags, kWpDangerLeg);
}

TEST(AlarmDlgLists, WaypointFlagsByListKindAndDirection)
{
    struct Case {
        TDangerObject result;
        bool contour;
        bool forward;
        int waypoint;
        std::uint8_t flag;
    };
    // Covers contour, failure and danger results, each on a leg and on a turn. Both failure
    // classes map to the same pair of flags, and only a turn shifts its waypoint when the route is
    // reversed.
    const Case cases[] = {
        {Result(42, 1), true, true, 1, kWpContourLeg},
        {Result(42, 1, true), true, true, 1, kWpContourTurn},
        {Result(kCheckFailureClass, 3), false, true, 3, kWpFailedLeg},
        {Result(kTooManyObjectsClass, 2, true), false, true, 2, kWpFailedTurn},
        {Result(159, 2), false, true, 2, kWpDangerLeg},
        {Result(159, 2, true), false, true, 2, kWpDangerTurn},
        // A turn of a route loaded in reverse order belongs to the waypoint before.
        {Result(159, 2, true), false, false, 1, kWpDangerTurn},
        {Result(159, 2), false, false, 2, kWpDangerLeg},
    };
    for (const Case& c : cases) {
        auto route = RouteOf(5);
        std::vector<TDangerObject> list{c.result};
        const auto shown = c.contour ? RouteShownList(*route, list, {}, c.forward, {}, 1.0)
                                     : RouteShownList(*route, {}, list, c.forward, {}, 1.0);
        EXPECT_EQ(shown.size(), 1u);
        // All five waypoints are checked, so a flag set on a neighbour as well fails the test too.
        for (int w = 0; w < 5; ++w)
            EXPECT_EQ(route->wp[static_cast<std::size_t>(w)].dangerFlags, w == c.waypoint ? c.flag : 0)
                << "class " << c.result.classCode << " leg " << c.result.leg << " waypoint " << w;
    }
}

// Three waypoints end at leg 1. A result on leg 2 must be dropped even though waypoint 2 exists
// and could take a flag.
TEST(AlarmDlgLists, ResultsBeyondTheLastLegAreNeitherFlaggedNorListed)
{
    auto route = RouteOf(3); // legs 0 and 1
    const auto shown = RouteShownList(*route, {}, {Result(159, 1), Result(159, 2)}, true, {}, 1.0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].leg, 1);
    EXPECT_EQ(route->wp[2].dangerFlags, 0);
}

// The legs go in as 3 from the contour list and 4, 3, 0 from the danger list, and must come out as
// 0, 3, 3, 4 with positions 0 to 3.
TEST(AlarmDlgLists, RouteRowsSortedByLegAndNumbered)
{
    auto route = RouteOf(6);
    const auto shown =
        RouteShownList(*route, {Result(42, 3, false, true)},
                       {Result(159, 4), Result(kCheckFailureClass, 3), Result(153, 0)}, true, {}, 1.0);
    ASSERT_EQ(shown.size(), 4u);
    const int legs[] = {0, 3, 3, 4};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].leg, legs[i]);
        EXPECT_EQ(shown[i].listPosition, static_cast<std::int32_t>(i));
    }
    EXPECT_TRUE(shown[1].isContourResult) << "contour results first within a leg";
    // Row texts count legs from one, so leg 3 is shown as 4.
    EXPECT_EQ(AlarmRowText(shown[2]), "4 =  ! Check failed ( try shorter leg ) !");
    EXPECT_EQ(AlarmRowText(shown[0]), "1 =  Underwater/awash rock");
}

// The sign after the number tells a turn (+) from a leg (=), and a leg of -1 drops the whole
// prefix.
TEST(AlarmDlgLists, RowTexts)
{
    EXPECT_EQ(AlarmRowText(Result(kTooManyObjectsClass, 0, true)),
              "1 +  ! Check failed ( too many results ) !");
    EXPECT_EQ(AlarmRowText(Result(159, 1, true)), "2 +  Wreck");
    EXPECT_EQ(AlarmRowText(Result(159, -1)), "Wreck") << "look-ahead results have no leg";
}

// Unlike route rows, these are not sorted: class 42 stays ahead of 30 as passed in, and the danger
// list follows the contour list.
TEST(AlarmDlgLists, LookAheadRowsKeepTheirOrderContourFirst)
{
    const auto shown =
        LookAheadShownList({Result(42, -1, false, true), Result(30, -1, false, true)}, {Result(159, -1)});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].classCode, 42);
    EXPECT_EQ(shown[1].classCode, 30);
    EXPECT_EQ(shown[2].classCode, 159);
    EXPECT_EQ(shown[2].listPosition, 2);
}

// A result counts as outdated through its own mark or, for an S-57 database, through the
// callback's answer for its cell. S-63 results are left out even when marked.
TEST(AlarmDlgLists, OutdatedCellResults)
{
    TDangerObject s57 = Result(159, 0);
    s57.fromS57Database = true;
    // The cell name fills the last eight bytes of the identifier, with no room for a terminating
    // zero.
    std::memcpy(reinterpret_cast<char*>(&s57.objectId) + 8, "US4MD81M", 8);
    TDangerObject s63 = Result(153, 0);
    s63.fromS63Database = true;
    s63.datasetNotUpToDate = true;
    TDangerObject marked = Result(42, 0);
    marked.datasetNotUpToDate = true;

    std::vector<std::pair<std::string, std::string>> asked;
    const auto outdated = [&](const std::string& db, const std::string& cell) {
        asked.emplace_back(db, cell);
        return cell == "US4MD81M";
    };
    // The S-57 record is listed twice so that the count below can show that its cell is asked
    // about once.
    const std::vector<TDangerObject> empty, onlyS63{s63}, withS57{s57, s57}, withMarked{marked};
    EXPECT_FALSE(HasOutdatedResults({&empty, &empty}, outdated));
    EXPECT_FALSE(HasOutdatedResults({&onlyS63}, outdated)) << "S-63 results do not count";
    // Neither empty lists nor S-63 results may reach the callback.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(HasOutdatedResults({&empty, &withS57}, outdated));
    ASSERT_EQ(asked.size(), 1u) << "each cell asked once";
    EXPECT_EQ(asked[0], std::make_pair(std::string("Noaa"), std::string("US4MD81M")));
    // The mark alone is enough here, so an empty callback must not be called.
    EXPECT_TRUE(HasOutdatedResults({&withMarked}, {}));
}

} // namespace
