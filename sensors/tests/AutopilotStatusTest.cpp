// The autopilot's status sentences as the sentence input hands them over, and the track-control sentences
// as the autopilot gets them.
#include "sensors/AutopilotStatus.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/TrackControlOutput.h"
#include "sensors/TrackControlState.h"
#include "sensors/tests/AutopilotPanelFixture.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sensortest;

// Feeds autopilot status sentences through source 0 and checks what they leave in TrackControl, in
// the sensor ages and on the recorded panel. The fixture resets TrackControl, sets autopilot type
// 0 and installs hooks that write into `seen`, so an expectation reads either the shared state or
// that record. The last test needs none of this: it calls the formatter of the outgoing sentences
// directly and sets only the autopilot type.
class AutopilotStatusTest : public AutopilotPanelFixture<InputState> {};

TEST_F(AutopilotStatusTest, ModeReportsSetTheStateThePanelAndTheButtons)
{
    // The stored letter is not always the one sent: the last row reports T, but the V in its sixth
    // field makes the state 'V' and the caption "Not ready".
    struct Case {
        const char* body;
        char state;
        const char* caption;
        int track;   // -1 untouched
        int heading; // -1 untouched
        int highlight;
    } cases[] = {
        {"PANZSTA,C,A,,,,A,,,1", 'C', "Heading ctrl", -1, 0, 0},
        {"PANZSTA,T,A,,,,A,,,1", 'T', "Track control", 0, 1, 1},
        {"PANZSTA,H,A,,,,A,,,1", 'H', "Manual", 0, 0, 0},
        {"PANZSTA,D,A,,,,A,,,1", 'D', "Course ctrl", 0, 0, 0},
        {"PANZSTA,T,A,,,,V,,,1", 'V', "Not ready", 0, 0, 0},
    };
    for (const Case& c : cases) {
        seen = PanelSeen{};
        // Starting from '-' makes the report a change of mode; a repeated mode shows nothing on
        // the panel, as the check after the loop proves.
        SetAutopilotState('-');
        Feed(0, Sentence(c.body));
        EXPECT_EQ(TrackControl.TrackControlMode, c.state) << c.body;
        EXPECT_EQ(TrackControl.AutopilotSteeringMode, c.state) << c.body;
        EXPECT_EQ(seen.caption, c.caption) << c.body;
        EXPECT_EQ(seen.track, c.track) << c.body;
        EXPECT_EQ(seen.heading, c.heading) << c.body;
        EXPECT_EQ(TrackControl.AutopilotPanelHighlight, c.highlight) << c.body;
        EXPECT_EQ(SensorData.SensorDataAge[kAgeAutopilotStatus], 20) << c.body;
    }
    // The same report again changes nothing.
    seen = PanelSeen{};
    Feed(0, Sentence("PANZSTA,T,A,,,,V,,,1"));
    EXPECT_EQ(seen.caption, "");
}

TEST_F(AutopilotStatusTest, PendingHeadingRequestIsRepeatedWhileTheAutopilotStaysInTrack)
{
    // Any count above 0 stands for a request still running; the report of T then triggers the
    // heading command again.
    TrackControl.HeadingRequestCountdown = 12;
    Feed(0, Sentence("PANZSTA,T,A,,,,A,,,1"));
    EXPECT_EQ(seen.headingCommands, 1);
    TrackControl.HeadingRequestCountdown = 0;
    Feed(0, Sentence("PANZSTA,T,A,,,,A,,,1"));
    // headingCommands adds up over the test, so a second command would make it 2.
    EXPECT_EQ(seen.headingCommands, 1);
}

TEST_F(AutopilotStatusTest, OrderedCourseRateAndRudder)
{
    Feed(0, Sentence("IICTS,123.4"));
    EXPECT_FLOAT_EQ(TrackControl.AutopilotReportedCourse, 123.4f);
    EXPECT_FLOAT_EQ(TrackControl.AutopilotSetCourse, 123.4f) << "the closed autopilot window takes it";
    Feed(0, Sentence("PADRT,-12.5"));
    EXPECT_FLOAT_EQ(TrackControl.AutopilotReportedRot, -12.5f);
    // Outside track mode the heading order is the order plus its offset, within 0..360.
    Feed(0, Sentence("PANZSRR,1.0,A,2.0,A,350.0,20.0"));
    // 350.0 plus the offset 20.0 is 370, which wraps to 10.
    EXPECT_FLOAT_EQ(TrackControl.AutopilotReportedCourse, 10.0f);
}

