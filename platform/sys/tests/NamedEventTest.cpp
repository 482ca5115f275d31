// Named events: one event per living name.
#include "platform/sys/NamedEvent.h"

#include <gtest/gtest.h>

namespace {

TEST(NamedEvent, SameNameGivesTheSameEventWhileItLives)
{
    auto first = CreateNamedEvent("Test_ReadyEvent", false, false);
    auto again = CreateNamedEvent("Test_ReadyEvent", true, true); // existing: mode and state kept
    EXPECT_EQ(first, again);
    EXPECT_FALSE(again->IsManualReset());
    EXPECT_FALSE(again->IsSignalled());
    EXPECT_EQ(OpenNamedEvent("Test_ReadyEvent"), first);

    OpenNamedEvent("Test_ReadyEvent")->Set(); // another party wakes the owner's waiter by name
    EXPECT_EQ(first->Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(first->Wait(0), WAIT_TIMEOUT); // auto reset

    EXPECT_NE(CreateNamedEvent("Test_OtherEvent", false, false), first);
    first.reset();
    again.reset();
    EXPECT_EQ(OpenNamedEvent("Test_ReadyEvent"), nullptr); // gone with its last holder
    EXPECT_EQ(OpenNamedEvent("Test_NeverMade"), nullptr);
}

} // namespace
