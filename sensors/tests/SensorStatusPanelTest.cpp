// The sensor status of the own-ship panel: fix text, integrity hints and their warning state.
#include "sensors/SensorStatusPanel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the texts, warning flags and status bits that BuildSensorPanel derives from a sensor
// state, a set of integrity letters and a coverage record. Letters starts with 'N' everywhere,
// meaning no information, and a test overwrites the positions it needs. Fix supplies a received
// position, which the tests then spoil in one respect at a time. The last test covers
// SensorStatusPanel, which remembers the state and letters it was last asked about.
struct Letters {
    char l[kIntegrityLetterCount];
    Letters() { std::memset(l, 'N', sizeof l); }
};

// The blank navigation status adds no line to the position hint, and hdop keeps its default, which
// gives an empty satellites hint. Tests change single fields of the returned copy.
SensorPanelState Fix(int quality, int satellites)
{
    SensorPanelState s;
    s.positionReceived = true;
    s.fixQuality = quality;
    s.satellites = satellites;
    s.continuous = true;
    s.navigationStatus = ' ';
    return s;
}

TEST(SensorStatusPanelTest, FixText)
{
    // No letters and no coverage, so the results below depend on the fix state alone.
    const Letters none;
    const SensorCoverage c;
    const struct {
        SensorPanelState state;
        const char* text;
        int set;
        bool present;
    } cases[] = {
        {Fix(1, 8), "8 sats", 0, true},
        {Fix(1, 0), "OK", 0, true}, // no satellite count reported
        {Fix(0, 8), "error", 0x800, false},
        {SensorPanelState{}, "missing", 0x800, false},
    };
    // Quality decides before the satellite count: quality 0 gives "error" even with 8 satellites.
    // Both "error" and "missing" set 0x800.
    for (const auto& c2 : cases) {
        const SensorPanelView v = BuildSensorPanel(c2.state, none.l, c, false);
        EXPECT_EQ(v.satellites, c2.text);
        EXPECT_EQ(v.bitsToSet, c2.set) << c2.text;
        EXPECT_EQ(v.position1Present, c2.present) << c2.text;
    }
    SensorPanelState second = Fix(1, 8);
    // With sensor 1 lost the text names sensor 2 in place of the 8 satellites. The bits come as
    // two masks: 0x400 is to be set and 0x800 cleared, so a former error does not linger.
    second.sensor1Lost = true;
    const SensorPanelView v = BuildSensorPanel(second, none.l, c, false);
    EXPECT_EQ(v.satellites, "sens 2");
    EXPECT_EQ(v.bitsToSet, 0x400);
    EXPECT_EQ(v.bitsToClear & 0x800, 0x800);
    EXPECT_FALSE(v.position1Present);

    SensorPanelState withHdop = Fix(1, 8);
    // The hint shows one decimal: 0.94 gives 0.9.
    withHdop.hdop = 0.94;
    EXPECT_EQ(BuildSensorPanel(withHdop, none.l, c, false).satellitesHint, "hdop: 0.9");
    EXPECT_EQ(BuildSensorPanel(Fix(1, 8), none.l, c, false).satellitesHint, "");
}

