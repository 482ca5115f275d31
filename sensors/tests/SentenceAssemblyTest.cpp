// Assembly of received characters into sentences: reads split anywhere, dropped fragments, empty fields,
// checksums, line length and replay.
#include "sensors/DispatcherHandlers.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "sensors/SentenceDispatcher.h"
#include "sensors/TargetSentenceHandlers.h"
#include "sensors/TrackControlState.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace sensortest;

namespace {

// Feeds raw characters to the sentence assembly and checks what comes out: the parsed line, the
// raw copy, the stored sensor values and the refusal counts by kind. Most tests send a heading
// sentence to source 0, to which the fixture binds the heading slot, and read the result from
// OwnShipState. Assembly state lasts from one read to the next, so the order of the feeds within a
// test matters. Counts add up over a test, while the heading is set back to 0 wherever a stale
// value could pass for a new one.
class SentenceAssemblyTest : public ::testing::Test {
protected:
    SentenceAssemblyTest() { ConfigureSlot(kSlotHeading1, 1, kIdHdt); }
    InputState state;
};

TEST_F(SentenceAssemblyTest, HeadingSplitOverTwoReadsAtAnyPlaceIsOneSentence)
{
    const std::string s = Sentence("HEHDT,274.07,T");
    // The sentence has 20 characters, so split runs from 1 to 19. At 18 and 19 the second piece
    // holds nothing but line end characters.
    for (std::size_t split = 1; split < s.size(); ++split) {
        // Without this the heading from the previous split would satisfy the check.
        OwnShipState.heading = 0.0f;
        const int flags = Feed(0, s.substr(0, split)) | Feed(0, s.substr(split));
        EXPECT_FLOAT_EQ(OwnShipState.heading, 274.07f) << "split at " << split;
        EXPECT_EQ(flags, kResultHeadingStored) << "split at " << split;
    }
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedChecksum], 0u);
}

TEST_F(SentenceAssemblyTest, StartCharacterDropsTheUnfinishedSentence)
{
    Feed(0, "$HEHDT,100.0");
    Feed(0, Sentence("HEHDT,200.0,T"));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 200.0f);
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentencesDispatched, 1u);

    // Inside an open sentence a start character starts the next sentence: the one it cut is never taken.
    Feed(0, "xx$HEHDT,100.0,T" + Sentence("HEHDT,300.0,T"));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 300.0f);
    // Both unfinished sentences, the one above and this one, count as cut and not as checksum
    // failures.
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedChecksum], 0u);
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedCut], 2u);
}

TEST_F(SentenceAssemblyTest, EmptyFieldsBecomeZeroExceptTheLastBeforeTheChecksum)
{
    ConfigureSlot(kSlotSpeedLog, 1, kIdLogVhw);
    Feed(0, Sentence("VWVHW,,,,,12.5,N,,"));
    // Commas become blanks in line, and a 0 stands in for an empty field so that later fields keep
    // their place: 12.5 stays the fifth. The last empty field gets no 0 and leaves just the
    // trailing blank. raw keeps the commas, and both copies end before the star.
    EXPECT_STREQ(DispatcherHandlers.SentenceAssemblers[0].line, "$VWVHW 0 0 0 0 12.5 N 0 ");
    EXPECT_STREQ(DispatcherHandlers.SentenceAssemblers[0].raw, "$VWVHW,,,,,12.5,N,,");
    EXPECT_FLOAT_EQ(OwnShipState.speedThroughWater, 12.5f);
}

TEST_F(SentenceAssemblyTest, BlanksInsideFieldsBecomeUnderscoresExceptInRateOfTurn)
{
    Feed(0, Sentence("AIALR,120000.00,006,A,V,AIS: antenna VSWR"));
    // Fields are separated by blanks in line, so a blank within the alarm text would split it into
    // several fields.
    EXPECT_STREQ(DispatcherHandlers.SentenceAssemblers[0].line, "$AIALR 120000.00 006 A V AIS:_antenna_VSWR");
    Feed(0, Sentence("HEROT, -1.5,A"));
    // One blank comes from the comma, the other was received. An underscore in its place would
    // stand in front of -1.5 and spoil the number.
    EXPECT_STREQ(DispatcherHandlers.SentenceAssemblers[0].line, "$HEROT  -1.5 A");
    EXPECT_FLOAT_EQ(OwnShipState.rateOfTurn, -1.5f);
}

