// The "TGT" tool page of the running main window: the ranges act on the target table and the sleeping-target
// cautions at once, the other controls keep their settings, and everything comes back at the next start.
#include "alerts/AlarmManager.h"
#include "platform/vcl/IniFile.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "targets/TargetTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>

#include <functional>

namespace {

// Works the controls of the page by keys and clicks and reads the outcome from the global state
// behind them: SetupParameters, MainIniValues, TargetTable.TargetSettings and the alert list.
// SetUp prepares the demo ship, and each test then calls Start itself before it touches Form1.
// Restart replaces the window within a test, so pointers to controls taken before it are dead
// afterwards. The globals outlive the window, which is why TearDown puts them back by hand.
class TargetDisplaySettingsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoShip());
    }
    // A setting a test changes here, and that StartupFixture does not reset, has to be added to
    // this list, or the next test in the same process starts with it.
    void TearDown() override
    {
        StartupFixture::TearDown();
        ResetTargetTable();
        TargetTable.TargetSettings = TargetSettingsRecord{};
        MainIniValues.TargetsShowAton = MainIniValues.TargetsShowSart = MainIniValues.TargetsShowSarAir =
            MainIniValues.TargetsShowName = true;
        MainIniValues.TargetsShowRelCourse = MainIniValues.ChartOverlayRelativeCourse = false;
        MainIniValues.TargetsCpaPosAll = false;
        MainIniValues.ShowAssociatedTargetAsAis = false;
        MainIniValues.AisActivationRange = 9999.0f;
        mainWindowState.ChartRedrawRequest = false;
    }
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // Qt reports a widget as visible only when its parents are shown too, so the isVisible
        // checks on the class B note depend on this page being the current one.
        Form1->ToolDlg->setCurrentWidget(Form1->TabAis);
    }
    void Restart()
    {
        Form1->close();
        delete Form1;
        // Form1 is a global pointer; it is cleared so that nothing in the steps before Start can
        // reach the deleted window.
        Form1 = nullptr;
        DestroySplash();
        ResetStartupState();
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    // An entry with the key is not enough, it must also be active; a key without an entry counts
    // as not active.
    static bool CautionActive(int key)
    {
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Key == key && a.Active)
                return true;
        return false;
    }
    // A sleeping AIS vessel at a distance from own ship.
    static Arpa_typ& Vessel(int slot, float distance)
    {
        // The reference is to the table's own slot, so a test sees later changes through it. Only
        // the fields set here are overwritten; the others keep what the slot held.
        Arpa_typ& t = TargetTable[slot];
        t.id = 257000000 + slot;
        t.kind = kKindAisVessel;
        t.distance = distance;
        t.age = 10;
        t.active = 0;
        t.activeByOperator = 0;
        return t;
    }
};

// The distances are picked to fall between the ranges: 8 NM is inside 12 and 20 but outside 6, 4
// NM is outside 3 but inside 6, and 2 NM is inside them all.
TEST_F(TargetDisplaySettingsTest, RangesActOnTheTargetTableAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ChooseByKeys(Form1->cmbAisActive, 3); // 3 NM
    ChooseByKeys(Form1->cmbAisRange, 3);  // 12 NM
    ASSERT_TRUE(CautionActive(2028));
    Arpa_typ& far = Vessel(600, 8.0f);
    Arpa_typ& near = Vessel(601, 2.0f);
    Arpa_typ& own = Vessel(10, 4.0f);
    // A copy of slot 10 with its own id, differing otherwise only in the operator's flag, which
    // must survive when the activation range is switched off.
    TargetTable[11] = own;
    TargetTable[11].id += 1;
    TargetTable[11].activeByOperator = 1;

    ChooseByKeys(Form1->cmbAisRange, 4); // 20 NM
    EXPECT_EQ(far.age, 10) << "inside the display range";
    // The vessel at 8 NM is now outside both the 6 NM display range and the 3 NM activation range,
    // so its age jumps from 10 to 600; the one at 2 NM keeps its age.
    ChooseByKeys(Form1->cmbAisRange, 2); // 6 NM
    // EXPECT_EQ takes its arguments by reference, so it is given a local copy instead of the
    // field. The list index (2) and the miles it stands for (6) are stored separately.
    const std::int16_t range = SetupParameters.ais_range;
    const std::int16_t rangeValue = SetupParameters.ais_range_value;
    EXPECT_EQ(range, 2);
    EXPECT_EQ(rangeValue, 6);
    EXPECT_EQ(far.age, 600) << "beyond both ranges: released at once";
    EXPECT_EQ(near.age, 10);
    EXPECT_TRUE(CautionActive(2028));
    ChooseByKeys(Form1->cmbAisRange, 8); // no limit
    EXPECT_FALSE(CautionActive(2028));

    ChooseByKeys(Form1->cmbAisActive, 4); // 6 NM
    const std::int16_t active = SetupParameters.ais_active;
    EXPECT_EQ(active, 4);
    EXPECT_EQ(MainIniValues.AisActivationRange, 6.0f);
    EXPECT_EQ(own.active, 1);
    EXPECT_EQ(near.active, 1);
    ChooseByKeys(Form1->cmbAisActive, 0); // off
    EXPECT_EQ(own.active, 0);
    EXPECT_EQ(near.active, 0);
    EXPECT_EQ(TargetTable[11].activeByOperator, 1) << "the operator's choice is left alone";
}

