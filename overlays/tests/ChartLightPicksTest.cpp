// Picked lights, the camera's light captions and the other chart notice states and marks.
#include "overlays/ChartLightPicks.h"
#include "overlays/ChartNoticeStates.h"
#include "overlays/LiveMarkers.h"
#include "overlays/StaticChartMarks.h"
#include "overlays/TargetTrails.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The longitude doubles as the light's identity: the tests read it back from the slots, and the
// latitude is fixed at 1000. Equal sector ends, as in the default 1800 to 1800, stand for an
// all-round light, so a case that needs a sector must pass two different bounds, in tenths of a
// degree.
LightEntry Light(int x, int y, int lon, int from = 1800, int to = 1800, bool inSector = false,
                 const char* text = "")
{
    LightEntry l;
    l.screenX = x;
    l.screenY = y;
    l.position = {lon, 1000};
    l.sectorFrom = from;
    l.sectorTo = to;
    l.inSector = inSector;
    l.text = text;
    return l;
}

// The tolerance holds per axis, not as a distance: (119, 119) is about 27 pixels from the light at
// (100, 100) and is still picked, because each offset is only 19. An offset of exactly 20 in one
// axis misses.
TEST(ChartLightPicksTest, PickToleranceIsBelowTwentyPixelsInBothAxes)
{
    const std::vector<LightEntry> lights{Light(100, 100, 1)};
    const struct {
        int x, y;
        bool picked;
    } cases[] = {{119, 100, true}, {100, 81, true}, {120, 100, false}, {100, 80, false}, {119, 119, true}};
    for (const auto& c : cases) {
        // Each case needs empty slots, because picking the same light again in mode 0 would take
        // it off instead of putting it in.
        PickedLights picks;
        EXPECT_EQ(PickLightAt(picks, lights, 0, c.x, c.y), c.picked) << c.x << "," << c.y;
        // Slots fill from the end, so a first pick lands in slot 2 and not in slot 0.
        EXPECT_EQ(picks[2].inUse, c.picked);
    }
}

// The steps build on one another, so their order matters. Slot 2 holds the newest pick; a new one
// moves the others one slot down, and taking one off moves the older ones up to close the gap. By
// longitude the slots go 1, 2, 3, then 2, 3, 4, then empty, 2, 4, then 4 alone, and after two more
// picks 4, 1, 3.
TEST(ChartLightPicksTest, SlotsPushOutTheOldestAndTheSameModeTakesALightOff)
{
    const std::vector<LightEntry> lights{Light(100, 100, 1), Light(200, 100, 2), Light(300, 100, 3),
                                         Light(400, 100, 4)};
    PickedLights picks;
    // The result only tells that a light was hit: it is also true further down, where a pick
    // changes a mode or takes a light off.
    for (int x : {100, 200, 300})
        ASSERT_TRUE(PickLightAt(picks, lights, 0, x, 100));
    EXPECT_EQ(picks[0].position.lon, 1);
    EXPECT_EQ(picks[2].position.lon, 3);
    ASSERT_TRUE(PickLightAt(picks, lights, 0, 400, 100));
    EXPECT_EQ(picks[0].position.lon, 2) << "the fourth pushes out the oldest";
    EXPECT_EQ(picks[2].position.lon, 4);

    // Another mode on a picked light changes its mode and keeps its place.
    ASSERT_TRUE(PickLightAt(picks, lights, 1, 300, 100));
    EXPECT_EQ(picks[1].position.lon, 3);
    EXPECT_EQ(picks[1].mode, 1);
    // The same mode again takes it off; the older slot moves up.
    ASSERT_TRUE(PickLightAt(picks, lights, 1, 300, 100));
    EXPECT_FALSE(picks[0].inUse);
    EXPECT_EQ(picks[1].position.lon, 2);
    EXPECT_EQ(picks[2].position.lon, 4);
    // Slot 0 with its own mode simply empties.
    ASSERT_TRUE(PickLightAt(picks, lights, 0, 200, 100)); // off: 4 alone in slot 2
    // With 4 alone in slot 2, picking 1 and then 3 moves it down to slot 0, which fills the slots
    // again without dropping a light.
    ASSERT_TRUE(PickLightAt(picks, lights, 0, 100, 100));
    ASSERT_TRUE(PickLightAt(picks, lights, 0, 300, 100));
    EXPECT_EQ(picks[0].position.lon, 4);
    // Nothing is older than slot 0, so no slot has to move: 1 and 3 stay in slots 1 and 2.
    ASSERT_TRUE(PickLightAt(picks, lights, 0, 400, 100));
    EXPECT_FALSE(picks[0].inUse);
    EXPECT_TRUE(picks[1].inUse);
}

