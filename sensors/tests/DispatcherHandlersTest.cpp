// The dispatcher's own handlers: AIS addressed-message results, alert and heartbeat sentences, INS status
// and NAVTEX masks.
#include "sensors/DispatcherHandlers.h"
#include "sensors/NavtexStore.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "sensors/SerialPortTable.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <string>

using namespace sensortest;

namespace {

// The state is a member, so it is constructed before the constructor body configures the slot and
// lives until the test has ended. The slot is set up with port 1, which the tests address as
// source 0 in Feed.
class AisTest : public ::testing::Test {
protected:
    AisTest() { ConfigureSlot(kSlotAis, 1, 0); }
    InputState state;
};

TEST_F(AisTest, FailedAddressedMessageWarns)
{
    std::vector<std::string> boxes;
    DispatcherHandlers.InputHooks.warningBox = [&](const char* caption, const char* text) {
        boxes.push_back(std::string(caption) + "|" + text);
    };
    // The four results differ in their last field, 0 to 3, and exactly two of them may open a box.
    Feed(0, Sentence("AIABK,211234560,A,6,1,0") + Sentence("AIABK,211234560,A,6,1,1") +
                Sentence("AIABK,211234560,B,12,2,2") + Sentence("AIABK,211234560,A,6,1,3"));
    // A fatal check, because boxes[0] is read next and must exist.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Send AIS message|to MMSI 211234560 unsuccessful");
}

TEST(AlertSentenceTest, InsSourceDefaultsToPositionSensorOne)
{
    InputState state;
    ConfigureSlot(kSlotPosition1, 6, kIdGga);
    Feed(5, Sentence("INNSR,A,A,A")); // too short: dropped
    // The short sentence leaves the countdown at -1; the full one below starts it at 70.
    EXPECT_EQ(DispatcherHandlers.NavigationStatus.integrityCountdown, -1);
    Feed(5, Sentence("INNSR,N,N,N,N,N,N,N,N,N,N,N,N,N"));
    EXPECT_EQ(DispatcherHandlers.NavigationStatus.integrityCountdown, 70);
}

TEST(NavtexSentenceTest, MasksAndMessagesFromTheNavtexSlot)
{
    InputState state;
    ConfigureSlot(kSlotNavtex, 2, 0);
    // Messages and masks are emptied here and again at the end, so the checks on the first entries
    // do not depend on what ran before.
    ClearNavtexMessages();
    NavtexReceiverMasks.clear();
    int refreshed = 0;
    DispatcherHandlers.InputHooks.refreshNavtexWindow = [&] { ++refreshed; };
    // NAVTEX display off: the message is not taken; a mask command is valid but changes no mask.
    Feed(1, Sentence("CRNRX,001,001,00,IE69,1,135600,27,06,2001,241,3,A,TEST") +
                Sentence("CRNRM,2,1,00001E1F,7FFFFFFF,C"));
    EXPECT_TRUE(DispatcherHandlers.NavtexStore.NavtexMessages[0].text.empty());
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(NavtexReceiverMasks.empty());
    // The port index is learned from the source of the sentences, 1, even while the display is
    // off.
    EXPECT_EQ(SerialPorts.NavtexReceiverPortIndex, 1);
    EXPECT_EQ(DispatcherHandlers.NavtexMaskQueryCountdown, 3600);
    SetupParameters.show_navtex = true;
    Feed(1, Sentence("CRNRX,001,001,00,IE69,1,135600,27,06,2001,241,3,A,TEST") +
                Sentence("CRNRM,2,1,00001E1F,7FFFFFFF,R"));
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[0].text, "TEST");
    EXPECT_STREQ(DispatcherHandlers.NavtexStore.NavtexMessages[0].code, "IE69");
    // The key joins the first two fields of the mask sentence, 2 and 1. The count is checked first
    // because operator[] would insert an empty entry for an absent key.
    ASSERT_EQ(NavtexReceiverMasks.count("21"), 1u);
    EXPECT_EQ(NavtexReceiverMasks["21"].typeMask, "7FFFFFFF");
    // Only from the NAVTEX slot's source.
    Feed(2, Sentence("CRNRX,001,001,01,IA01,1,135600,27,06,2001,241,3,A,OTHER"));
    EXPECT_TRUE(DispatcherHandlers.NavtexStore.NavtexMessages[1].text.empty());
    ClearNavtexMessages();
    NavtexReceiverMasks.clear();
    SetupParameters.show_navtex = false;
    // The hook refers to the local counter, so it must be removed before the test returns.
    DispatcherHandlers.InputHooks.refreshNavtexWindow = nullptr;
}

} // namespace
