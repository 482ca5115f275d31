// The subsystems the start-up brings up: the alert manager and its output, the user-object files, the
// network settings, the target table and the display presets.
#include "alerts/AlarmManager.h"
#include "chartengine/MapView.h"
#include "devtools/demohome/DemoHome.h"
#include "net450/NetworkConfig.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ManagerEvents.h"
#include "platform/win/IniDocument.h"
#include "presentation/DisplayPresets.h"
#include "routes/RouteMonitoringState.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartViews.h"
#include "state/RouteRecords.h"
#include "state/SetupParametersFile.h"
#include "state/StartupSteps.h"
#include "targets/CourseVector.h"
#include "targets/TargetTable.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

// Builds the main window over a prepared demo home and drives the start-up by calling the window's
// timer handler by hand, then checks the state each subsystem is left in. Stored settings are
// changed on disk through SetIni or ChangeRecord, and this must happen before Start, whose ticks
// take them in. Globals seeded before Start show what the start-up resets or overwrites; those set
// after it are inputs to the running alert manager, target table or route monitor. The last test
// needs none of this and calls a plain function.
class StartupWiringTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        DetectSdkVersions(); // as the splash does
        Form1 = new TForm1();
    }
    // Stages 1 and 2 in the first tick; stage 3 in the second.
    void Start(int ticks = 1)
    {
        startupState.FormsCreated = true;
        Form1->show();
        // Calling the handler directly makes the number of ticks exact and needs no waiting for a
        // real timer.
        for (int i = 0; i < ticks; ++i)
            Form1->iTimers1Timer3(nullptr);
        // One tick must be enough to load the initials. A failure here returns from Start only, so
        // the test body still runs on.
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
    }
    // Changes one key in the parsed document instead of rewriting the file, so several calls on
    // the same file add up.
    void SetIni(const char* file, const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(EditIniFile(home.file(QString::fromLatin1(file)), [&](IniDocument& doc) {
            doc.SetValue(section, key, value);
            return true;
        }));
    }
    // Reads the settings record, lets the caller alter it and writes it back, so the other fields
    // keep their values. The change must take the record by reference; an alteration to a copy
    // would be lost. The file must already hold a valid record.
    template <typename Change> void ChangeRecord(Change change)
    {
        TSetupParameters record{};
        const QString file = home.file(QStringLiteral("dta4.res"));
        ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
        change(record);
        ASSERT_TRUE(WriteSettingsFile(file, record));
    }
};

TEST_F(StartupWiringTest, AlertManagerTakesTheStoredAlertSettings)
{
    SetIni("Corvana.ini", "Setup", "alarm_legacy_mode", "0");
    SetIni("Corvana.ini", "MenuSetup", "warning_special", "0");
    SetIni("Corvana.ini", "MenuSetup", "warning_navhazards", "1");
    SetIni("Corvana.ini", "ShipData", "alarm_com_type", "2");
    Start();
    ASSERT_NE(AlarmMgr, nullptr);
    EXPECT_FALSE(AlarmMgr->LegacyMode);
    EXPECT_EQ(AlarmMgr->OutputMode, 2);
    EXPECT_FALSE(AlarmMgr->SpecialAreaAsWarning);
    EXPECT_TRUE(AlarmMgr->HazardAsWarning);

    // Its changes reach the main window's alert panel at once.
    ManagerEvents.AlarmStatePending = true;
    AlarmMgr->Raise(1259, 259);
    EXPECT_FALSE(ManagerEvents.AlarmStatePending);
    EXPECT_EQ(Form1->AlarmPanel->text(), QStringLiteral("Ship CPA"));

    delete Form1;
    // The pointer is global, so it must not go on pointing at the freed window.
    Form1 = nullptr;
    EXPECT_EQ(AlarmMgr, nullptr) << "the main window takes the alert manager with it";
}

