// The target table's handlers of the sentence dispatcher: AIS messages and alarms, and radar targets.
#include "targets/TargetSentenceInput.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/MainOutput.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "sensors/tests/SerialTestSupport.h"
#include "state/MainWindowState.h"
#include "targets/AisMessage.h"
#include "targets/TargetConnector.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetInputState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace sensortest;

namespace {

// Builds an AIS sentence: number of parts, part number, sequence id, channel A, payload and no
// fill bits. Such sentences begin with '!' and not with '$'.
std::string Vdm(int total, int number, const char* sequence, const char* payload,
                const char* talker = "AIVDM")
{
    return Sentence(std::string(talker) + "," + std::to_string(total) + "," + std::to_string(number) + "," +
                        sequence + ",A," + payload + ",0",
                    '!');
}

class AisTest : public ::testing::Test {
protected:
    // Slots count ports from 1, Feed counts sources from 0: port 1 is fed as source 0. The member
    // below is constructed first, so its reset does not undo this.
    AisTest() { ConfigureSlot(kSlotAis, 1, 0); }
    targettest::TargetInputState state;
    // Of the last message joined, which the dispatcher hands to the decoder.
    static std::string Payload() { return DispatcherHandlers.AisSentences.LastJoined().text; }
};

TEST_F(AisTest, MultiSentenceMessagesAreJoinedInOrderOnly)
{
    // Messages received from others are counted at index 1, the own ship's VDO at index 2.
    Feed(0, Vdm(2, 1, "3", "55P5TL01VIaAL@7WKO@mBplU@<PDhh") + Vdm(2, 2, "3", "000000000000"));
    EXPECT_EQ(aisDecoder.AisMessagesDecoded[1], 1);
    EXPECT_EQ(Payload(), "55P5TL01VIaAL@7WKO@mBplU@<PDhh000000000000");

    // A second part without its first, or of another message, is not glued on.
    Feed(0, Vdm(2, 2, "4", "000000000000"));
    Feed(0, Vdm(2, 1, "5", "55P5TL01VIaAL@7WKO@mBplU@<PDhh") + Vdm(2, 2, "6", "000000000000"));
    Feed(0, Vdm(3, 1, "7", "AAAA") + Vdm(3, 3, "7", "BBBB"));
    EXPECT_EQ(aisDecoder.AisMessagesDecoded[1], 1);
    // One refusal for each broken sequence: part 2 of "4" without a start, part 2 of "6" after
    // part 1 of "5", and part 3 of "7" with part 2 missing.
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedField], 3u);

    Feed(0, Vdm(1, 1, "", "13aGhtw0R<OJf=6LgQ?Ad1FF05`L"));
    EXPECT_EQ(aisDecoder.AisMessagesDecoded[1], 2);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeAis], 180);
}

TEST_F(AisTest, UnfinishedAndEmptyMessagesAreDroppedAndCounted)
{
    const std::string first = Vdm(2, 1, "3", "55P5TL01VIaAL@7WKO@mBplU@<PDhh");
    const std::string whole = Vdm(1, 1, "", "13aGhtw0R<OJf=6LgQ?Ad1FF05`L");
    struct Case {
        const char* what;
        std::string lines;
        int decoded; // messages handed to the decoder
        unsigned long refused;
    };
    // A whole message in between does not disturb a waiting first part, so both are decoded. A
    // repeated first part replaces the waiting one, which counts as refused. An empty first part
    // costs two refusals: its own, and that of the second part, which then has nothing to join.
    const Case cases[] = {
        {"a whole message between the two parts of another", first + whole + Vdm(2, 2, "3", "000000000000"),
         2, 0},
        {"a first part, then the first part of another message with the same id",
         first + first + Vdm(2, 2, "3", "000000000000"), 1, 1},
        {"an empty payload", Vdm(1, 1, "", ""), 0, 1},
        {"an empty second part", first + Vdm(2, 2, "3", ""), 0, 1},
        {"an empty first part", Vdm(2, 1, "4", "") + Vdm(2, 2, "4", "000000000000"), 0, 2},
    };
    for (const Case& c : cases) {
        // The counters run on through all cases, so each case is judged by the difference.
        const int decoded = aisDecoder.AisMessagesDecoded[1];
        const unsigned long refused = DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedField];
        Feed(0, c.lines);
        EXPECT_EQ(aisDecoder.AisMessagesDecoded[1] - decoded, c.decoded) << c.what;
        EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedField] - refused, c.refused)
            << c.what;
    }
    // Nothing of them is left over: the next message decodes on its own.
    Feed(0, whole);
    EXPECT_EQ(Payload(), "13aGhtw0R<OJf=6LgQ?Ad1FF05`L");
}