TEST(SensorStatusPanelTest, PositionHint)
{
    Letters passed;
    // The first letter of a pair is the integrity result ('P' passed, 'F' failed), the second the
    // plausibility ('A' plausible, 'V' not). Each gives its own line of the hint.
    passed.l[kIntPosition] = 'P';
    passed.l[kIntPosition + 1] = 'A';
    Letters failed;
    failed.l[kIntPosition] = 'F';
    failed.l[kIntPosition + 1] = 'V';
    const Letters none;
    SensorCoverage covered1;
    covered1.selectedSensor = 0;
    covered1.position1 = true;
    SensorCoverage drOnly2;
    // The chosen source is neither sensor, so the hint must name the position the letters belong
    // to: "Position 2:".
    drOnly2.selectedSensor = 2;
    drOnly2.position2 = true;
    SensorPanelState dr = Fix(0, 0);
    dr.continuous = false;
    SensorPanelState unsafe = Fix(1, 0);
    unsafe.navigationStatus = 'U';
    SensorPanelState safe = Fix(1, 0);
    safe.navigationStatus = 'S';
    const struct {
        SensorPanelState state;
        const char* letters;
        SensorCoverage coverage;
        const char* hint;
        bool bad;
    } cases[] = {
        {Fix(1, 0), passed.l, covered1, "Integrity check passed\nPlausible", false},
        {Fix(1, 0), failed.l, covered1, "Integrity check failed\nNot plausible", true},
        {Fix(1, 0), none.l, covered1, "No integrity info", false},
        {Fix(1, 0), passed.l, SensorCoverage{}, "No integrity info", false},
        {dr, passed.l, drOnly2, "Non-continuous source\nPosition 2:\nIntegrity check passed\nPlausible",
         true},
        {unsafe, none.l, covered1, "Nav.status: Unsafe", true},
        {safe, none.l, covered1, "Nav.status: Safe", false},
    };
    // Letters count only for a covered position: the same passed letters without coverage give "No
    // integrity info". The dead reckoning case is bad although its check passed, because the
    // source is not continuous.
    for (const auto& c : cases) {
        const SensorPanelView v = BuildSensorPanel(c.state, c.letters, c.coverage, false);
        EXPECT_EQ(v.position.text, c.hint);
        EXPECT_EQ(v.position.bad, c.bad) << c.hint;
    }
    // A bad navigation status empties "OK".
    EXPECT_EQ(BuildSensorPanel(unsafe, none.l, covered1, false).satellites, "");
    EXPECT_EQ(BuildSensorPanel(safe, none.l, covered1, false).satellites, "OK");
}

TEST(SensorStatusPanelTest, OtherHints)
{
    Letters l;
    l.l[kIntCogSog] = 'D';
    // Only the plausibility letter is set, so the heading hint is the single line "Plausible"
    // without a word on integrity.
    l.l[kIntHeading + 1] = 'A';
    // This is a mode letter, not a check result: 'E' gives "Estimated" and counts as a warning.
    l.l[kIntStwMode] = 'E';
    l.l[kIntDepth] = 'P';
    SensorCoverage c;
    c.selectedSensor = 0;
    c.cogSog1 = true;
    c.ageCogSog1 = 0; // stale: both stale and one covered names it
    c.heading2 = true;
    c.ageHeading2 = 5;
    c.speedLog = true;
    c.depth = true;
    c.ageDepth = 10;
    const SensorPanelView v = BuildSensorPanel(Fix(1, 8), l.l, c, false);
    EXPECT_EQ(v.course.text, "COG/SOG 1:\nIntegrity doubtful");
    EXPECT_TRUE(v.course.bad);
    EXPECT_EQ(v.heading.text, "Plausible");
    EXPECT_FALSE(v.heading.bad);
    EXPECT_EQ(v.stw.text, "Estimated");
    EXPECT_TRUE(v.stw.bad);
    EXPECT_EQ(v.depth.text, "Integrity check passed");
    EXPECT_EQ(v.time.text, "No integrity info");
}

TEST(SensorStatusPanelTest, RebuiltOnlyOnChange)
{
    const Letters none;
    SensorStatusPanel panel;
    panel.ResetSeen();
    const SensorPanelState s = Fix(1, 8);
    // A call that returns true also stores what it was given, which is why the same question gives
    // false next. A caller must therefore rebuild on true, since the change is not reported twice.
    EXPECT_TRUE(panel.NeedsRebuild(s, none.l));
    EXPECT_FALSE(panel.NeedsRebuild(s, none.l));
    Letters other;
    other.l[12] = 'A';
    EXPECT_TRUE(panel.NeedsRebuild(s, other.l));
    EXPECT_TRUE(panel.NeedsRebuild(Fix(1, 9), other.l));
}

} // namespace
