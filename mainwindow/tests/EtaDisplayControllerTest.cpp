// The ETA display's rules over values: the caption's time mode, the waypoint check panel's minute refresh and
// the panel the ETA/CPA swap leaves shown.
#include "mainwindow/EtaDisplayController.h"

#include <gtest/gtest.h>

namespace {

// The three modes run 0, 1, 2 and then wrap round, so mode 2 gives 0 and not 3.
TEST(EtaDisplayControllerTest, TheCaptionStepsThroughThreeTimeModes)
{
    EXPECT_EQ(EtaDisplayController::NextEtaTimeMode(0), 1);
    EXPECT_EQ(EtaDisplayController::NextEtaTimeMode(1), 2);
    EXPECT_EQ(EtaDisplayController::NextEtaTimeMode(2), 0);
}

TEST(EtaDisplayControllerTest, AShownPanelRefreshesWhenTheMinuteChanges)
{
    struct Case {
        const char* what;
        bool shown;
        int minute, shownMinute;
        bool due;
    };
    // A refresh is due when the minutes differ, not when the new one is greater, because minute 0
    // follows 59 at the turn of the hour. The starting value -1 equals no real minute, so even
    // minute 0 is due the first time. A hidden panel is not due whatever the minutes say.
    const Case cases[] = {
        {"never refreshed", true, 0, -1, true}, {"same minute", true, 17, 17, false},
        {"next minute", true, 18, 17, true},    {"the hour turned", true, 0, 59, true},
        {"hidden", false, 18, 17, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EtaDisplayController::WaypointPanelDue(c.shown, c.minute, c.shownMinute), c.due) << c.what;
}

TEST(EtaDisplayControllerTest, TheSwapShowsEtaAfterCpaOrWithAFixedOrigin)
{
    struct Case {
        bool wasCpa, fixedOrigin;
        bool eta;
    };
    // Only a swap from ETA without a fixed origin leads to CPA. With a fixed origin the result is
    // ETA from either side.
    const Case cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases)
        EXPECT_EQ(EtaDisplayController::EtaPanelAfterSwap(c.wasCpa, c.fixedOrigin), c.eta)
            << "wasCpa " << c.wasCpa << " fixedOrigin " << c.fixedOrigin;
}

} // namespace