TEST_F(SentenceAssemblyTest, SentencesWithoutChecksumAreRefusedWhateverTheTrackControlLink)
{
    struct Case {
        int apType;
        std::string text;
        bool headingTaken;
    } cases[] = {
        {3, "$HEHDT,123.0,T\r\n", false}, // link not active: a line cut short looks the same
        {0, "$HEHDT,123.0,T\r\n", false}, // link active
        {3, Sentence("HEHDT,123.0,T"), true},
        {0, Sentence("HEHDT,123.0,T"), true},
    };
    for (const Case& c : cases) {
        SetupParameters.tc_ap_type = static_cast<std::uint8_t>(c.apType);
        OwnShipState.heading = 0.0f;
        Feed(0, c.text);
        EXPECT_EQ(OwnShipState.heading == 123.0f, c.headingTaken) << c.text << " type " << c.apType;
    }
    // Two of the four cases lack a checksum, one with each link type; both are counted under this
    // kind.
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedNoChecksum], 2u);
    // The sentence as received keeps its last field when it carries no checksum.
    SetupParameters.tc_ap_type = 3;
    Feed(0, "$HEHDT,99.5,T\r\n");
    EXPECT_STREQ(DispatcherHandlers.SentenceAssemblers[0].raw, "$HEHDT,99.5,T");
}

TEST_F(SentenceAssemblyTest, LinkActiveStillAcceptsTheNamedProprietarySentencesWithoutChecksum)
{
    // Setting 2 is source 1, so the cases with source 1 arrive on the autopilot port.
    ConfigureSlot(kSlotAutopilot, 2, 0);
    struct Case {
        int apType;
        int source;
        const char* text;
        int externalObjects;
        int autopilot;
    } cases[] = {
        {0, 0, "$PRTNS,1,2\r\n", 1, 0}, // 94 from any source
        {0, 0, "$DNCN,1,2\r\n", 1, 0},  // 95
        {0, 1, "$PADRT,5\r\n", 0, 1},   // 98 on the autopilot port with type 0
        {2, 1, "$PADRT,5\r\n", 0, 0},   // type 2 needs the checksum
        {0, 1, "$PANZS,1,2\r\n", 0, 0}, // 99 always needs it
    };
    // What reaches the external objects' handler.
    static int externalObjects = 0;
    DispatcherHandlers.TargetSentences.externalObject = [](const SentenceContext&) {
        ++externalObjects;
        return 0;
    };
    for (const Case& c : cases) {
        externalObjects = 0;
        // Each case must start from 0, or the 5 taken from the accepted sentence would show up in
        // the cases after it.
        TrackControl.AutopilotReportedRot = 0.0f;
        SetupParameters.tc_ap_type = static_cast<std::uint8_t>(c.apType);
        Feed(c.source, c.text);
        EXPECT_EQ(externalObjects, c.externalObjects) << c.text;
        // The autopilot's ordered rate of turn is taken only from a sentence that was let through.
        EXPECT_EQ(TrackControl.AutopilotReportedRot, c.autopilot ? 5.0f : 0.0f)
            << c.text << " type " << c.apType;
    }
}

TEST_F(SentenceAssemblyTest, LineOf159CharactersIsTakenAndOf160Dropped)
{
    // "$" + body + "*hh": every comma becomes one blank, so the line is as long as the text.
    auto withLength = [](int lineLength) {
        // The start character and "*hh" take 4 characters, so the body has 155 for a line of 159
        // and 156 for 160. The padding goes into a field after the heading, which leaves 123.4
        // readable.
        std::string body = "HEHDT,123.4,T,";
        body += std::string(static_cast<std::size_t>(lineLength - 4) - body.size(), '1');
        return Sentence(body);
    };
    Feed(0, withLength(159));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 123.4f);
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedTooLong], 0u);

    OwnShipState.heading = 0.0f;
    Feed(0, withLength(160));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 0.0f);
    // One character more and the whole line is refused; it is not shortened and used.
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedTooLong], 1u);
}