TEST_F(StartupWiringTest, ChartFollowingAndVectorTimeTakeTheStoredSettings)
{
    SetIni("Corvana.ini", "MenuSetup", "boat_off", "3");
    SetIni("Corvana.ini", "MenuSetup", "boat_sens", "12"); // beyond the track bar
    // The stored 8 is not a number of minutes: it comes out as 15, in both vector settings.
    SetIni("Corvana.ini", "MenuSetup", "boat_vector", "8");
    Start();
    EXPECT_EQ(ChartFollow.boatOffset, 3);
    EXPECT_EQ(ChartFollow.boatSensitivity, 10);
    EXPECT_EQ(TargetTable.TargetSettings.CourseVectorMinutes, 15);
    EXPECT_EQ(TargetTable.TargetSettings.VectorMinutes, 15);
}

TEST_F(StartupWiringTest, LostRadarSensorMarksItsTargetsLost)
{
    Start();
    // The slot is filled only after Start, because the start-up empties the table.
    Arpa_typ& t = TargetTable[0];
    t.id = 12;
    t.kind = kKindRadar;
    t.status = 'T';
    // The sensor is first reported present so that the next call is a real change from present to
    // lost.
    AlarmMgr->SetSensorPresent(7, true);
    AlarmMgr->SetSensorPresent(7, false);
    EXPECT_EQ(t.status, 'L');
}

TEST_F(StartupWiringTest, AcknowledgedPointInformationMarksTheRoutePointSeen)
{
    Start();
    // The remembered number is the index into the route's points: 3 here marks wp[3] as seen, and
    // is then reset to 0.
    RouteMonitor.LastCriticalPoint = 3;
    PrimaryRoute.wp[3].cpAlerted = 0;
    AlarmMgr->AfterAcknowledge(1260, 260);
    EXPECT_EQ(PrimaryRoute.wp[3].cpAlerted, 1);
    EXPECT_EQ(RouteMonitor.LastCriticalPoint, 0);
}

TEST_F(StartupWiringTest, AlertQueuesAreDrainedByTheOutputThreads)
{
    Start();
    // No alert port is configured: the thread takes the queue and drops it.
    AlarmMgr->QueueVdrSentence("$IIXXX,1*00\r\n", true);
    // The queue is emptied by another thread in its own time, so the test polls for up to 30
    // seconds instead of checking once.
    const bool drained = QTest::qWaitFor(
        [] {
            SentenceList left;
            AlarmMgr->TakeVdrQueue(&left);
            if (left.empty())
                return true;
            // Looking at the queue takes its contents out. Without putting them back, the test
            // itself would empty it and the next poll would pass even if no thread were working.
            AlarmMgr->ReturnToVdrQueue(left);
            return false;
        },
        30000);
    EXPECT_TRUE(drained);
}

TEST_F(StartupWiringTest, OneSecondTickCountsDataAgesThenStepsTheAlertManager)
{
    Start();
    // One tick takes depth from 2 to 1 and wind from 1 to 0. Wind is already reported absent after
    // that same tick, which holds only if the ages are counted down before the alert manager looks
    // at them.
    MarkSensorData(kAgeDepth, 2);
    MarkSensorData(kAgeWind, 1);
    AlarmMgr->SendCountdown = 5;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeDepth], 1);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 0);
    EXPECT_TRUE(AlarmMgr->IsSensorPresent(kAgeDepth));
    EXPECT_FALSE(AlarmMgr->IsSensorPresent(kAgeWind));
    EXPECT_EQ(AlarmMgr->SendCountdown, 4);
}