TEST(ChartLightPicksTest, APickKeepsEveryLightDrawnAtThePoint)
{
    // The click at 105 is 5 pixels from the two entries at 100 and 4 from the light at 101, so
    // these three are within tolerance. The nearer one does not win here; the light that comes
    // earlier in the list does, with both of its sectors.
    std::vector<LightEntry> lights{Light(50, 50, 9), Light(100, 100, 1, 100, 900),
                                   Light(100, 100, 1, 900, 2000), Light(101, 100, 5)};
    PickedLights picks;
    ASSERT_TRUE(PickLightAt(picks, lights, 0, 105, 100));
    ASSERT_EQ(picks[2].entries.size(), 2u) << "the two sectors of the light, not its neighbour";
    // The sectors keep their list order, so the one from 900 to 2000 comes second.
    EXPECT_EQ(picks[2].entries[1].sectorFrom, 900);
    ClearPickedLights(picks);
    EXPECT_FALSE(picks[2].inUse);
    EXPECT_FALSE(PickLightAt(picks, {}, 0, 100, 100)) << "no lights, nothing picked";
}

// The light's height goes in as tenths, 250 for the 25 under the second root, while the bridge
// height goes in whole. 18.72 miles at 10 pixels is 187.2, given as 187.
TEST(ChartLightPicksTest, HorizonRadiusOfBridgeAndLightHeights)
{
    // 2.08 * (sqrt(16) + sqrt(25)) = 18.72 miles at 10 pixels a mile.
    EXPECT_EQ(LightHorizonRadius(10.0, 16.0, 250), 187);
    EXPECT_EQ(LightHorizonRadius(10.0, 0.0, 0), 0);
    // The product is finite as a double but far outside the range of an integer, so it has to be
    // caught before the conversion, whose result would otherwise be undefined.
    EXPECT_EQ(LightHorizonRadius(1e300, 16.0, 250), 0)
        << "an absurd scale draws nothing rather than overflow";
}

TEST(ChartLightPicksTest, CameraCaptionsFromTheLightsUnderTheAim)
{
    // Turns a list of names into the lookup by light index that CameraLightAt takes. The inner
    // lambda holds its own copy of the names, so it does not depend on the lifetime of the vector
    // passed in.
    const auto describe = [](const std::vector<std::string>& names) {
        return [names](int i) { return names[static_cast<std::size_t>(i)]; };
    };
    const TPoint aim{300, 300};
    struct Case {
        const char* what;
        std::vector<LightEntry> lights;
        std::vector<std::string> descriptions;
        int index;
        const char *line1, *line2;
    };
    // Lights at 310 are 10 pixels from the aim and count; the one at 330 is 30 pixels off and does
    // not. A false inSector rules out a light with a real sector, such as 100 to 200, but not an
    // all-round one.
    const Case cases[] = {
        {"none near", {Light(330, 300, 1, 1800, 1800, false, "Fl 5s")}, {"A"}, -1, "", ""},
        {"all-round with a name",
         {Light(310, 300, 1, 1800, 1800, false, "Fl 5s")},
         {"Pier"},
         0,
         "Pier",
         "Fl 5s"},
        {"all-round without a name", {Light(310, 300, 1, 1800, 1800, false, "Fl 5s")}, {""}, 0, "Fl 5s", ""},
        {"sector out of sight", {Light(310, 300, 1, 100, 200, false, "Iso WRG")}, {"X"}, -1, "", ""},
        // The narrower sector wins; the wider is the second, whichever comes first.
        {"wide first",
         {Light(310, 300, 1, 0, 1800, true, "Wide"), Light(310, 300, 1, 100, 200, true, "Narrow")},
         {"W", "N"},
         1,
         "Narrow",
         "Wide"},
        {"narrow first",
         {Light(310, 300, 1, 100, 200, true, "Narrow"), Light(310, 300, 1, 0, 1800, true, "Wide")},
         {"N", "W"},
         0,
         "N",
         "Narrow"}, // the wider one is never taken after it
        {"best without text",
         {Light(310, 300, 1, 0, 1800, true, "Wide"), Light(310, 300, 1, 100, 200, true, "")},
         {"Harbour", "N"},
         1,
         "Harbour",
         "Wide"},
        {"second without text",
         {Light(310, 300, 1, 0, 1800, true, ""), Light(310, 300, 1, 100, 200, true, "Narrow")},
         {"Harbour", "N"},
         1,
         "Harbour",
         "Narrow"},
    };
    for (const Case& c : cases) {
        const CameraLightCaption got = CameraLightAt(c.lights, aim, describe(c.descriptions));
        EXPECT_EQ(got.index, c.index) << c.what;
        EXPECT_EQ(got.line1, c.line1) << c.what;
        EXPECT_EQ(got.line2, c.line2) << c.what;
    }
}