// 1F is the XOR of the characters between '$' and '*'. A wrong sum, characters that are not hex
// digits and a line end in place of the digits are all counted as the same kind of refusal, hence
// 3.
TEST_F(SentenceAssemblyTest, ChecksumMustMatchInEitherCase)
{
    struct Case {
        const char* text;
        bool taken;
    } cases[] = {
        {"$HEHDT,274.10,T*1F\r\n", true},  {"$HEHDT,274.10,T*1f\r\n", true},
        {"$HEHDT,274.10,T*1E\r\n", false}, {"$HEHDT,274.10,T*zz\r\n", false},
        {"$HEHDT,274.10,T*\r\n", false},
    };
    for (const Case& c : cases) {
        OwnShipState.heading = 0.0f;
        Feed(0, c.text);
        EXPECT_EQ(OwnShipState.heading == 274.10f, c.taken) << c.text;
    }
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedChecksum], 3u);
}

TEST_F(SentenceAssemblyTest, SentenceEndsTwoCharactersAfterTheStar)
{
    // Back to back without line ends, and with a bare line feed: each sentence still ends after its checksum.
    std::string a = Sentence("HEHDT,100.0,T");
    std::string b = Sentence("HEHDT,200.0,T");
    a.resize(a.size() - 2);
    b.resize(b.size() - 1);
    Feed(0, a + b + "\n" + Sentence("HEHDT,300.0,T"));
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentencesDispatched, 3u);
    EXPECT_FLOAT_EQ(OwnShipState.heading, 300.0f);
    EXPECT_STREQ(DispatcherHandlers.SentenceAssemblers[0].raw, "$HEHDT,300.0,T");
}

// What a feed left behind: the counts of taken and refused sentences and the copies of the last one.
struct FeedOutcome {
    unsigned long dispatched = 0;
    std::vector<unsigned long> refusals;
    float heading = 0.0f;
    std::string line, raw;
};

// The fresh InputState resets the globals, so every run starts from the same state, and the slot
// must be bound again. The result is copied before the state's destructor resets them once more,
// which means the caller finds nothing of the run in the globals, nor its own slot settings.
// readSize must be above 0, or the loop would not end, and at most 1024, beyond which a read is
// cut.
FeedOutcome FeedInReads(const std::string& text, std::size_t readSize)
{
    InputState fresh;
    ConfigureSlot(kSlotHeading1, 1, kIdHdt);
    for (std::size_t at = 0; at < text.size(); at += readSize) {
        const std::size_t n = std::min(readSize, text.size() - at);
        FeedSentenceSource(0, -1, text.data() + at, static_cast<int>(n));
    }
    return {DispatcherHandlers.SentenceCounts.SentencesDispatched,
            {DispatcherHandlers.SentenceCounts.SentenceRefusals,
             DispatcherHandlers.SentenceCounts.SentenceRefusals + kRefusalKinds},
            OwnShipState.heading,
            DispatcherHandlers.SentenceAssemblers[0].line,
            DispatcherHandlers.SentenceAssemblers[0].raw};
}