TEST_F(AisTest, VdoOnlyFromTheAisTalkerAndDecodedOnlyFromTheAisSlot)
{
    // A second slot on port 2 that accepts VDO as a position, to show that accepting a sentence
    // does not mean decoding it as AIS.
    ConfigureSlot(kSlotPosition2, 2, kIdPositionVdo);
    Feed(0, Vdm(1, 1, "", "13`kvwO005wJnb0Lfo:@7P8F05`L", "AIVDO"));
    EXPECT_EQ(aisDecoder.AisMessagesDecoded[2], 1);
    // The source that delivered the own ship's message is remembered; the sentences refused below
    // must not change it.
    EXPECT_EQ(DispatcherHandlers.AisTransponderSource, 0);
    Feed(0, Vdm(1, 1, "", "13`kvwO005wJnb0Lfo:@7P8F05`L", "BSVDO")); // not the AIS talker
    Feed(1, Vdm(1, 1, "", "13`kvwO005wJnb0Lfo:@7P8F05`L", "AIVDO")); // a position slot: accepted, not decoded
    EXPECT_EQ(aisDecoder.AisMessagesDecoded[2], 1);
    // No slot was given port 3 in this test, so the sentence is not decoded either.
    Feed(2, Vdm(1, 1, "", "13`kvwO005wJnb0Lfo:@7P8F05`L", "AIVDO"));
    EXPECT_EQ(aisDecoder.AisMessagesDecoded[2], 1);
    EXPECT_EQ(DispatcherHandlers.AisTransponderSource, 0);
}

TEST_F(AisTest, AlarmFromTheTransponderIsShownOnce)
{
    int beeps = 0;
    DispatcherHandlers.InputHooks.beep = [&](int hz, int ms) {
        EXPECT_EQ(hz, 880);
        EXPECT_EQ(ms, 50);
        ++beeps;
    };
    // Status V: the alarm is not shown, but the sentence still proves that the transponder is
    // alive and renews the age.
    Feed(0, Sentence("AIALR,120000.00,006,V,V,AIS: antenna VSWR exceeds limit"));
    EXPECT_FALSE(aisDecoder.AisAlarm.shown);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeAis], 180);
    Feed(0, Sentence("AIALR,120000.00,006,A,V,AIS: antenna VSWR exceeds limit"));
    EXPECT_TRUE(aisDecoder.AisAlarm.shown);
    EXPECT_EQ(aisDecoder.AisAlarm.alertNumber, 6);
    EXPECT_STREQ(aisDecoder.AisAlarm.text, "AIS: antenna VSWR exceeds limit");
    // The alarm on display is not replaced by a later one, and there is no second beep.
    Feed(0, Sentence("AIALR,120001.00,007,A,V,AIS: other"));
    EXPECT_EQ(aisDecoder.AisAlarm.alertNumber, 6);
    EXPECT_EQ(beeps, 1);

    // Without the watch option, or from a network source, nothing is shown.
    targettest::TargetInputState other;
    // Port 13 is a network source and is fed as 12. The new start state above has cleared the
    // alarm shown before.
    ConfigureSlot(kSlotAis, 13, 0);
    Feed(12, Sentence("AIALR,120000.00,006,A,V,AIS: antenna VSWR exceeds limit"));
    EXPECT_FALSE(aisDecoder.AisAlarm.shown);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeAis], 180);
    SensorInputSettings.ais_alarm_watch = false;
    // Set to 0 so that an accepted sentence would be noticed: with the watch option off the age
    // must stay there.
    SensorData.SensorDataAge[kAgeAis] = 0;
    Feed(12, Sentence("AIALR,120000.00,006,A,V,x"));
    EXPECT_EQ(SensorData.SensorDataAge[kAgeAis], 0);
}

// A $POLOP query from a serial port is answered on that port by the main output with the AIS target whose
// bearing is nearest the queried one (within 5 degrees), and only once.
class AisQueryReplyTest : public SerialPortFixture {
protected:
    targettest::TargetInputState state;
};