TEST_F(StartupWiringTest, UserObjectFilesAreOpenedInTheProgramFolder)
{
    Start();
    // A missing folder also gives an empty list, so the checks below cover both the folder and its
    // files.
    const QStringList ids = QDir(home.file(QStringLiteral("Data_A"))).entryList({QStringLiteral("id*")});
    const QStringList points =
        QDir(home.file(QStringLiteral("Data_A"))).entryList({QStringLiteral("point*")});
    const QStringList notes = QDir(home.file(QStringLiteral("Data_A"))).entryList({QStringLiteral("info*")});
    const QStringList ais = QDir(home.file(QStringLiteral("Replay"))).entryList({QStringLiteral("aisinfo*")});
    EXPECT_FALSE(ids.isEmpty());
    EXPECT_FALSE(points.isEmpty());
    EXPECT_FALSE(notes.isEmpty());
    EXPECT_FALSE(ais.isEmpty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StartupWiringTest, RecordedTrackWithoutItsObjectStartsANewTrack)
{
    // The record says a track was begun on day 100, but no stored object belongs to it. The
    // start-up then drops the track, leaving id 0 and day -1.
    ChangeRecord([](TSetupParameters& r) { r.user_track_day = 100; });
    Start();
    EXPECT_EQ(SetupParameters.user_track_id, 0);
    EXPECT_EQ(SetupParameters.user_track_day, -1);
}

TEST_F(StartupWiringTest, NetworkSettingsAreReadAfterTheMainIni)
{
    SetIni("Network.ini", "Network", "system_function_id", "EI0001");
    SetIni("Network.ini", "Network", "iec_ip", "239.192.0.1");
    // Cleared so that the values checked below can come only from this start.
    NetConfig = {};
    Start();
    EXPECT_EQ(NetConfig.system_function_id, "EI0001");
    EXPECT_EQ(NetConfig.iec_ip, "239.192.0.1");
}

TEST_F(StartupWiringTest, TargetTableStartsEmpty)
{
    // A leftover entry that the start-up must clear; a free slot has id -1, not 0.
    TargetTable[5].id = 123;
    Start();
    EXPECT_EQ(TargetTable[5].id, -1);
}

// Searches depth first, the node itself before its children, and gives null when the number is
// absent. The result points into the tree passed in, so it is valid only as long as that tree is.
const TMapViewingGroup* FindNode(const TMapViewingGroup& node, int number)
{
    if (node.number == number)
        return &node;
    for (const TMapViewingGroup& child : node.children)
        if (const TMapViewingGroup* found = FindNode(child, number))
            return found;
    return nullptr;
}

// A leaf under "Other" (30000), which the user presets start with on.
int SomeLeafOfOther()
{
    TMapViewingGroup tree;
    tree.BuildDefaultTree();
    const TMapViewingGroup* node = FindNode(tree, 30000);
    // Follows the last child down to a node without children. The number is returned, not the
    // node, because the tree is local; 0 means that group 30000 was not found.
    while (node && !node->children.empty())
        node = &node->children.back();
    return node ? node->number : 0;
}

TEST_F(StartupWiringTest, PresetsAreLoadedFromViewGroupsAndTheRecordedOneReachesTheMainView)
{
    const int leaf = SomeLeafOfOther();
    ASSERT_NE(leaf, 0);
    const std::string key = std::to_string(leaf);
    // Section "2" belongs to preset 2, so the leaf goes off there alone; preset 3 is checked below
    // to show that it keeps its default.
    SetIni("ViewGroups.ini", "2", key.c_str(), "0");
    ChangeRecord([](TSetupParameters& r) { r.user_chart = 1; }); // "User 1"
    // The second tick runs stage 3, which the checks on the main view need.
    Start(2);
    EXPECT_FALSE(DisplayPresets.ViewingGroupPresets[2].IsOn(leaf, false));
    EXPECT_TRUE(DisplayPresets.ViewingGroupPresets[3].IsOn(leaf, false));
    EXPECT_EQ(DisplayPresets.CurrentDisplayPreset, 2);
    TMapViewingGroup shown;
    ASSERT_TRUE(g_map->GetViewingGroups(&shown));
    EXPECT_FALSE(shown.IsOn(leaf, false));
}

// Bit 8 or 16 gives preset 1 whatever the low bits say: 8 | 3 gives 1, not 4. Otherwise the low
// two bits count, with 0 giving 0 and n giving n + 1. Bit 4 is ignored, so 4 | 2 gives 3, just as
// 2 does.
TEST(RecordedDisplayPreset, CategoryBitsChooseThePreset)
{
    struct Case {
        int userChart, preset;
    } cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {8, 1}, {16, 1}, {8 | 3, 1}, {4 | 2, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(RecordedDisplayPreset(c.userChart), c.preset) << c.userChart;
}

} // namespace
