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
    const int before = ObjectSentences.ObjectSentencesReceived;
    Feed(7, Sentence("PVRKS,1,2,Wreck"));
    EXPECT_EQ(ObjectSentences.ObjectSentencesReceived, before + 1);
    EXPECT_STREQ(ObjectSentences.ObjectSentenceBuffer, "$PVRKS,1,2,Wreck");
    EXPECT_EQ(mainWindowState.ObjectRedrawCountdown, 2);
}

} // namespace