TEST(ChartNoticeStatesTest, BetterEncIsTheHighestEncBandAboveTheSelectedOne)
{
    const auto level = [](int band, std::uint32_t scale, bool enc) {
        TMapViewScaleLevel l;
        l.band = band;
        l.scale = scale;
        l.enc = enc ? 1 : 0;
        return l;
    };
    // Band 6 is the highest but not an ENC, so it is passed over. Selected band 1 has ENC bands 2
    // and 5 above it and gets the 12000 of band 5; selected band 5 has only band 6 above it and
    // gets kNoBetterScale.
    const std::vector<TMapViewScaleLevel> levels{level(2, 350000, true), level(5, 12000, true),
                                                 level(6, 5000, false)};
    const struct {
        int selected;
        std::uint32_t scale;
    } cases[] = {{1, 12000}, {4, 12000}, {5, kNoBetterScale}, {6, kNoBetterScale}};
    for (const auto& c : cases)
        EXPECT_EQ(BetterEncScale(levels, c.selected), c.scale) << c.selected;
    EXPECT_EQ(BetterEncScale({level(6, 5000, false)}, 0), kNoBetterScale) << "no ENC band";
    EXPECT_EQ(BetterEncHint(false, 12000), QStringLiteral("At centre. Click to set scale 1:12000"));
    EXPECT_EQ(BetterEncHint(true, 8000), QStringLiteral("At own ship. Click to set scale 1:8000"));
}

