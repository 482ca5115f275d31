// The option switches and the "Track Control" tab: values in force in the display program, the lists and
// limits that depend on each other, and when a tab change saves.
#include "SetupTabsFixture.h"
#include "devtools/testsupport/ByValue.h"

#include "platform/vcl/IniFile.h"
#include "presentation/MainIni.h"
#include "setup/OptionsTab.h"
#include "setup/UpDown.h"
#include "state/MainIniValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// Works the option switches and the track control tab through their widgets and checks the result
// in memory, in Corvana.ini or after a start of the display program. The settings record and the
// ini text given to Open set the initial state. Changing the tab matters twice: it brings the
// controls of a page into view, and it saves if a change has been marked. Some controls also limit
// others, and those effects are checked before any save.
class OptionsTabTest : public SetupTabsFixture {
protected:
    TOptionsTab& Tab() { return *form->optionsTab; }
    // The default "?" makes a missing key distinguishable from any value these tests expect.
    std::string IniText(const char* section, const char* key) const
    {
        return IniFile(home.file(QStringLiteral("Corvana.ini"))).ReadString(section, key, "?");
    }
};

// Sets many values over several pages in one session and checks them after a single restart, so a
// control that overwrites another's setting would show up.
TEST_F(OptionsTabTest, OptionsAndTrackControlSetInTheControlsAreInForceInTheDisplayProgram)
{
    Open([](TSetupParameters& r) { r.HDTalarm = true; },
         std::string(kCurrentIni) + "[MenuSetup]\r\nalarm_lane=0\r\n");
    TOptionsTab& t = Tab();
    Page(form->TabSheet2);
    for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{
             t.ckBackward, t.ckTrueRadar, t.ckRadarAtConning, t.ckShiphandle, t.ckRemoteSilence,
             t.ckSelectWpAccess, form->ckUnit3})
        Click(box);
    t.cmbMenu->setCurrentIndex(1);
    // The video list can be used only while this box is checked, so the box comes first. List
    // index 3 arrives as otherVideoSource[0] equal to 3.
    Click(form->ckVideo);
    form->cmbVideo->setCurrentIndex(3);
    // ckConningServer is on another page, which has to be brought to the front before it can be
    // clicked.
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    form->PageControl2->setCurrentIndex(1);
    Click(t.ckConningServer);

    Page(form->TabSheet5);
    EXPECT_TRUE(t.gb2025->isVisible());
    EXPECT_FALSE(t.gb5500->isVisible());
    Type(t.seCrsDelta, 20);
    t.cbLaneDelta->setCurrentIndex(2);
    Type(t.seSpeedMin, 4);
    Type(t.seSpdStd, 14);
    Type(t.seIndexStd, 40);
    Type(t.seRadiusMin, 30);
    Type(t.seTurnStd, 6);
    Type(t.seMaxWol, 50);
    t.cbWpWarning->setCurrentIndex(2);
    Type(t.seHDTdifference, 5);
    Type(t.sePosDifference, 25);
    t.udRotMax->stepBy(3);
    Click(t.ckAW);
    Shot("setup-track-control.png");
    Page(form->TabSheet3);
    Shot("setup-chart-installation.png");
    // A fatal failure inside the helper would return only from the helper. This wrapper ends the
    // test too, so the checks below never run on settings that were not reloaded.
    ASSERT_NO_FATAL_FAILURE(CloseAndStartDisplayProgram());
    const TSetupParameters& s = SetupParameters;
    EXPECT_TRUE(s.backward);
    EXPECT_TRUE(s.true_radar);
    EXPECT_TRUE(s.conning_radar);
    EXPECT_TRUE(s.alarm_lane);
    EXPECT_TRUE(s.HDTalarm) << "locked from the first tick on, kept as loaded";
    EXPECT_TRUE(MainIniValues.TrackCourseAsCts);
    EXPECT_TRUE(s.remote_silence);
    EXPECT_TRUE(s.select_wp_access);
    EXPECT_TRUE(s.conning_ip);
    EXPECT_TRUE(MainIniValues.Unit3Enabled);
    EXPECT_EQ(testsupport::ByValue(s.menu_toolbar), 1);
    EXPECT_EQ(MainIniValues.MainWindowIni.otherVideoSource[0], 3);
    EXPECT_EQ(s.tc_crs_delta, 20);
    EXPECT_EQ(s.tc_lane_delta, 2);
    EXPECT_EQ(s.tc_speed_min, 4);
    EXPECT_EQ(s.tc_spd_std, 14);
    EXPECT_EQ(s.tc_index_std, 40);
    EXPECT_EQ(s.tc_radius_min, 30);
    EXPECT_EQ(s.tc_turn_std, 6);
    EXPECT_EQ(s.tc_max_wol, 50);
    EXPECT_EQ(s.tc_warning, 2);
    EXPECT_EQ(s.tc_heading_diff, 5);
    EXPECT_EQ(s.tc_position_diff, 25);
    EXPECT_EQ(s.tc_rot_max, 5) << "up three steps from the lowest, 2";
    EXPECT_FALSE(s.tc_class_AW);
}