TEST_F(TargetDisplaySettingsTest, TrackLostCpaAndTargetKinds)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(Form1->ckLostAlarm->isEnabled());
    EXPECT_FALSE(Form1->ckLostAlarm->isChecked());

    // The points stop at 120, and from item 10 on the thinning grows instead. Item 7 comes last to
    // show that the thinning falls back from 11 to 0.
    const struct {
        int item;
        int points;
        int thinning;
    } tracks[] = {{0, 0, 0}, {1, 3, 0}, {9, 120, 0}, {10, 120, 1}, {13, 120, 11}, {7, 60, 0}};
    for (const auto& row : tracks) {
        SCOPED_TRACE(row.item);
        ChooseByKeys(Form1->cmbAisTrack, row.item);
        const TSetupParameters s = SetupParameters;
        // The unary plus makes a temporary int, so the check does not bind to the field itself.
        EXPECT_EQ(+s.ais_track, row.item);
        EXPECT_EQ(+s.ais_track_value, row.points);
        EXPECT_EQ(+s.ais_track_del, row.thinning);
        EXPECT_EQ(TargetTable.TargetSettings.TrackLength, row.points);
        EXPECT_EQ(TargetTable.TargetSettings.TrackInterval, row.thinning);
    }

    ChooseByKeys(Form1->cmbAisLost, 4);
    const std::int16_t lost = SetupParameters.ais_lost;
    EXPECT_EQ(lost, 4);
    EXPECT_EQ(TargetTable.TargetSettings.LostTargetRange, 5);

    // Item 2 sets both flags, item 0 must clear both, and item 1 sets only ais_show_cpa.
    for (int item : {2, 0, 1}) {
        SCOPED_TRACE(item);
        ChooseByKeys(Form1->cmbCpaPos, item);
        const bool dangers = SetupParameters.ais_show_cpa;
        EXPECT_EQ(dangers, item >= 1);
        EXPECT_EQ(MainIniValues.TargetsCpaPosAll, item == 2);
    }

    // The stored side is a function so that the flags are read after each click, not once when the
    // table is built. Where a box feeds two flags, a ticked box needs both set.
    const struct {
        QCheckBox* box;
        std::function<bool()> stored;
    } boxes[] = {
        {Form1->ckShowAtoN,
         [] { return MainIniValues.TargetsShowAton && TargetTable.TargetSettings.ShowAtoN; }},
        {Form1->ckShowSART,
         [] { return MainIniValues.TargetsShowSart && TargetTable.TargetSettings.ShowSart; }},
        {Form1->ckShowAisSarAir,
         [] { return MainIniValues.TargetsShowSarAir && TargetTable.TargetSettings.ShowAisSarAir; }},
        {Form1->ckTargetNames, [] { return MainIniValues.TargetsShowName; }},
        {Form1->ckAssRadarShow, [] { return MainIniValues.ShowAssociatedTargetAsAis; }},
        {Form1->ckAisRelCrs,
         [] { return MainIniValues.TargetsShowRelCourse && MainIniValues.ChartOverlayRelativeCourse; }},
    };
    for (const auto& row : boxes) {
        SCOPED_TRACE(row.box->objectName().toStdString());
        // Two clicks test both directions and leave the box as it was found.
        for (int click = 0; click < 2; ++click) {
            const bool before = row.box->isChecked();
            ClickBox(row.box);
            ASSERT_NE(row.box->isChecked(), before);
            EXPECT_EQ(row.stored(), row.box->isChecked());
        }
    }
    // The clicks in the loop may already have raised the request, so it is cleared to tie the
    // check to this one click.
    mainWindowState.ChartRedrawRequest = false;
    ClickBox(Form1->ckAisRelCrs);
    EXPECT_TRUE(mainWindowState.ChartRedrawRequest);

    // Hiding class B beyond the active range: its note and caution.
    ChooseByKeys(Form1->cmbAisActive, 5); // 10 NM
    ClickBox(Form1->ckAisClassB);
    const bool hidden = SetupParameters.ais_hideB;
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(Form1->txAisClassBMore->isVisible());
    EXPECT_TRUE(CautionActive(2029));
    // The picture is taken while the class B note is showing; whether it could be saved does not
    // affect the result.
    Form1->TabAis->findChild<QWidget*>(QStringLiteral("pnAisPage"))
        ->grab()
        .save(QDir(testsupport::TestOutputDir()).filePath("TargetPage.png"));
    ClickBox(Form1->ckAisClassB);
    EXPECT_FALSE(Form1->txAisClassBMore->isVisible());
    EXPECT_FALSE(CautionActive(2029));
}