TEST(ChartNoticeStatesTest, OnlyAFixedPeriodWithoutTodayIsNotRealTime)
{
    // Today is day 150 in these cases. Choices 0 and 8 are not reported although 100 to 100 does
    // not hold 150, so the range counts only for choices 10 and 11 here. Both ends belong to the
    // range: 150 to 150 holds today.
    const struct {
        int choice;
        double start, stop;
        bool notRealTime;
    } cases[] = {
        {0, 100, 100, false},  // today
        {8, 100, 100, false},  // a number of days ahead
        {10, 100, 100, true},  // the route's range, before today
        {11, 100, 200, false}, // custom, holding today
        {11, 201, 300, true},  // custom, after today
        {11, 150, 150, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateRangeExcludesToday(c.choice, 12, 150, c.start, c.stop), c.notRealTime) << c.choice;
    // 45658 is 1 January 2025.
    EXPECT_EQ(NotRealTimeHint(45658, 45658),
              QStringLiteral("Display is based on date 01 Jan 2025. Click to extend range to current date."));
    // Equal start and stop give the wording with one date, different ones the wording with a
    // range. 45689 is 31 days after 45658, hence 1 February.
    EXPECT_EQ(NotRealTimeHint(45658, 45689),
              QStringLiteral("Display is based on viewing date range from 01 Jan "
                             "2025 to 01 Feb 2025.\nClick to extend range to "
                             "current date."));
}

TEST(ChartNoticeStatesTest, OutdatedChartInformation)
{
    TMapLegendData plain, s63;
    plain.databaseName = "(S57) Harbour";
    plain.cellName = "US5AK5SI.000";
    s63.databaseName = "(S63-A)";
    s63.cellName = "GB100002";
    // Records each question, so the test can tell a database that was skipped from one that was
    // asked and found current.
    std::vector<std::pair<std::string, std::string>> asked;
    const auto outdated = [&](const std::string& database, const std::string& cell) {
        asked.emplace_back(database, cell);
        return cell == "US5AK5SI";
    };
    EXPECT_EQ(ChartInfoOutdatedCount({s63, plain}, outdated, false), 1);
    ASSERT_EQ(asked.size(), 1u) << "only plain S-57 databases are asked";
    EXPECT_EQ(asked[0].second, "US5AK5SI") << "asked without the file extension";
    plain.cellName = "US5AK5SJ.000";
    EXPECT_EQ(ChartInfoOutdatedCount({plain}, outdated, false), 0);
    // The third argument adds to the count by itself: the callback finds US5AK5SJ current, and the
    // result is still 1.
    EXPECT_EQ(ChartInfoOutdatedCount({plain}, outdated, true), 1) << "danger results of outdated cells";
    EXPECT_EQ(ChartInfoOutdatedCount({plain}, nullptr, false), 0) << "without exchange-set records";
    EXPECT_EQ(ChartInfoOutdatedCount({plain}, nullptr, true), 0) << "nothing is checked without them";
    // The own ship off the view: the databases at its position are asked too.
    EXPECT_EQ(ChartInfoOutdatedCount({plain}, outdated, false, {{"(S57-B)", "US5AK5SI"}}), 1);
    EXPECT_EQ(ChartInfoOutdatedCount({plain}, outdated, false, {{"(S63-A)", "US5AK5SI"}}), 0);
    // Its most detailed dataset marked by the engine.
    EXPECT_EQ(ChartInfoOutdatedCount({plain}, outdated, false, {}, true), 1);
    EXPECT_EQ(ChartInfoOutdatedCount({plain}, nullptr, false, {}, true), 0);
    // The engine's marks of the shown datasets count each, whatever the database.
    TMapLegendData missing = s63, newer = s63;
    missing.hasProperty261 = true;
    newer.statusBit2 = true;
    EXPECT_EQ(ChartInfoOutdatedCount({missing, newer, plain}, outdated, false), 2);
    // A null callback overrides the engine's marks as well, just as it does the two flags above.
    EXPECT_EQ(ChartInfoOutdatedCount({missing}, nullptr, false), 0);
}

TEST(ChartNoticeStatesTest, CurrencyTextsNameEachOutdatedCellOnce)
{
    const auto row = [](const char* database, const char* cell) {
        TMapLegendData r;
        r.databaseName = database;
        r.cellName = cell;
        return r;
    };
    // One row is repeated to show that a cell is named once. The names follow the row order,
    // XX5DEMO1 before XX4DEMO1, which sorting would reverse.
    const std::vector<TMapLegendData> rows = {
        row("(S57) Harbour", "XX5DEMO1.000"), row("(S63-01)", "GB5X01NE"),
        row("(S57) Harbour", "XX5DEMO1.000"), row("(S57) Harbour", "XX4DEMO1.000")};
    std::set<std::string> old = {"XX5DEMO1"};
    // The set is captured by reference, so cells added or cleared later change the answers of this
    // same callback.
    const auto outdated = [&](const std::string&, const std::string& cell) { return old.count(cell) > 0; };
    // Both strings are reused by the later calls on purpose. An empty list of names clears text1
    // but leaves text2 as the previous call wrote it, so a filled text2 does not mean that a cell
    // is outdated now.
    std::string text1, text2 = "kept";
    ChartCurrencyTexts(OutdatedCellNames(rows, outdated), text1, text2);
    EXPECT_EQ(text1, "SSE 27 - ENC XX5DEMO1 is not up to date. MUST NOT be used for Primary NAVIGATION");
    EXPECT_EQ(text2,
              "SSE 27 - ENC XX5DEMO1 is not up to date.\nA New Edition, Re-issue or Update for this cell "
              "is missing and therefore\nMUST NOT be used for Primary NAVIGATION");
    old.insert("XX4DEMO1");
    old.insert("GB5X01NE"); // not a plain S-57 database: not asked
    ChartCurrencyTexts(OutdatedCellNames(rows, outdated), text1, text2);
    EXPECT_EQ(text1,
              "SSE 27 - ENCs XX5DEMO1, XX4DEMO1 are not up to date. MUST NOT be used for Primary NAVIGATION");
    EXPECT_EQ(text2,
              "SSE 27 - ENCs XX5DEMO1, XX4DEMO1 are not up to date.\nNew Editions, Re-issues or Updates for "
              "these cells are missing and therefore\nMUST NOT be used for Primary NAVIGATION");
    old.clear();
    ChartCurrencyTexts(OutdatedCellNames(rows, outdated), text1, text2);
    EXPECT_TRUE(text1.empty());
    EXPECT_NE(text2.find("XX4DEMO1"), std::string::npos) << "text 2 stays";
}

// The result gives the side of the deviation, not its size: 200 against 85 is 1, 50 against 85 is
// -1.
TEST(ChartNoticeStatesTest, BrightnessOffTheCalibratedBackLight)
{
    EXPECT_EQ(BrightnessOffCalibration(true, 200, 85), 1);
    EXPECT_EQ(BrightnessOffCalibration(true, 50, 85), -1);
    EXPECT_EQ(BrightnessOffCalibration(true, 85, 85), 0);
    EXPECT_EQ(BrightnessOffCalibration(false, 200, 85), 0) << "a monitor without back-light values";
}

TEST(StaticChartMarksTest, NorthArrowTurnsWithTheChart)
{
    // The arrow turns about (50, 50) with its tip 32 pixels out. At 90 the tip goes from the top,
    // (50, 18), to the left, (18, 50), so a positive rotation runs anticlockwise on a screen whose
    // y grows downward.
    const struct {
        double rotation;
        TPoint tip; // P4, the northern point
    } cases[] = {{0, {50, 18}}, {90, {18, 50}}, {-90, {82, 50}}, {180, {50, 82}}};
    for (const auto& c : cases) {
        const auto p = NorthArrowPoints(c.rotation);
        EXPECT_EQ(p[4].x, c.tip.x) << c.rotation;
        EXPECT_EQ(p[4].y, c.tip.y) << c.rotation;
    }
    EXPECT_EQ(NorthArrowPoints(0)[5].y, 8) << "the N above the tip";
}

TEST(TargetTrailsTest, TheButtonOfTheTargetsKindShowsItsTrail)
{
    TargetTrailSwitches only1, only2, onlyAis;
    only1.arpa1 = true;
    only2.arpa2 = true;
    onlyAis.ais = true;
    // For kinds 0 and 2 the id chooses the switch: 1001 and 2999 follow arpa1, 3001 follows arpa2,
    // and 3000 is already outside arpa1's range. Kind 4 follows ais, which does not cover kind 5.
    // Without a track nothing is shown, even with the right switch on.
    const struct {
        int kind, id;
        bool track;
        const TargetTrailSwitches& s;
        bool shown;
    } cases[] = {
        {0, 1001, true, only1, true}, {0, 1001, true, only2, false}, {0, 3001, true, only2, true},
        {2, 2999, true, only1, true}, {0, 3000, true, only1, false}, {4, 5, true, onlyAis, true},
        {4, 5, true, only1, false},   {4, 5, false, onlyAis, false}, {0, 1001, false, only1, false},
        {5, 5, true, onlyAis, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TargetTrailShown(c.kind, c.id, c.track, c.s), c.shown) << c.kind << " " << c.id;
}

TEST(LiveMarkersTest, WaypointNoteShowsItsFirstLineUpToEightyCharacters)
{
    // A line feed counts from index 2 on, and the cut is made one character before it, where the
    // carriage return of a pair stands. In "Buoy\r\n" it is at index 5, so 4 characters stay. The
    // limit of 80 still applies to a longer first line, such as the one of 85.
    const struct {
        std::string note, shown;
    } cases[] = {
        {"Buoy\r\nSecond line", "Buoy"},
        {std::string(100, 'x'), std::string(80, 'x')},
        {"", ""},
        {"\nA", "\nA"}, // a line feed in the first two characters does not end it
        {"AB\nC", "A"}, // the character before the line feed ends it
        {std::string(85, 'y') + "\r\nz", std::string(80, 'y')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaypointNoteText(c.note), c.shown) << c.note;
}

} // namespace