// The autopilot type decides the length and wording of the list and which group is visible. Types
// 0 and 1 have five items, types 2 and 3 have four, so stored value 3 is the last that fits the
// shorter list.
TEST_F(OptionsTabTest, WaypointWarningListFollowsTheAutopilotType)
{
    struct Case {
        int type;
        int stored;
        int items;
        int selected;
        bool gb2025, gb5500;
    };
    const Case cases[] = {{0, 4, 5, 4, true, false},
                          {1, 1, 5, 1, false, false},
                          {2, 3, 4, 3, false, true},
                          {3, 4, 4, -1, false, false}}; // Simrad: four items, a stored 4 selects none
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ResetSettings();
        // The stored warning enters through the settings record, the autopilot type through the
        // ini text.
        Open([&c](TSetupParameters& r) { r.tc_warning = static_cast<std::uint8_t>(c.stored); },
             std::string(kCurrentIni) + "tc_ap_type=" + std::to_string(c.type) + "\r\n");
        Page(form->TabSheet5);
        QComboBox* list = Tab().cbWpWarning;
        EXPECT_EQ(list->count(), c.items);
        EXPECT_EQ(list->currentIndex(), c.selected);
        EXPECT_EQ(list->itemText(0).contains(QStringLiteral("before WOL")), c.type >= 2);
        EXPECT_EQ(Tab().gb2025->isVisible(), c.gb2025);
        EXPECT_EQ(Tab().gb5500->isVisible(), c.gb5500);
        form.reset();
    }
}

// The limit follows the minimum radius: at 10 a default of 2 is still allowed, while 25 moves the
// lower limit to 3, which agrees with a tenth rounded up. The value 2 is then raised at once, in
// the control and in SetupParameters.
TEST_F(OptionsTabTest, MinimumTurnRadiusRaisesTheDefaultTurnRadius)
{
    Open([](TSetupParameters& r) {
        r.tc_radius_min = 10;
        r.tc_turn_std = 2;
    });
    Page(form->TabSheet5);
    EXPECT_EQ(Tab().seTurnStd->value(), 2);
    Type(Tab().seRadiusMin, 25);
    EXPECT_EQ(Tab().seTurnStd->minimum(), 3);
    EXPECT_EQ(Tab().seTurnStd->value(), 3);
    EXPECT_EQ(SetupParameters.tc_turn_std, 3);
}

TEST_F(OptionsTabTest, RotLimitShowsDegreesPerMinute)
{
    Open();
    Page(form->TabSheet5);
    // One step stands for ten degrees per minute, so position 24 reads 240.
    Tab().udRotMax->SetPosition(24);
    EXPECT_EQ(Tab().edRotMax->text(), QStringLiteral("240 \u00B0/min."));
    // A position beyond the range is cut to the upper limit: 80 is stored as 35.
    Tab().udRotMax->SetPosition(80);
    EXPECT_EQ(SetupParameters.tc_rot_max, 35);
}

// A stored source of 2 is what checks the box when the form opens. Unchecking it disables the
// dependent controls, and -1 is written to mean no source.
TEST_F(OptionsTabTest, UncheckingVideoToggleSavesNoVideoSource)
{
    Open({}, std::string(kCurrentIni) + "[Options]\r\nother_video_source=2\r\n");
    Page(form->TabSheet2);
    ASSERT_TRUE(form->ckVideo->isChecked());
    Click(form->ckVideo);
    EXPECT_FALSE(form->cmbVideo->isEnabled());
    EXPECT_FALSE(form->ckSeries1->isEnabled());
    Page(form->TabSheet5); // the change saves
    EXPECT_EQ(IniText("Options", "other_video_source"), "-1");
}

TEST_F(OptionsTabTest, ATabChangeSavesOnlyWhatMarksAChange)
{
    Open();
    const QString record = home.file(QStringLiteral("dta4.res"));
    // Both files are removed so that finding the record again proves that a save took place.
    QFile::remove(home.file(QStringLiteral("Corvana.ini")));
    QFile::remove(record);
    Page(form->TabSheet5);
    // The new value is held in memory, but the tab change that follows writes nothing.
    Click(Tab().ckAW); // Class AW alone is no change
    Page(form->TabSheet2);
    EXPECT_FALSE(QFileInfo::exists(record));
    // This option does mark a change, so the next tab change writes everything, including the
    // Class AW value still waiting from before.
    Click(Tab().ckBackward);
    Page(form->TabSheet5);
    EXPECT_TRUE(QFileInfo::exists(record));
    EXPECT_EQ(IniText("Setup", "backward"), "1");
    EXPECT_EQ(IniText("Setup", "tc_class_AW"), "0") << "written with the next save";
}

} // namespace