TEST_F(SentenceAssemblyTest, ReadSizesChangeNothingOfWhatIsTakenOrRefused)
{
    const std::string hdt = Sentence("HEHDT,274.07,T");
    std::string noLineEnd = Sentence("HEHDT,12.5,T");
    noLineEnd.resize(noLineEnd.size() - 2);
    std::string badSum = Sentence("HEHDT,13.5,T");
    // Flipping the lowest bit of the first digit turns the correct sum 18 into 08, which is still
    // valid hex but does not match.
    badSum[badSum.find('*') + 1] ^= 1;
    const std::string text = "noise\r\n" + hdt + "$HEHDT,1" + hdt +        // cut by a start character
                             Sentence("HEHDT,,,T") + "\\s:r1*00\\" + hdt + // empty fields; failed tag block
                             "\\s:r1*0A\\" + hdt +                         // sound tag block
                             noLineEnd + Sentence("HEROT, -1.5,A") +       // back to back; a blank
                             badSum + "$HEHDT,99.5,T\n" + // no checksum (refused), bare line feed
                             Sentence("HEHDT,1" + std::string(160, '0') + ",T") + // too long
                             "$HE*" + "\r\n$GPXXX,1*00\r\n" + Sentence("HEHDT,55.0,T");
    // The reference run passes the text as a single read, which would lose whatever lies beyond
    // 1024.
    ASSERT_LE(text.size(), 1024u);
    const FeedOutcome whole = FeedInReads(text, text.size());
    // The text must provoke each of these refusals at least once; otherwise equal counts below
    // would prove nothing about them.
    for (int kind : {kRefusedChecksum, kRefusedNoChecksum, kRefusedTooLong, kRefusedUnknown, kRefusedCut,
                     kRefusedTagBlock})
        EXPECT_GT(whole.refusals[static_cast<std::size_t>(kind)], 0u) << "refusal " << kind;
    EXPECT_EQ(whole.dispatched, 7u);
    EXPECT_FLOAT_EQ(whole.heading, 55.0f);
    EXPECT_EQ(whole.raw, "$HEHDT,55.0,T");
    // Reads of 1 place a boundary between any two characters, also within tag blocks, checksums
    // and line ends. The other sizes move the boundaries to different places.
    for (std::size_t size : {1, 2, 3, 5, 8, 13, 64}) {
        const FeedOutcome split = FeedInReads(text, size);
        EXPECT_EQ(split.dispatched, whole.dispatched) << "reads of " << size;
        EXPECT_EQ(split.refusals, whole.refusals) << "reads of " << size;
        EXPECT_FLOAT_EQ(split.heading, whole.heading) << "reads of " << size;
        EXPECT_EQ(split.line, whole.line) << "reads of " << size;
        EXPECT_EQ(split.raw, whole.raw) << "reads of " << size;
    }
}

TEST_F(SentenceAssemblyTest, ReplayIgnoresLiveInputButKeepsAssemblyState)
{
    mainWindowState.ReplayActive = true;
    Feed(0, Sentence("HEHDT,111.0,T"));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 0.0f);
    // The refusal during replay is counted under its own kind, so live input that was held back
    // can be told from bad input.
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedReplay], 1u);

    const std::string s = Sentence("HEHDT,222.0,T");
    // The first 9 characters, "$HEHDT,22", arrive during replay and the rest after it. The
    // sentence is taken, so replay is judged when a sentence is complete and not for each
    // character.
    Feed(0, s.substr(0, 9));
    mainWindowState.ReplayActive = false;
    Feed(0, s.substr(9));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 222.0f);
}

TEST_F(SentenceAssemblyTest, SourcesOutsideTheRangeAndOddReadsAreRefusedQuietly)
{
    // Source 18, reached by setting 19, is the last one; the indices on either side of the range
    // return 0 flags.
    EXPECT_EQ(ParseSentenceStream(-1, -1), 0);
    EXPECT_EQ(ParseSentenceStream(19, -1), 0);
    EXPECT_EQ(FeedSentenceSource(0, -1, nullptr, 5), 0);
    EXPECT_EQ(FeedSentenceSource(0, -1, "x", -1), 0);
    // A read longer than 1024 bytes is cut to 1024.
    const std::string big(5000, '$');
    EXPECT_EQ(FeedSentenceSource(0, -1, big.data(), static_cast<int>(big.size())), 0);
    EXPECT_EQ(DispatcherHandlers.SentenceAssemblers[0].receiveCount, 1024);
}

} // namespace