TEST_F(AutopilotStatusTest, EssStatusLetters)
{
    SetupParameters.tc_ap_type = 1;
    routeMonitored = true;
    // The five letters after the four value pairs carry the status: A R - - T here is track, A L G
    // I C below is heading control.
    Feed(0, Sentence("PESSD,1.0,A,2.0,A,3.0,A,4.0,A,A,R,-,-,T,0,0,0"));
    EXPECT_EQ(TrackControl.TrackControlMode, 'T');
    EXPECT_EQ(seen.caption, "TRACK HEADING");
    EXPECT_EQ(TrackControl.AutopilotPanelHighlight, 1);
    EXPECT_EQ(seen.heading, 1);
    Feed(0, Sentence("PESSD,1.0,A,2.0,A,3.0,A,4.0,A,A,L,G,I,C,0,0,0"));
    EXPECT_EQ(TrackControl.TrackControlMode, 'C');
    EXPECT_EQ(seen.caption, "HEADING");
    EXPECT_EQ(seen.track, 1) << "ALGIC with a monitored route offers Track";
    routeMonitored = false;
}

TEST(TrackControlSentenceTest, EachKindAsTheAutopilotGetsIt)
{
    SetupParameters.tc_ap_type = 0;
    // Rounded to three decimals the minutes become 60.000, which must carry into the degrees:
    // 6000.000, not 5960.000.
    TrackControlWaypoint north{59.99999500, -10.5, false, 0.2}; // 59 deg 59.9997 min
    TrackControlWaypoint last{-33.5, 151.25, true, 0.35};
    // The sign of a cross-track value becomes a letter: 0.125 gives R, -0.5 gives 0.500 with L,
    // and 0 gives L. The heading 7.25 is an exact tie and is expected as 007.2, not 007.3.
    struct Case {
        int type;
        char letter;
        float value;
        const TrackControlWaypoint* waypoint;
        const char* body; // empty: nothing
    } cases[] = {
        {kTcModeRequest, 'T', 0.0f, nullptr, "PANZCRQ,T,,,"},
        {kTcHeadingToSteer, ' ', 7.25f, nullptr, "IIHSC,007.2,T"},
        {kTcRateOfTurn, ' ', 12.34f, nullptr, "IIHTR,12.3"},
        {kTcTurnRate, ' ', 30.0f, nullptr, "PANZPSR,0.0,V,30.0,A"},
        {kTcLane, ' ', 0.2f, nullptr, "EIHTD,,,,,,,,,,,0.20,,,,,,"},
        {kTcEdition, ' ', 0.0f, nullptr, "PANZEST,A,,,"},
        {kTcCrossTrack, 'A', 0.0f, nullptr, "PANZXTD,A,0.000,L,N"},
        {kTcCrossTrack, 'A', 0.125f, nullptr, "PANZXTD,A,0.125,R,N"},
        {kTcCrossTrack, 'V', -0.5f, nullptr, "PANZXTD,V,0.500,L,N"},
        {kTcTurnValue, ' ', 0.5f, nullptr, "PANZSAR,0.5,N"},
        {kTcWarningTime, ' ', 300.0f, nullptr, "PANZSAE,000300.00,,N"},
        {kTcWaypoint, 'B', 3.0f, &north, "PANZWPT,6000.000,N,01030.000,W,S,B,L,0.20,N,S"},
        {kTcWaypoint, 'A', 4.0f, &last, "PANZWPT,3330.000,S,15115.000,E,L,A,L,0.35,N,S"},
        {kTcWaypoint, 'D', 3.0f, nullptr, ""},
        {10, ' ', 1.0f, nullptr, ""},
    };
    for (const Case& c : cases) {
        // For an empty body the formatter must return an empty string, so Sentence, which would
        // add its framing, is left out. This covers a waypoint sentence without a waypoint and
        // type 10.
        const std::string expected = *c.body ? Sentence(c.body) : std::string();
        EXPECT_EQ(FormatTrackControlSentence(c.type, c.letter, c.value, c.waypoint), expected) << c.body;
    }
    // The edition sentence depends on the autopilot type: type 0 leaves its second field empty
    // above, type 2 fills it.
    SetupParameters.tc_ap_type = 2;
    EXPECT_EQ(FormatTrackControlSentence(kTcEdition, ' ', 0.0f), Sentence("PANZEST,A,62065ED2,,"));
}

} // namespace
