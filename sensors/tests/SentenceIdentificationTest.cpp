// Talker and sentence identification, proprietary names by source and autopilot type.
#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceDispatcher.h"
#include "sensors/SentenceTable.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <string>

using namespace sensortest;

namespace {

// Checks how a sentence address becomes a numeric code at three levels: the talker lookup, the
// formatter lookup, and the code left behind once a whole sentence has been fed in. The first two
// tests call the lookup functions directly with literal addresses. The third sets up the autopilot
// slot and type for each case, passes the sentence to Feed and reads sentenceCode from the
// assembler of the same source.
TEST(SentenceIdentificationTest, TalkerTable)
{
    const char* const talkers[] = {"$GP", "$LC", "$EC", "$EI", "$GL", "$GN", "$IN", "$II", "$SN", "!AI",
                                   "$HC", "$HE", "$HN", "$RA", "$SD", "$VD", "$VM", "$VW", "$WI", "$TI"};
    // Results count from 1 in the order of this array, so "$GP" must give 1 and "$TI" must give
    // 20.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(TalkerIndexOf(talkers[i]), i + 1) << talkers[i];
    // 99 is the result for no match. The start character is part of the key: "!AI" is entry 10,
    // while "$AI" matches nothing.
    EXPECT_EQ(TalkerIndexOf("$AI"), 99);
    EXPECT_EQ(TalkerIndexOf("!GP"), 99);
    EXPECT_EQ(TalkerIndexOf("$02"), 99);
    EXPECT_EQ(TalkerIndexOf("P$L"), 99);
}

TEST(SentenceIdentificationTest, FormatterTable)
{
    struct Case {
        const char* address;
        int code;
    } cases[] = {
        {"$GPGGA", 1},  {"$INGGA", 1},  {"$XXGLL", 2},  {"$GPRMC", 4},  {"$RATTM", 5}, {"$HEHDT", 6},
        {"$02MWV", 15}, {"$HEROT", 16}, {"!AIVDM", 22}, {"!AIVDO", 23}, {"$AIVDM", 0}, {"$GPTHS", 27},
        {"!RATTD", 36}, {"$INNSR", 38}, {"$CRNRM", 39}, {"$GPXXX", 0},  {"$PGRME", 0},
    };
    // The talker does not affect these codes ("$GPGGA" and "$INGGA" both give 1), but the start
    // character can: "!AIVDM" gives 22 and "$AIVDM" gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(FormatterCodeOf(c.address), c.code) << c.address;
}

TEST(SentenceIdentificationTest, ProprietaryNamesByPortAndAutopilotType)
{
    // PANZS gives 99 only at source 1, the index of COM2, and there only with type 0 or 2. PRTNS
    // needs type 3 but is accepted at either source.
    struct Case {
        int apType;
        int source;
        const char* body;
        int code;
    } cases[] = {
        {3, 0, "PRHO,1", 87},  {3, 0, "DNCN,1", 95},   {3, 0, "DNPS,1", 95},   {3, 0, "DNPE,1", 95},
        {3, 0, "PRTNS,1", 94}, {3, 0, "POBLN,1", 93},  {3, 0, "POLOP,1", 92},  {3, 0, "PVRKP,1", 90},
        {3, 0, "PVRKS,1", 90}, {3, 0, "PVRKC,1", 91},  {3, 0, "PVRKCX,1", 91}, {3, 0, "PANZS,1", 0},
        {0, 1, "PANZS,1", 99}, {2, 1, "PANZSX,1", 99}, {0, 1, "PADRT,1", 98},  {0, 1, "IICTS,1", 97},
        {0, 1, "PANZR,1", 96}, {1, 1, "PANZS,1", 0},   {1, 1, "PESSD,1", 88},  {0, 1, "PESSD,1", 0},
        {0, 0, "PANZS,1", 0},  {0, 1, "PRTNS,1", 0},   {3, 1, "PANZS,1", 0},   {3, 1, "PRTNS,1", 94},
        {3, 0, "GPGGA,1", 1},  {3, 0, "GPZZZ,1", 0},
    };
    for (const Case& c : cases) {
        InputState state;
        ConfigureSlot(kSlotAutopilot, 2, 0); // COM2
        SetupParameters.tc_ap_type = static_cast<std::uint8_t>(c.apType);
        Feed(c.source, Sentence(c.body));
        EXPECT_EQ(DispatcherHandlers.SentenceAssemblers[c.source].sentenceCode, c.code)
            << c.body << " type " << c.apType;
    }
}

} // namespace
