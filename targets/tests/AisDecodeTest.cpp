// AIS message decoding: bit fields, each message type into the table, refusal of damaged payloads.
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "state/SetupParameters.h"
#include "targets/AisBits.h"
#include "targets/AisMessage.h"
#include "targets/TargetHooks.h"
#include "targets/tests/TargetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace targettest;

namespace {

// Converts degrees to the integer a message carries: 600000 units per degree is 1/10000 minute.
// Rounding matters because 5.1 * 600000 may land just below 3060000 in binary, and truncation
// would then be one unit off.
long long Raw(double degrees, double unitsPerDegree = 600000.0)
{
    return std::llround(degrees * unitsPerDegree);
}

std::string PositionReport(std::uint32_t mmsi, double lon, double lat, int navStatus = 0, int sog = 120,
                           int heading = 90, int repeat = 0, int type = 1)
{
    return PayloadBuilder()
        .Add(type, 6)
        .Add(repeat, 2)
        .Add(mmsi, 30)
        .Add(navStatus, 4)
        .Signed(-128, 8)
        .Add(sog, 10)
        .Add(1, 1)
        .Signed(Raw(lon), 28)
        .Signed(Raw(lat), 27)
        .Add(455, 12)
        .Add(heading, 9)
        .Add(33, 6)
        .Add(0, 25)
        .Armoured();
}

// Builds all 424 bits of a type 5 message, 71 characters after armouring. The four dimensions (bow
// 100, stern 20, port 6, starboard 7) differ from each other, so a swapped pair shows up. The
// arrival time goes in as month, day, hour, minute: 21 May, 12:30.
std::string StaticVoyage(std::uint32_t mmsi, const std::string& name)
{
    return PayloadBuilder()
        .Add(5, 6)
        .Add(0, 2)
        .Add(mmsi, 30)
        .Add(0, 2)
        .Add(9123456, 30)
        .Text("PD1234", 7)
        .Text(name, 20)
        .Add(70, 8)
        .Add(100, 9)
        .Add(20, 9)
        .Add(6, 6)
        .Add(7, 6)
        .Add(1, 4)
        .Add(5, 4)
        .Add(21, 5)
        .Add(12, 5)
        .Add(30, 6)
        .Add(65, 8)
        .Text("ROTTERDAM", 20)
        .Add(0, 1)
        .Add(0, 1)
        .Armoured();
}

// Part A of type 24: the two bits after the MMSI are the part number, 0 here, and the name follows
// at once.
std::string StaticReportA(std::uint32_t mmsi, const std::string& name)
{
    return PayloadBuilder().Add(24, 6).Add(0, 2).Add(mmsi, 30).Add(0, 2).Text(name, 20).Armoured();
}

// Part B of type 24, with part number 1. It carries ship type, a vendor text, call sign and
// dimensions but no name, so the name has to come from part A.
std::string StaticReportB(std::uint32_t mmsi)
{
    return PayloadBuilder()
        .Add(24, 6)
        .Add(0, 2)
        .Add(mmsi, 30)
        .Add(1, 2)
        .Add(37, 8)
        .Text("GRMN123", 7)
        .Text("DK7547", 7)
        .Add(8, 9)
        .Add(3, 9)
        .Add(3, 6)
        .Add(1, 6)
        .Add(0, 6)
        .Armoured();
}

// googletest builds a new fixture object for each test, so each body starts with a newly
// constructed TargetState. The tests count on this when they expect the first new target in slot
// 0.
class AisDecodeTest : public ::testing::Test {
protected:
    TargetState state;
};

TEST(AisBitsTest, SixBitArmouring)
{
    struct Case {
        char c;
        unsigned value;
    };
    // The cases sit on the edges of the two armouring ranges: 'W' is 87 - 48 = 39 and the next
    // value, 40, is '`', 96 - 56. 'X', 'x', '/' and the terminator lie just outside the ranges and
    // must give 0.
    for (const Case& c : {Case{'0', 0}, Case{'W', 39}, Case{'`', 40}, Case{'w', 63}, Case{'X', 0},
                          Case{'x', 0}, Case{'/', 0}, Case{'\0', 0}})
        EXPECT_EQ(SixBitValue(c.c), c.value) << c.c;
}

TEST(AisBitsTest, FieldsAcrossCharacters)
{
    // "w0w" = 111111 000000 111111
    EXPECT_EQ(GetAisBits("w0w", 0, 5, 6), 63u);
    // The arguments after the text are the character, the bit within it (5 is the highest) and the
    // length. From bit 2 of 'w', three ones are left, then three zeros come from '0'.
    EXPECT_EQ(GetAisBits("w0w", 0, 2, 6), 0b111000u);
    // One bit of the first 'w', all six of '0' and one of the last 'w': a field that spans three
    // characters.
    EXPECT_EQ(GetAisBits("w0w", 0, 0, 8), 0b10000001u);
    EXPECT_EQ(GetAisBits("w0w", 1, 5, 12), 0b000000111111u);
    // Here the start is a plain bit offset into the payload: offset 3 is bit 2 of character 0, the
    // same place as in the 0, 2 call above.
    EXPECT_EQ(GetAisField("w0w", 3, 9), 0b111000000u);
    // Bits beyond the payload read as zero, never past its end.
    EXPECT_EQ(GetAisBits("w", 0, 5, 12), 0b111111000000u);
    // The start itself lies beyond the one-character payload, so all 30 bits are missing.
    EXPECT_EQ(GetAisBits("w", 5, 5, 30), 0u);
    // Takes 3 bits downwards from bit 3 of a single value: bits 3, 2 and 1 of 101100 are 1, 1, 0.
    EXPECT_EQ(ExtractBits(0b101100, 3, 3), 0b110u);
}

TEST(AisBitsTest, TextDropsTrailingBlanksAndAtSigns)
{
    char out[32];
    // The blank between B and C has to survive; the mixed run of blanks and at signs at the end
    // has to go.
    const std::string payload = PayloadBuilder().Text("AB C  @@", 8).Armoured();
    GetAisTextAt(payload.c_str(), out, 0, 8);
    EXPECT_STREQ(out, "AB C");
    // A text made up only of fill must end as an empty string, so trimming has to stop at the
    // start of the buffer.
    const std::string empty = PayloadBuilder().Text("@@@  ", 5).Armoured();
    GetAisTextAt(empty.c_str(), out, 0, 5);
    EXPECT_STREQ(out, "");
}

TEST_F(AisDecodeTest, PositionReportCreatesAnActiveTarget)
{
    // The target comes out about 4.9 from own position, well inside this range, which is why it is
    // expected to be active at once.
    TargetTable.TargetSettings.ActivationRange = 20.0f;
    EXPECT_EQ(Decode(PositionReport(244123456, 5.1, 52.05)), 2);
    ASSERT_EQ(TargetTable.CurrentTargetSlot, 0);
    const Arpa_typ& t = TargetTable[0];
    EXPECT_EQ(t.id, 244123456);
    EXPECT_EQ(t.mmsi, 244123456u);
    EXPECT_EQ(t.kind, kKindAisVessel);
    EXPECT_EQ(t.status, 'T');
    // Speed and course arrive in tenths and are stored as whole units with a fraction: 120 becomes
    // 12.0 and 455 becomes 45.5. Heading goes the other way, from whole degrees to tenths: 90
    // becomes 900.
    EXPECT_FLOAT_EQ(t.speed, 12.0f);
    EXPECT_FLOAT_EQ(t.course, 45.5f);
    EXPECT_EQ(t.heading, 900);
    EXPECT_EQ(t.rot, -128);
    EXPECT_EQ(t.timeStamp, 33);
    EXPECT_EQ(t.aisFlags, 'A');
    EXPECT_EQ(t.pos, (GeoPoint{deg2nrm(5.1), deg2nrm(52.05)}));
    EXPECT_EQ(t.reportPos, t.pos);
    EXPECT_NEAR(t.distance, 4.9f, 0.2f);
    EXPECT_EQ(t.active, 1);
    EXPECT_EQ(t.staticData.epfd, kEpfdNotOverAir); // not in the register
    // Stays set while no static data have come in; the static voyage test below sees it return to
    // 0 after the register has been written.
    EXPECT_EQ(t.registerPending, 1);
}

TEST_F(AisDecodeTest, HeadingNotAvailableAndNegativeLongitude)
{
    // A heading field of 511 means not available. It must become the special value and not be
    // scaled by ten like a real heading.
    Decode(PositionReport(244123456, 5.1, 52.05, 0, 120, 511));
    EXPECT_EQ(TargetTable[0].heading, kHeadingNotInReport);
    // -0.0001 minute of longitude: all 28 bits set.
    TargetTable.TargetClock.ownPosition = GeoPoint{0, deg2nrm(52.0)};
    // Raw turns this longitude into -1. Without sign extension from 28 bits it would read as
    // 268435455 and fall far off the earth.
    Decode(PositionReport(244123457, -1.0 / 600000.0, 52.0));
    EXPECT_EQ(aisDecoder.AisMessage.lonRaw, -1);
    EXPECT_EQ(TargetTable[1].pos.lon, deg2nrm(-1.0 / 600000.0));
}

TEST_F(AisDecodeTest, PositionsNotAvailableOffTheEarthOrOutOfRangeAreDropped)
{
    struct Case {
        double lon, lat;
        const char* why;
    };
    // The position at 8.0 degrees east is refused under this hide range and accepted below once
    // the range is 200, so the setting decides that case. The other three fail on the coordinates
    // themselves.
    TargetTable.TargetSettings.SleepingHideRange = 20;
    TargetTable.TargetSettings.ActivationRange = 10.0f;
    for (const Case& c :
         {Case{181.0, 52.0, "longitude not available"}, Case{5.0, 91.0, "latitude not available"},
          Case{5.0, 100.0, "latitude off the earth"}, Case{8.0, 52.0, "beyond 50 NM"}}) {
        // Longitude 181 is 108600000 raw and latitude 91 is 54600000, the values for not
        // available. Latitude 100 still fits in 27 signed bits, so the decoder has to reject it by
        // range.
        EXPECT_EQ(Decode(PositionReport(244000001, c.lon, c.lat)), 0) << c.why;
        // An id of -1 marks a free slot; a refused report must not leave one half filled.
        EXPECT_EQ(TargetTable[0].id, -1) << c.why;
    }
    TargetTable.TargetSettings.SleepingHideRange = 200;
    EXPECT_EQ(Decode(PositionReport(244000001, 8.0, 52.0)), 2) << "within a wider hide range";
}

TEST_F(AisDecodeTest, OwnMmsiZeroSenderAndUnknownTypesAreIgnored)
{
    // The same sender is refused here but accepted in OwnVesselReportsGoToTheOwnSlotOnly, where
    // Decode is called with 2 for own-vessel sentences.
    SetupParameters.mmsi = 244000009;
    EXPECT_EQ(Decode(PositionReport(244000009, 5.0, 52.0)), 0);
    // Types 27 and 4 are sent with a full-length payload and a valid position, so the type number
    // alone causes the refusal.
    EXPECT_EQ(Decode(PositionReport(244000008, 5.0, 52.0, 0, 120, 90, 0, 27)), 0);
    EXPECT_EQ(Decode(PositionReport(244000008, 5.0, 52.0, 0, 120, 90, 0, 4)), 0);
    EXPECT_EQ(Decode(PositionReport(0, 5.0, 52.0)), 0);
    EXPECT_EQ(Decode(StaticReportA(0, "NOBODY")), 0);
    // Looks at the whole table, since a wrongly accepted report need not have landed in slot 0.
    // ASSERT stops at the first used slot instead of reporting each one.
    for (int slot = 0; slot < kTargetSlots; ++slot)
        ASSERT_EQ(TargetTable[slot].id, -1);
}

TEST_F(AisDecodeTest, StaticVoyageDataWaitForTheTargetsFirstPosition)
{
    std::vector<AisRegisterRecord> stored;
    // The hook refers to a local of this test, so it is usable only while the body runs.
    TargetHooks.registerStore = [&](const AisRegisterRecord& r) { stored.push_back(r); };
    // The result is 0 because no slot changed, yet the data are held by MMSI: the position report
    // below brings the name in without another static message.
    EXPECT_EQ(Decode(StaticVoyage(244123456, "NOORDZEE")), 0);
    EXPECT_EQ(TargetTable[0].id, -1) << "static data never create a target";
    EXPECT_TRUE(stored.empty());
    Decode(PositionReport(244123456, 5.1, 52.05));
    EXPECT_STREQ(TargetTable[0].label, "NOORDZEE") << "the static data held are applied";
    Decode(StaticVoyage(244123456, "NOORDZEE"));
    const Arpa_typ& t = TargetTable[0];
    EXPECT_STREQ(t.label, "NOORDZEE");
    EXPECT_STREQ(t.staticData.name, "NOORDZEE");
    EXPECT_STREQ(t.staticData.callSign, "PD1234");
    EXPECT_STREQ(t.staticData.destination, "ROTTERDAM");
    EXPECT_EQ(t.staticData.imo, 9123456);
    EXPECT_EQ(t.staticData.dimBow, 100);
    EXPECT_EQ(t.staticData.dimStarboard, 7);
    EXPECT_EQ(t.staticData.draught, 65);
    EXPECT_EQ(t.staticData.etaDay, 21);
    // One write in total up to here. The decode that follows repeats identical data and must not
    // add a second.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].mmsi, 244123456u);
    // The message itself carried 1 in this field; the register copy is marked as not received over
    // the air instead.
    EXPECT_EQ(stored[0].staticData.epfd, kEpfdNotOverAir);
    EXPECT_EQ(t.registerPending, 0);
    Decode(StaticVoyage(244123456, "NOORDZEE"));
    EXPECT_EQ(stored.size(), 1u) << "written to the register once";
}

TEST_F(AisDecodeTest, ClassBStaticPartsFillTheirFields)
{
    // Part B is sent before the vessel has a slot, to check that it is kept until the first
    // position.
    EXPECT_EQ(Decode(StaticReportB(211736530)), 0);
    EXPECT_EQ(TargetTable[0].id, -1) << "part B of an MMSI without a slot changes nothing";

    // Type 18 has no navigational status and no rate of turn, so eight spare bits stand before the
    // speed. Course 1800 is 180.0 degrees and heading 511 is not available.
    const std::string classB = PayloadBuilder()
                                   .Add(18, 6)
                                   .Add(0, 2)
                                   .Add(211736530, 30)
                                   .Add(0, 8)
                                   .Add(55, 10)
                                   .Add(0, 1)
                                   .Signed(Raw(5.02), 28)
                                   .Signed(Raw(52.01), 27)
                                   .Add(1800, 12)
                                   .Add(511, 9)
                                   .Add(20, 6)
                                   .Add(0, 29)
                                   .Armoured();
    EXPECT_EQ(Decode(classB), 2);
    const Arpa_typ& t = TargetTable[0];
    // The report has no status field to copy, so this value can only come from the message type.
    EXPECT_EQ(t.navStatus, kNavClassB);
    // The part B received before the first position is applied once the target is there.
    EXPECT_STREQ(t.staticData.destination, "GRMN123 AiS class B");
    EXPECT_STREQ(t.staticData.callSign, "DK7547");
    EXPECT_FLOAT_EQ(t.speed, 5.5f);
    Decode(StaticReportA(211736530, "LIBERTAS"));
    EXPECT_STREQ(t.label, "LIBERTAS");
    // Parts A and B fill different fields of one record. After this second part B the name from
    // part A must still be there.
    Decode(StaticReportB(211736530));
    EXPECT_STREQ(t.staticData.name, "LIBERTAS");
    EXPECT_STREQ(t.staticData.callSign, "DK7547");
    EXPECT_STREQ(t.staticData.destination, "GRMN123 AiS class B");
    EXPECT_EQ(t.staticData.shipType, 37);
    EXPECT_EQ(t.staticData.dimBow, 8);
    // Part B has no draught, so 255 stands in the field; the comparison with the gpsd logs expects
    // the same value.
    EXPECT_EQ(t.staticData.draught, 255);
}

TEST_F(AisDecodeTest, AidToNavigationBecomesAStation)
{
    // A full 272-bit type 21 message. The name lies before the position and the dimensions after
    // it, unlike in the vessel reports.
    const std::string aton = PayloadBuilder()
                                 .Add(21, 6)
                                 .Add(0, 2)
                                 .Add(992446001, 30)
                                 .Add(14, 5)
                                 .Text("BUOY 7", 20)
                                 .Add(1, 1)
                                 .Signed(Raw(5.05), 28)
                                 .Signed(Raw(52.02), 27)
                                 .Add(1, 9)
                                 .Add(2, 9)
                                 .Add(3, 6)
                                 .Add(4, 6)
                                 .Add(1, 4)
                                 .Add(12, 6)
                                 .Add(1, 1)
                                 .Add(0xFF, 8)
                                 .Add(0, 1)
                                 .Add(1, 1)
                                 .Add(0, 2)
                                 .Armoured();
    Decode(StaticVoyage(244123456, "NOORDZEE")); // leaves its data in the decoded-message record
    EXPECT_EQ(Decode(aton), 2);
    const Arpa_typ& t = TargetTable[0];
    EXPECT_EQ(t.kind, kKindAisStation);
    EXPECT_EQ(t.navStatus, kNavAidToNavigation);
    EXPECT_STREQ(t.label, "BUOY 7");
    EXPECT_EQ(t.staticData.shipType, 14);
    EXPECT_EQ(t.staticData.dimStern, 2);
    // Several single flags are packed into one number, here 15. The value 2 is the off-position
    // bit and 1 the virtual-aid bit, the two that the log comparison checks separately.
    EXPECT_EQ(t.aisFlags, 2 + 4 + 8 + 1);
    EXPECT_EQ(t.heading, kHeadingNotInReport);
    // Type 21 carries neither call sign nor destination. If the record were not cleared, PD1234
    // and ROTTERDAM from the voyage message decoded just before would show up here.
    EXPECT_STREQ(t.staticData.callSign, "");
    EXPECT_STREQ(t.staticData.destination, "");
}

TEST_F(AisDecodeTest, SarAircraftIsAlwaysActiveWithSpeedInKnots)
{
    // With a zero range, distance cannot be what makes the target active; the aircraft type has to
    // do it.
    TargetTable.TargetSettings.ActivationRange = 0.0f;
    const std::string sar = PayloadBuilder()
                                .Add(9, 6)
                                .Add(0, 2)
                                .Add(111232511, 30)
                                .Add(300, 12)
                                .Add(120, 10)
                                .Add(0, 1)
                                .Signed(Raw(5.2), 28)
                                .Signed(Raw(52.1), 27)
                                .Add(900, 12)
                                .Add(10, 6)
                                .Add(1, 1)
                                .Add(0, 7)
                                .Add(1, 1)
                                .Add(0, 25)
                                .Armoured();
    EXPECT_EQ(Decode(sar), 2);
    const Arpa_typ& t = TargetTable[0];
    EXPECT_EQ(t.navStatus, kNavSarAircraft);
    // Raw 120 stays 120 knots for an aircraft, while the same raw value in a vessel report gives
    // 12.0.
    EXPECT_FLOAT_EQ(t.speed, 120.0f);
    EXPECT_EQ(t.heading, 300) << "altitude";
    EXPECT_EQ(t.active, 1);
    EXPECT_EQ(t.activeByOperator, 1);
    EXPECT_EQ(t.staticData.dte, 1);
}

// Stations send positions in 1/1000 minute, hence 60000 units per degree and the narrower 25 and
// 24 bit fields.
std::string MetHydro(std::uint32_t mmsi, double lon, double lat, int wind)
{
    // The newer format (FI 31): position first, then time and values.
    PayloadBuilder b;
    b.Add(8, 6).Add(0, 2).Add(mmsi, 30).Add(0, 2).Add(1, 10).Add(31, 6);
    // After the position come one accuracy bit, then day 14, hour 8 and minute 30; the day is
    // checked below.
    b.Signed(Raw(lon, 60000.0), 25).Signed(Raw(lat, 60000.0), 24).Add(1, 1).Add(14, 5).Add(8, 5).Add(30, 6);
    b.Add(wind, 7).Add(0, 360 - b.Bits() - 7);
    return b.Armoured();
}

TEST_F(AisDecodeTest, MeteorologicalStationsAreStoredAndShown)
{
    // A map plays the part of the station store. Find returns false for an unknown key and leaves
    // the data untouched, which makes the decoder treat the station as new.
    std::map<std::uint32_t, MetHydroData> store;
    aisDecoder.AisDecoderHooks.stationFind = [&](std::uint32_t key, MetHydroData& d) {
        auto it = store.find(key);
        if (it == store.end())
            return false;
        d = it->second;
        return true;
    };
    aisDecoder.AisDecoderHooks.stationStore = [&](std::uint32_t key, const MetHydroData& d, bool) {
        store[key] = d;
    };

    // One base station below 100000000 sends for two stations: two targets.
    EXPECT_EQ(Decode(MetHydro(2320061, 5.01, 52.01, 14), 1, 'B'), 2);
    EXPECT_EQ(Decode(MetHydro(2320061, 5.03, 52.02, 9), 1, 'B'), 2);
    // Both messages carry the same MMSI, so two entries show that the key also depends on
    // something else that differs, such as the position.
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(TargetTable[0].kind, kKindAisStation);
    EXPECT_EQ(TargetTable[1].kind, kKindAisStation);
    EXPECT_NE(TargetTable[0].mmsi, TargetTable[1].mmsi);
    EXPECT_STREQ(TargetTable[0].label, "METO/HYDRO");
    EXPECT_EQ(TargetTable[0].navStatus, kNavMetHydro);
    // The format holds the receiving channel, plus 20 for the newer layout (FI 31). Both entries
    // came in on channel B, so it does not matter which one is first in the map.
    EXPECT_EQ(store.begin()->second.format, 'B' + 20);
    // The decoded-message record holds the latest message, so this is the wind of the second
    // station, 9, and not the 14 of the first.
    EXPECT_EQ(aisDecoder.AisMessage.metData.averageWind, 9);
    EXPECT_EQ(aisDecoder.AisMessage.metData.day, 14);

    // A second report of a known station only marks it.
    EXPECT_EQ(Decode(MetHydro(2320061, 5.01, 52.01, 15), 1, 'B'), 0);
    EXPECT_EQ(TargetTable[0].staticData.epfd, kEpfdMetHydroReceived);
    // The repeated report must find its old slot by the derived key and not take a third one.
    EXPECT_EQ(TargetTable[2].id, -1);
}

// The text starts after 40 header bits, in the middle of a character, so each letter is spread
// over two payload characters.
std::string SafetyBroadcast(std::uint32_t mmsi, const std::string& text)
{
    return PayloadBuilder()
        .Add(14, 6)
        .Add(0, 2)
        .Add(mmsi, 30)
        .Add(0, 2)
        .Text(text, static_cast<int>(text.size()))
        .Armoured();
}

TEST_F(AisDecodeTest, SartTextNamesItsTargetAndIsShownOnlyWhenActive)
{
    std::vector<std::string> shown;
    // The expectation inside the hook runs for each text shown and checks that the header names
    // the sender and the kind of message.
    aisDecoder.AisDecoderHooks.showTextMessage = [&](const std::string& header, const std::string& text) {
        shown.push_back(text);
        EXPECT_NE(header.find("  970123456  Bd.Safe"), std::string::npos) << header;
    };
    std::vector<std::string> stored;
    aisDecoder.AisDecoderHooks.messageStore = [&](std::int32_t key, const std::string& data) {
        EXPECT_EQ(key, TargetTable.TargetClock.now);
        stored.push_back(data);
    };
    // Status 15 already names the target as a test device before any text has arrived; status 14
    // further down makes it active.
    Decode(PositionReport(970123456, 5.01, 52.0, 15));
    EXPECT_STREQ(TargetTable[0].label, "SART TEST");
    Decode(SafetyBroadcast(970123456, "SART TEST"));
    EXPECT_STREQ(TargetTable[0].label, "SART TEST");
    EXPECT_TRUE(shown.empty()) << "a test transmission of a known device is not shown";

    Decode(PositionReport(970123456, 5.01, 52.0, 14));
    EXPECT_STREQ(TargetTable[0].label, "SART ACTIVE");
    Decode(SafetyBroadcast(970123456, "SART ACTIVE"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "SART ACTIVE");
    // Showing the alarm also selects the sender's slot, and the AIS display must be on so that the
    // target can be seen.
    EXPECT_EQ(TargetTable.ShownTarget, 0);
    EXPECT_TRUE(TargetTable.TargetSettings.AisDisplayOn);
    // Two broadcasts were decoded but one was stored, so the suppressed test text does not reach
    // the message store either.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NE(stored[0].find("\nSART ACTIVE"), std::string::npos);
}

TEST_F(AisDecodeTest, SafetyTextFromUnknownSendersAndAddressedMessages)
{
    std::vector<std::string> shown;
    aisDecoder.AisDecoderHooks.showTextMessage = [&](const std::string&, const std::string& text) {
        shown.push_back(text);
    };
    // The word TEST does not suppress this one: the sender has no target, so it is not a known
    // device under test. With no slot of its own, it is kept in kOwnAisSlot.
    Decode(SafetyBroadcast(975000001, "MAYDAY TEST"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(TargetTable.ShownTarget, kOwnAisSlot);
    EXPECT_EQ(TargetTable[kOwnAisSlot].kind, kKindTextSender);

    // Type 12 has the destination MMSI as a second 30-bit field, so its text begins at bit 72.
    auto addressed = [](std::uint32_t to) {
        return PayloadBuilder()
            .Add(12, 6)
            .Add(0, 2)
            .Add(244000001, 30)
            .Add(0, 2)
            .Add(to, 30)
            .Add(0, 2)
            .Text("HELLO", 5)
            .Armoured();
    };
    Decode(addressed(244999999));
    EXPECT_EQ(shown.size(), 1u) << "addressed to another vessel";
    Decode(addressed(1));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "HELLO");
}

TEST_F(AisDecodeTest, OwnVesselReportsGoToTheOwnSlotOnly)
{
    SetupParameters.mmsi = 244000009;
    // Decoding with 2 treats the sentence as an own-vessel report. The result is 1, not the 2 of a
    // normal table update, and the ordinary slots stay free.
    EXPECT_EQ(Decode(PositionReport(244000009, 5.0, 52.0), 2), 1);
    EXPECT_EQ(TargetTable[kOwnAisSlot].mmsi, 244000009u);
    EXPECT_EQ(TargetTable[kOwnAisSlot].heading, 900);
    EXPECT_EQ(TargetTable[0].id, -1);
    EXPECT_EQ(Decode(PositionReport(244000009, 181.0, 52.0), 2), 0) << "position not available";
    EXPECT_EQ(Decode(PositionReport(244000010, 5.0, 52.0), 2), 0) << "another vessel's VDO";
    Decode(StaticVoyage(244000009, "OWN SHIP"), 2);
    EXPECT_STREQ(TargetTable[kOwnAisSlot].label, "OWN SHIP");
    // Only messages 1-3 and 5 are taken from VDO.
    const std::string classB =
        PayloadBuilder().Add(18, 6).Add(0, 2).Add(244000009, 30).Add(0, 130).Armoured();
    // At 168 bits this message is full length, so the refusal comes from its type and not from
    // truncation.
    EXPECT_EQ(Decode(classB, 2), 0);
}

TEST_F(AisDecodeTest, TruncatedPayloadsAreRefused)
{
    struct Case {
        std::string payload;
        const char* what;
    };
    const std::string position = PositionReport(244123456, 5.1, 52.05);
    const std::string voyage = StaticVoyage(244123456, "NOORDZEE");
    // Each cut leaves the type and MMSI intact but drops later fields: 20 characters are 120 of
    // 168 bits, and 60 are 360 of 424.
    for (const Case& c :
         {Case{position.substr(0, 20), "position report"}, Case{voyage.substr(0, 60), "voyage data"},
          Case{StaticReportB(244123456).substr(0, 20), "class B part B"}, Case{"1", "one character"}}) {
        // Reset for each case, so that the count of exactly 1 belongs to this payload.
        aisDecoder.AisMessagesTruncated = 0;
        EXPECT_EQ(Decode(c.payload), 0) << c.what;
        EXPECT_EQ(aisDecoder.AisMessagesTruncated, 1) << c.what;
        EXPECT_EQ(TargetTable[0].id, -1) << c.what;
    }
    EXPECT_EQ(Decode(""), 0);
}

// Every prefix of every logged payload, and each with its characters damaged, decodes or is refused.
TEST_F(AisDecodeTest, DamagedLoggedPayloadsNeverCrash)
{
    CORVI_REQUIRE_SHARED(path, "ais/gpsd/ais-nmea-type6-fid55.log");
    int messages = 0;
    ForEachLoggedMessage(path, [&](const LoggedMessage& m, const QJsonObject&) {
        // Counted so that a log that yields no messages cannot pass; see the check at the end.
        ++messages;
        // The cut moves 18 bits at a time, starting from an empty payload, and so falls at many
        // places within and between fields.
        for (std::size_t n = 0; n <= m.payload.size(); n += 3)
            Decode(m.payload.substr(0, n));
        std::string damaged = m.payload;
        // Index 0 is among the changed characters, so the type changes too: '1' (0x31) becomes 'N'
        // (0x4E), value 30. Others leave the alphabet altogether, as 'w' becomes 0x08.
        for (std::size_t i = 0; i < damaged.size(); i += 5)
            damaged[i] = static_cast<char>(0x7F - damaged[i]);
        Decode(damaged);
    });
    EXPECT_GT(messages, 1000);
    EXPECT_GT(aisDecoder.AisMessagesTruncated, 1000);
}

} // namespace