TEST_F(TargetDisplaySettingsTest, SettingsComeBackAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ChooseByKeys(Form1->cmbAisRange, 3);  // 12 NM
    ChooseByKeys(Form1->cmbAisActive, 4); // 6 NM
    ChooseByKeys(Form1->cmbAisTrack, 11); // 6 h.
    ChooseByKeys(Form1->cmbAisLost, 2);   // 2 NM
    ChooseByKeys(Form1->cmbCpaPos, 1);    // Dangers
    ClickBox(Form1->ckShowAtoN);
    ClickBox(Form1->ckTargetNames);
    ClickBox(Form1->ckAisRelCrs);
    ClickBox(Form1->ckAisClassB);
    ClickBox(Form1->ckAssRadarShow);
    // Read before Restart, which deletes these boxes. The class B and associated-target boxes are
    // not remembered: they are expected to be ticked, which relies on both starting unticked.
    const bool aton = Form1->ckShowAtoN->isChecked();
    const bool names = Form1->ckTargetNames->isChecked();
    const bool relative = Form1->ckAisRelCrs->isChecked();
    ASSERT_NO_FATAL_FAILURE(Restart());

    // The shown text is compared, not the index, so a changed or shifted list entry is noticed as
    // well.
    EXPECT_EQ(Form1->cmbAisRange->currentText(), QStringLiteral("12 NM"));
    EXPECT_EQ(Form1->cmbAisActive->currentText(), QStringLiteral("6 NM"));
    EXPECT_EQ(Form1->cmbAisTrack->currentText(), QStringLiteral("6 h.  (3m)"));
    EXPECT_EQ(Form1->cmbAisLost->currentText(), QStringLiteral("2 NM"));
    EXPECT_EQ(Form1->cmbCpaPos->currentText(), QStringLiteral("Dangers"));
    EXPECT_EQ(Form1->ckShowAtoN->isChecked(), aton);
    EXPECT_EQ(Form1->ckTargetNames->isChecked(), names);
    EXPECT_EQ(Form1->ckAisRelCrs->isChecked(), relative);
    EXPECT_TRUE(Form1->ckAisClassB->isChecked());
    EXPECT_TRUE(Form1->txAisClassBMore->isVisible());
    EXPECT_TRUE(Form1->ckAssRadarShow->isChecked());
    // The table's settings follow the controls from the start.
    EXPECT_EQ(TargetTable.TargetSettings.SleepingHideRange, 12);
    EXPECT_EQ(TargetTable.TargetSettings.ActivationRange, 6.0f);
    EXPECT_EQ(TargetTable.TargetSettings.TrackLength, 120);
    // Item 11 reads "6 h.  (3m)": 120 points 3 minutes apart make 360 minutes, and the stored
    // interval is one less than those 3 minutes.
    EXPECT_EQ(TargetTable.TargetSettings.TrackInterval, 2);
    EXPECT_EQ(TargetTable.TargetSettings.LostTargetRange, 2);
    EXPECT_EQ(TargetTable.TargetSettings.ShowAtoN, aton);
    EXPECT_TRUE(TargetTable.TargetSettings.HideClassB);
    // No control has been touched since the restart, so both cautions must have been raised from
    // the restored settings.
    EXPECT_TRUE(CautionActive(2028));
    EXPECT_TRUE(CautionActive(2029));
}

} // namespace
