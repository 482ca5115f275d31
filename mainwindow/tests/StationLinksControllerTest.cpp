// The network links' rules over values: the once-a-minute upkeep pass, and the picture a request of the
// server view owes with the colour scheme it is drawn in.
#include "mainwindow/StationLinksController.h"

#include "mainwindow/StationRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(StationLinksController, UpkeepPassRunsOnceInEachMinuteOfTheClock)
{
    StationLinksController c;
    const struct {
        int minute;
        bool due;
    } ticks[] = {{7, true}, {7, false}, {8, true}, {8, false}, {8, false}, {0, true}, {7, true}};
    for (const auto& t : ticks) {
        EXPECT_EQ(c.UpkeepPassDue(t.minute), t.due) << "minute " << t.minute;
        EXPECT_EQ(c.SocketPassMinute, t.minute);
    }
    // Forgetting the minute forces a pass in the same one.
    c.SocketPassMinute = -1;
    EXPECT_TRUE(c.UpkeepPassDue(7));
}

TEST(StationLinksController, AViewSetUpChoosesTheSchemeTheOtherRequestsKeep)
{
    struct Case {
        StationRequestKind kind;
        int requestedScheme;
        int localScheme;
        int scheme; // the scheme the picture is drawn in
        bool otherScheme;
    };
    // Each case follows the one before it on the same controller.
    const Case cases[] = {
        {StationRequestKind::Centre, 2, 0, 0, false},
        {StationRequestKind::ViewSetup, 2, 0, 2, true},
        {StationRequestKind::DisplaySettings, 0, 0, 2, true},
        {StationRequestKind::CentreOnPoint, 1, 2, 2, false},
        {StationRequestKind::ViewSetup, 1, 1, 1, false},
        {StationRequestKind::Centre, 0, 0, 1, true},
    };
    StationLinksController c;
    for (const Case& k : cases) {
        c.RemoteScreenCountdown = 3;
        StationRequest request;
        request.kind = k.kind;
        request.scheme = k.requestedScheme;
        EXPECT_EQ(c.TakeViewRequest(request, k.localScheme), k.otherScheme) << int(k.kind);
        EXPECT_EQ(c.RemoteColourScheme, k.scheme) << int(k.kind);
        EXPECT_EQ(c.RemoteScreenCountdown, kPictureOwedSeconds) << "each request owes a picture afresh";
    }
}

} // namespace
