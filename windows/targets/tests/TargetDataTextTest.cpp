// The target data window's texts of a slot, the simulated target's speed steps and new slot, and the
// past-track window's period lines and typed deviation.
#include "targets/TargetDataText.h"
#include "windows/targets/SimDlg.h"
#include "targets/TargetSlotIndex.h"
#include "windows/targets/TrackDlg.h"
#include "targets/tests/TargetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace targettest;

namespace {

// The common starting point of the target tests, which change single fields of it. The heading is
// in tenths of a degree, 452 for 45.2, while course and speed are plain floats. Fields not set
// here are zero, which the first test relies on for the IMO number, the arrival time and the size
// that read "---".
Arpa_typ Vessel()
{
    Arpa_typ t{};
    t.id = 244000001;
    t.mmsi = 244000001;
    t.kind = kKindAisVessel;
    t.speed = 12.3f;
    t.course = 45.0f;
    t.bearing = 7.26f;
    t.distance = 3.04f;
    t.cpa = kNotAvailable;
    t.tcpa = kNotAvailable;
    t.heading = 452;
    t.sog = 123;
    t.rot = 0;
    t.timeStamp = 7;
    t.aisFlags = 'B';
    t.posAccuracy = 1;
    std::strcpy(t.staticData.callSign, "PD12");
    return t;
}

TEST(TargetDataTextTest, VesselLines)
{
    Arpa_typ t = Vessel();
    const TargetDataTexts x = DescribeTarget(t, nullptr, RadarNames{});
    EXPECT_EQ(x.caption, QStringLiteral("AIS target"));
    EXPECT_EQ(x.id.value, QStringLiteral("  PD12")) << "call signs shorter than 6 get two blanks";
    // Bearings are padded to three digits before the point and rounded to one decimal, 7.26 to
    // 007.3. The distance is rounded too but not padded, 3.04 to 3.0.
    EXPECT_EQ(x.bearing.value, QStringLiteral("007.3 \u00B0"));
    EXPECT_EQ(x.distance.value, QStringLiteral("3.0"));
    EXPECT_EQ(x.course.label, QStringLiteral("COG:"));
    EXPECT_EQ(x.course.value, QStringLiteral("045.0 \u00B0"));
    EXPECT_EQ(x.speed.value, QStringLiteral("12.3"));
    EXPECT_EQ(x.cpa.value, QStringLiteral("-.--"));
    EXPECT_EQ(x.tcpa.value, QStringLiteral("-.-"));
    EXPECT_EQ(x.heading.value, QStringLiteral("045.2 \u00B0"));
    EXPECT_EQ(x.quality.value, QStringLiteral("HQ"));
    EXPECT_EQ(x.aisMmsi, QStringLiteral("244000001"));
    EXPECT_EQ(x.aisSecondChannel, QStringLiteral("07 B"));
    EXPECT_EQ(x.aisImo, QStringLiteral("---"));
    EXPECT_EQ(x.aisEta, QStringLiteral("---"));
    EXPECT_EQ(x.aisSize, QStringLiteral("---"));

    t.repeat = 2;
    // The special value of `sog` takes precedence over the float `speed`, which still holds 12.3
    // here.
    t.sog = 1022;
    t.navStatus = 11; // not a status of the list
    t.staticData.imo = 9074729;
    // The parts of the arrival time are judged one by one: month 0 and hour 24 turn to dashes,
    // while day 31 and minute 5 stay.
    t.staticData.etaDay = 31;
    t.staticData.etaMonth = 0;
    t.staticData.etaHour = 24;
    t.staticData.etaMinute = 5;
    // Length is bow plus stern, 100 + 20 = 120, and breadth is port plus starboard, 8 + 9 = 17.
    t.staticData.dimBow = 100;
    t.staticData.dimStern = 20;
    t.staticData.dimPort = 8;
    t.staticData.dimStarboard = 9;
    t.staticData.draught = 255;
    // One number feeds two texts: 71 falls in the seventies, "70  Cargo", and its last digit 1
    // gives category X.
    t.staticData.shipType = 71;
    const TargetDataTexts y = DescribeTarget(t, nullptr, RadarNames{});
    EXPECT_EQ(y.caption, QStringLiteral("AIS target (Repeated 2 times)"));
    EXPECT_EQ(y.speed.value, QStringLiteral(">102.1"));
    EXPECT_EQ(y.status.value, QStringLiteral("---"));
    EXPECT_EQ(y.aisImo, QStringLiteral("009074729"));
    EXPECT_EQ(y.aisEta, QStringLiteral("31/-- --:05"));
    EXPECT_EQ(y.aisSize, QStringLiteral("L:120   B:17 m")) << "draught 255 counts as none";
    EXPECT_EQ(y.aisShipType, QStringLiteral("70  Cargo"));
    EXPECT_EQ(y.aisCargo, QStringLiteral("Hazard or pollutant cat. X"));
}

TEST(TargetDataTextTest, KindsAndTheirShownLines)
{
    // A row lists what a kind shows and hides. The SAR aircraft has the same `kind` as a vessel
    // and is told apart by its navigation status alone; its heading line turns into an altitude.
    struct Case {
        std::int8_t kind;
        std::int8_t navStatus;
        const char* caption;
        bool cpaShown, courseShown, rotShown;
        const char* headingLabel; // "" hidden
    } cases[] = {
        {kKindRadar, 0, "Radar target", true, true, false, ""},
        {kKindSimulated, 0, "Simulated target", false, true, false, ""},
        {kKindAisVessel, kNavSarAircraft, "AIS SAR aircraft", false, true, false, "ALT:"},
        {kKindTextSender, 0, "Own ship AIS data", true, true, true, "HDG:"},
        {kKindAisStation, 0, "AIS Aid to Navigation", false, false, false, ""},
        {kKindProprietary, 0, "Seismic streamer", true, true, false, ""},
    };
    for (const Case& c : cases) {
        Arpa_typ t = Vessel();
        t.kind = c.kind;
        t.navStatus = c.navStatus;
        // The radar row gets the marker for missing AIS data, which goes with its hidden heading
        // line; the other rows keep 452, so a hidden heading there comes from the kind.
        t.heading = c.kind == kKindRadar ? kHeadingNoAisData : t.heading;
        const TargetDataTexts x = DescribeTarget(t, nullptr, RadarNames{});
        EXPECT_EQ(x.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(x.cpa.shown, c.cpaShown) << c.caption;
        EXPECT_EQ(x.course.shown, c.courseShown) << c.caption;
        EXPECT_EQ(x.rot.shown, c.rotShown) << c.caption;
        // A hidden line is mapped to an empty string, so one comparison checks both whether the
        // line shows and what its label says.
        EXPECT_EQ(x.heading.shown ? x.heading.label : QString(), QString::fromLatin1(c.headingLabel))
            << c.caption;
    }
    Arpa_typ sim = Vessel();
    sim.kind = kKindSimulated;
    sim.id = 4;
    EXPECT_EQ(DescribeTarget(sim, nullptr, RadarNames{}).id.value, QStringLiteral("s4"));
    Arpa_typ aircraft = Vessel();
    aircraft.navStatus = kNavSarAircraft;
    // For an aircraft the heading field carries the altitude in metres. Its speed is in whole
    // units, so 1022 reads ">1021" here and ">102.1" for the vessel above.
    aircraft.heading = 4094;
    EXPECT_EQ(DescribeTarget(aircraft, nullptr, RadarNames{}).heading.value, QStringLiteral(">4093 m"));
    aircraft.sog = 1022;
    EXPECT_EQ(DescribeTarget(aircraft, nullptr, RadarNames{}).speed.value, QStringLiteral(">1021"));
}

TEST(TargetDataTextTest, RadarTargetPageAndTwin)
{
    Arpa_typ radar = Vessel();
    radar.kind = kKindRadar;
    // With two radar names given, this number selects the second one for the caption. Further
    // down, with empty names, the caption falls back to "Radar target".
    radar.id = 3005;
    radar.heading = kHeadingNoAisData;
    radar.status = 'Q';
    radar.acquisition = 'M';
    radar.flags = kFlagCourseThroughWater | kFlagReference;
    TargetDataTexts x =
        DescribeTarget(radar, nullptr, RadarNames{QStringLiteral("X-band"), QStringLiteral("S-band")});
    EXPECT_EQ(x.caption, QStringLiteral("S-band target"));
    EXPECT_EQ(x.course.label, QStringLiteral("CTW:"));
    EXPECT_EQ(x.radarStatus, QStringLiteral("Acquiring target"));
    EXPECT_EQ(x.radarType, QStringLiteral("Reference"));
    EXPECT_EQ(x.radarAcquisition, QStringLiteral("Manual"));
    EXPECT_EQ(x.radarAlert, QStringLiteral("---"));
    EXPECT_FALSE(x.status.shown);

    // With TTD data and an AIS twin: the twin's status and voyage data, the radar's MMSI.
    radar.heading = 900;
    radar.status = 'T';
    radar.flags = kFlagFromTtd | kFlagRadarCpaAlarm | kFlagRadarCpaAcknowledged;
    radar.staticData.mmsi = 244000009;
    Arpa_typ twin = Vessel();
    twin.navStatus = 5;
    std::strcpy(twin.staticData.destination, "ROTTERDAM");
    x = DescribeTarget(radar, &twin, RadarNames{});
    EXPECT_EQ(x.caption, QStringLiteral("Radar target (AIS)"));
    EXPECT_EQ(x.radarStatus, QStringLiteral("Activated on radar"));
    EXPECT_EQ(x.radarType, QStringLiteral("AIS"));
    EXPECT_EQ(x.radarAlert, QStringLiteral("CPA alarm (acknowledged)"));
    EXPECT_EQ(x.status.value, QStringLiteral("Moored"));
    EXPECT_EQ(x.aisDestination, QStringLiteral("ROTTERDAM"));
    EXPECT_EQ(x.aisMmsi, QStringLiteral("244000009"));
    // The twin does carry a time stamp and 'B', yet this text stays empty for a radar target: not
    // everything is taken over from the twin.
    EXPECT_TRUE(x.aisSecondChannel.isEmpty());
}

TEST(TargetDataTextTest, SmallTables)
{
    // The ends of the range are special: -128 is no data, and 127 and -127 are turns beyond the
    // scale, to starboard and to port. Between them the scale is not linear: 10 stands for (10 /
    // 4.733) squared, about 4.5.
    const std::pair<int, const char*> rot[] = {{-128, "---.-"},    {0, "0"},    {127, "stbd >10"},
                                               {-127, "port >10"}, {10, "4.5"}, {-10, "-4.5"}};
    for (const auto& [value, text] : rot)
        EXPECT_EQ(RateOfTurnText(value), QString::fromLatin1(text)) << value;
    // Most of these numbers fall back to their decade, 25 to 20 and 99 to 90, but 37 has a text of
    // its own. 56 shows that a number inside a used range can still have no text.
    const std::pair<int, const char*> types[] = {
        {25, "20  Wing-In-Ground"}, {37, "37  Pleasure craft"}, {56, "---"}, {99, "90  Other"}, {0, "---"}};
    for (const auto& [value, text] : types)
        EXPECT_EQ(ShipTypeText(value), QString::fromLatin1(text)) << value;
    EXPECT_EQ(CargoText(36), QStringLiteral("---"));
    EXPECT_EQ(CargoText(84), QStringLiteral("Hazard or pollutant cat. OS"));
    EXPECT_EQ(AidTypeText(31), QStringLiteral("Light Vessel/LANBY/Rigs"));
    EXPECT_EQ(AidTypeText(32), QStringLiteral("---"));
    EXPECT_EQ(NavStatusText(14, "SART ACTIVE"), QStringLiteral("SART ACTIVE"));

    // The two low bits hold one position state, 0 to 3, while 4 and 8 add a text each, so 2 | 4 |
    // 8 gives three pieces. The blank after a position text separates it from the next piece and
    // stays when nothing follows.
    const std::pair<int, const char*> aton[] = {{0, "In position"},
                                                {1, "Virtual "},
                                                {2, "Off Posn "},
                                                {3, "Missing "},
                                                {2 | 4 | 8, "Off Posn Unlit Racon err"}};
    for (const auto& [flags, text] : aton) {
        Arpa_typ s = Vessel();
        s.kind = kKindAisStation;
        s.aisFlags = static_cast<std::uint8_t>(flags);
        EXPECT_EQ(DescribeTarget(s, nullptr, RadarNames{}).atonStatus, QString::fromLatin1(text)) << flags;
    }
}

TEST(SimulatedTargetTest, SpeedSteps)
{
    // The step grows with the speed: 0.1 at 3, 0.2 at 7, 1 at 50 and 10 at 150. At 499 a step up
    // and at 0 a step down leave the speed as it is.
    const struct {
        float from;
        float up, down;
    } cases[] = {{3.0f, 3.1f, 2.9f},       {7.0f, 7.2f, 6.8f},       {50.0f, 51.0f, 49.0f},
                 {150.0f, 160.0f, 140.0f}, {499.0f, 499.0f, 489.0f}, {0.1f, 0.2f, 0.0f},
                 {0.0f, 0.1f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(SteppedSimSpeed(c.from, true), c.up, 1e-4) << c.from;
        EXPECT_NEAR(SteppedSimSpeed(c.from, false), c.down, 1e-4) << c.from;
    }
}

TEST(SimulatedTargetTest, NewTargetTakesTheFirstFreeSlotAndANumberOfItsOwn)
{
    TargetState state;
    // Slot 0 is taken by hand, in the table and in the number index alike, so the first free slot
    // is 1. The new target's number is counted separately from the slots and starts at 1 as well.
    TargetTable[0].id = 1001;
    IndexSlotId(0, -1, 1001);
    const GeoPoint start{100, 200};
    const int first = NewSimulatedTarget(start, 5000);
    const int second = NewSimulatedTarget(start, 5000);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(TargetTable[first].id, 1);
    EXPECT_EQ(TargetTable[second].id, 2);
    EXPECT_EQ(TargetTable[first].kind, kKindSimulated);
    EXPECT_EQ(TargetTable[first].trackPos[kTrackPoints], start);
    EXPECT_EQ(TargetTable[first].trackTime[kTrackPoints], 5000);
    EXPECT_STREQ(TargetTable[first].label, "SIM. TARGET");
    EXPECT_EQ(IndexedSlotOfId(2), second);
    // Slot 1 and number 1 become free while the second target keeps slot 2 and number 2; the next
    // target has to fill the gap, not go on with 3.
    FreeTargetSlot(first);
    EXPECT_EQ(NewSimulatedTarget(start, 5000), first) << "a freed number is given again";
    EXPECT_EQ(TargetTable[first].id, 1);
}

TEST(PastTrackSettingsTest, PeriodLinesAndDays)
{
    const std::pair<double, int> lines[] = {{0.0, 2},   {0.5, 1},   {1.0 / 24, 0}, {1.0, 3},  {2.0, 4},
                                            {3.0, 5},   {7.0, 6},   {14.0, 7},     {30.0, 8}, {90.0, 9},
                                            {1000, 10}, {2000, -1}, {5000, -1}};
    for (const auto& [days, line] : lines) {
        EXPECT_EQ(TrackPeriodLine(days, 11), line) << days;
        if (line > 0) {
            EXPECT_EQ(TrackPeriodDays(line, 1.0), days) << line;
        }
    }
    EXPECT_EQ(TrackPeriodLine(2500, 12), 11);
    EXPECT_DOUBLE_EQ(TrackPeriodDays(0, 6.0), 0.25);
}

TEST(PastTrackSettingsTest, TypedDeviation)
{
    // "1." and ",5" are refused for the separator at the end or the start, "abc" because it does
    // not convert. "2.5" passes although it lies beyond the window's arrows: the range is checked
    // by the window, not by the parser.
    const struct {
        const char* text;
        bool ok;
        int hundredths;
    } cases[] = {{"0.25 NM", true, 25}, {"0,5", true, 50}, {" 1.00 NM ", true, 100}, {"1.", false, 0},
                 {",5", false, 0},      {"", false, 0},    {"abc", false, 0},        {"2.5", true, 250}};
    for (const auto& c : cases) {
        int h = 0;
        EXPECT_EQ(ParseTrackDeviation(QString::fromLatin1(c.text), h), c.ok) << c.text;
        // The number is compared only after success, as a refused text leaves `h` untouched.
        if (c.ok) {
            EXPECT_EQ(h, c.hundredths) << c.text;
        }
    }
}

} // namespace
