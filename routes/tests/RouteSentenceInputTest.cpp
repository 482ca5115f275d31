// The routes' handlers behind the sentence input.
#include "routes/RouteSentenceInput.h"
#include "alerts/tests/SensorInputAlerts.h"
#include "sensors/DispatcherHandlers.h"
#include "state/MainWindowState.h"

#include <gtest/gtest.h>

namespace {

using namespace sensortest;

// Feeds one object sentence through the connected input and checks what it leaves: the count, the
// buffered text and the redraw countdown.
TEST(ObjectSentenceTest, ReceivedObjectsAreHandedOnAndRedrawn)
{
    alerttest::AlertInputState state;
    ConnectRouteSentences();
    // The handlers are global, so only the growth by one is checked.
    const int before = DispatcherHandlers.ObjectSentences.ObjectSentencesReceived;
    Feed(7, Sentence("PVRKS,1,2,Wreck"));
    EXPECT_EQ(DispatcherHandlers.ObjectSentences.ObjectSentencesReceived, before + 1);
    EXPECT_STREQ(DispatcherHandlers.ObjectSentences.ObjectSentenceBuffer, "$PVRKS,1,2,Wreck");
    EXPECT_EQ(mainWindowState.ObjectRedrawCountdown, 2);
}

} // namespace
