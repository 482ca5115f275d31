// A route written as route sentences: header, defaults, waypoints, notes split into pieces, positions on
// the equator and the prime meridian.
#include "routes/RouteLstFile.h"
#include "platform/geodesy/cmgbase.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits the text at CR LF and drops the line ends. Text left after the last CR LF fails the check
// at the end.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

// The setup values are global and end up in the defaults sentence, so each test gets fixed ones
// and TearDown puts the old ones back.
class RouteLstFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearRoute(route);
        saved = SetupParameters;
        SetupParameters.wp_index_std = 10;
        SetupParameters.wp_turn_std = 20;
        SetupParameters.wp_spd_std = 100;
    }
    void TearDown() override { SetupParameters = saved; }
    void Add(double lat, double lon)
    {
        WP_typ& w = route.wp[static_cast<std::size_t>(route.count++)];
        w.lat = deg2nrm(lat);
        w.lon = deg2nrm(lon);
    }

    R_typ route;
    TSetupParameters saved{};
};

// The kind 8 sentence carries the defaults 10, 20 and 100 at the first waypoint's position. In the
// kind 9 sentence values that are not set stay 0, and warning kind 2 becomes the letter D.
TEST_F(RouteLstFileTest, ARouteOfOneWaypointWritesHeaderDefaultsAndTheWaypoint)
{
    std::strcpy(route.name, "Oslofjord");
    Add(59.0 + 1.954 / 60, 10.0 + 29.192 / 60);
    route.wp[0].lane = 25;
    route.wp[0].speed = 120;
    route.wp[0].warnKind = 2;
    route.wp[0].warnValue = 5;
    EXPECT_EQ(Lines(RouteLstText(route)),
              (std::vector<std::string>{"$PVRKR,0,0,Oslofjord", "$PVRKP,8,5901.954,N,01029.192,E,10,20,100",
                                        "$PVRKP,9,5901.954,N,01029.192,E,25,0,120,0,L,D,5"}));
}

// N and E are written for values above zero, so a coordinate of exactly 0 falls to S and W.
TEST_F(RouteLstFileTest, TheEquatorAndThePrimeMeridianAreWrittenSouthAndWest)
{
    Add(0.0, 0.0);
    const std::vector<std::string> lines = Lines(RouteLstText(route));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "$PVRKP,9,0000.000,S,00000.000,W,0,0,0,0,L,N,0");
}

// The second name gets what room is left: 25 characters, a hyphen and 3 more. Notes are cut after
// 73 characters, so 150 become 73 + 73 + 4, and the blank line between "first" and "third" yields
// no sentence.
TEST_F(RouteLstFileTest, NamesAreCutAndNotesSplitIntoPieces)
{
    std::strcpy(route.name, "ABCDEFGHIJKLMNOPQRSTUVWXY"); // 25 characters
    std::strcpy(route.name2, "0123456789");
    Add(59.0, 10.0);
    Add(59.1, 10.1);
    route.wp[0].notes = std::string(150, 'x');
    route.wp[1].notes = "first\r\n\r\nthird";
    route.wp[1].legType = 1;
    const std::vector<std::string> lines = Lines(RouteLstText(route));
    // Header, defaults, first waypoint with three note sentences, second waypoint with two.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "$PVRKR,0,0,ABCDEFGHIJKLMNOPQRSTUVWXY-012");
    EXPECT_EQ(lines[3], "$PVRKI," + std::string(73, 'x'));
    EXPECT_EQ(lines[4], "$PVRKI," + std::string(73, 'x'));
    EXPECT_EQ(lines[5], "$PVRKI,xxxx");
    EXPECT_EQ(lines[6].substr(0, 9), "$PVRKP,9,");
    EXPECT_NE(lines[6].find(",G,N,"), std::string::npos) << lines[6];
    EXPECT_EQ(lines[7], "$PVRKI,first");
    EXPECT_EQ(lines[8], "$PVRKI,third");
}

} // namespace