TEST_F(AisQueryReplyTest, TheTargetNearestTheQueriedBearingIsNamedOnThePortOfTheQuery)
{
    OpenPort(1);
    ConnectAisQueryTargets();
    ConfigureSlot(kSlotAis, 1, 0);
    // Bearing and distance are worked out from the own ship, so its position has to be valid
    // before the message arrives.
    TargetTable.TargetClock.ownPositionValid = true;
    TargetTable.TargetClock.ownPosition = GeoPoint{deg2nrm(5.0), deg2nrm(53.24)};
    // MMSI 211000077 at 5.1 E 53.3 N, north-east of the own ship.
    Feed(0, Vdm(1, 1, "", "139>K3@P000GF90NOqp7sOwp0000"));
    const int slot = IndexedSlotOfMmsi(211000077);
    // Stops the test before a slot of -1 is used as an index.
    ASSERT_GE(slot, 0);
    const Arpa_typ& t = TargetTable[slot];
    // The target is 0.06 degrees or 3.6 NM north, and 0.1 degrees of longitude at this latitude,
    // also about 3.6 NM, east. That makes a bearing near 45 degrees.
    ASSERT_GT(t.bearing, 30.0f);
    ASSERT_LT(t.bearing, 60.0f);

    char query[96];
    // One degree off the target's bearing, well within the 5 allowed. The 5 in the first field is
    // the query's number, which the reply repeats.
    std::snprintf(query, sizeof query, "POLOP,5,A,?,QRY,0,0,0,X,%.1f,T,0,120000,L", t.bearing + 1.0);
    Feed(0, Sentence(query));
    BuildMainOutput();
    char reply[96];
    std::snprintf(reply, sizeof reply, "$POAIS, 5,M,211000077,,,,%.1f", static_cast<double>(t.distance));
    EXPECT_EQ(ReadAllBeforeMarker(1), WithChecksum(reply));
    BuildMainOutput();
    EXPECT_EQ(ReadAllBeforeMarker(1), "") << "the query is answered once";

    // A query far from every target is answered by nothing, and is done with too.
    std::snprintf(query, sizeof query, "POLOP,6,A,?,QRY,0,0,0,X,%.1f,T,0,120000,L", t.bearing + 90.0);
    Feed(0, Sentence(query));
    BuildMainOutput();
    EXPECT_EQ(ReadAllBeforeMarker(1), "");
    // A source of -1 means that no query is waiting.
    EXPECT_EQ(DispatcherHandlers.OutputRequests.PendingAisQuery.source.load(), -1);
}

TEST(RadarTargetSentenceTest, TtdOnlyWithALivePosition)
{
    targettest::TargetInputState state;
    // The start state leaves association off, so it is switched on here.
    TargetTable.TargetConnector.associationEnabled = true;
    ConfigureSlot(kSlotRadarTargets1, 1, kIdTtdTlb);
    const std::string ttd = Sentence("RATTD,01,01,,05>41TL8wwP3r00,0", '!'); // target 5, 2.5 NM, 090
    Feed(0, ttd);
    // Without a live position the target data is not taken, yet the age below is renewed: the
    // sensor counts as delivering.
    EXPECT_EQ(TargetTable.RadarOwnShip[0].ttdFresh, 0);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeRadarTargets1], 10);
    mainWindowState.LivePositionReceived = true;
    // The same sentence is taken now. The TLB after it gives target 1 the label number 7, found as
    // id 1000 + 1.
    Feed(0, ttd + Sentence("RATLB,1,07"));
    EXPECT_EQ(TargetTable.RadarOwnShip[0].ttdFresh, 10);
    EXPECT_EQ(TargetTable.TargetConnector.TargetOfLabelNumber(0, 7), 1001); // base 1000 of radar 1's slot
    // Back to 0, so that a TTD taken in spite of the TTM choice would show as 10.
    TargetTable.RadarOwnShip[0].ttdFresh = 0;
    ConfigureSlot(kSlotRadarTargets1, 1, kIdTtm); // TTD needs the TTD choice
    Feed(0, ttd);
    EXPECT_EQ(TargetTable.RadarOwnShip[0].ttdFresh, 0);
}

} // namespace
