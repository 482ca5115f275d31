// The routes' handlers behind the sentence input.
#include "routes/RouteSentenceInput.h"
#include "alerts/tests/SensorInputAlerts.h"
#include "routes/ObjectSentences.h"
#include "state/MainWindowState.h"

#include <gtest/gtest.h>

namespace {

using namespace sensortest;

TEST(ObjectSentenceTest, ReceivedObjectsAreHandedOnAndRedrawn)
{
    alerttest::AlertInputState state;
    ConnectRouteSentences();
    const int before = ObjectSentencesReceived;
    Feed(7, Sentence("PVRKS,1,2,Wreck"));
    EXPECT_EQ(ObjectSentencesReceived, before + 1);
    EXPECT_STREQ(ObjectSentenceBuffer, "$PVRKS,1,2,Wreck");
    EXPECT_EQ(mainWindowState.ObjectRedrawCountdown, 2);
}

} // namespace
