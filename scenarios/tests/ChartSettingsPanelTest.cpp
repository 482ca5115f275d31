// The chart settings panel: its binding to the settings table, pages, texts, the INT-1 rule and the date
// periods.
#include "overlays/ChartSettingsPanel.h"

#include "mainwindow/Form1.h"
#include "common/DayCountDate.h"
#include "devtools/testsupport/TestSupport.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives the chart settings panel of a real form and checks that its controls and the current
// settings table stay in step in both directions. SetUp rebuilds the global preset tables, selects
// a preset and only then creates the form, so the panel starts from known defaults. Tests either
// change a control and read MapConfigs.CurrentMapConfig, or write the table and call
// ShowChartSettings, which recomputes the date periods and refreshes the controls. The tables,
// SetupParameters and the route pointers are globals that outlive a test, so whatever a test
// changes there has to be put back.
class ChartSettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < kDisplayPresetCount; ++i) {
            DisplayPresets.ViewingGroupPresets[i].Clear();
            DisplayPresets.ViewingGroupPresets[i].BuildDefaultTree();
            ApplyDisplayCategoryDefaults(DisplayPresets.ViewingGroupPresets[i], PresetDisplayCategory(i));
            MapConfigs.MapConfigPresets[i].BuildTable();
        }
        SelectDisplayPreset(2);
        SetupParameters.pres_mode = 0;
        Form1 = new TForm1();
        p = Form1->pnCSMain;
        ASSERT_NE(p, nullptr);
        Form1->ShowChartSettings();
    }
    void TearDown() override
    {
        delete Form1;
        for (TMapConfig& table : MapConfigs.MapConfigPresets)
            table.BuildTable();
        for (TMapViewingGroup& tree : DisplayPresets.ViewingGroupPresets)
            tree.Clear();
        SelectDisplayPreset(2);
        SetupParameters.pres_mode = 0;
        MapConfigs.DisplayPresetsChanged = false;
    }
    // Dates are day counts whose fraction is the time of day. Dropping it, 45000.6 to 45000.0,
    // gives whole days that can be compared exactly with the stored periods.
    static double Today() { return std::floor(DayCountNow()); }

    TChartSettingsPanel* p = nullptr;
    testsupport::TempProgramFolder home;
};

TEST_F(ChartSettingsPanelTest, EveryControlIsBoundToItsSetting)
{
    // The numbers are the setting ids the controls carry as tags. A contour's entry and its
    // up-down share one id, 25 for the shallow and 26 for the deep contour, because both edit the
    // same setting.
    const std::pair<const char*, int> bound[] = {
        {"ckCSShallowDng", 0},      {"ckCSAllDng", 1},         {"ckCSSoundings", 2},
        {"ckCSAllContours", 3},     {"ckCSCablesPipes", 4},    {"ckCSTextImportant", 5},
        {"ckCSTextOther", 6},       {"ckCSPosReportNames", 7}, {"ckCSBerthNum", 8},
        {"ckCSLightChar", 11},      {"ckCSAccuracy", 18},      {"ckCSGrid", 10},
        {"ckCSLightCursor", 12},    {"ckCSLightActive", 13},   {"ckCSLightSectors", 14},
        {"ckCSScaleMin", 15},       {"ckCSSimpleSymb", 16},    {"ckCSPlainBound", 17},
        {"ckCSLightFullLines", 21}, {"ckCSUnknown", 22},       {"ckCSShallowPattern", 23},
        {"ckCSFourShades", 33},     {"edCSShallowCont", 25},   {"udCSShallowCont", 25},
        {"edCSDeepCont", 26},       {"udCSDeepCont", 26},      {"ckCSHighlightInfo", 19},
        {"ckCSHighlightDoc", 20},   {"ckCSHighlightDate", 24}, {"cbCSDateDep", 27},
        {"dtpCSDateDepStart", 28},  {"dtpCSDateDepStop", 29},  {"cbCSUpdate", 30},
        {"dtpCSUpdateStart", 31},   {"dtpCSUpdateStop", 32},
    };
    for (const auto& [name, id] : bound) {
        const QObject* control = Form1->findChild<QObject*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(TChartSettingsPanel::Tag(control), id) << name;
    }
    EXPECT_EQ(Form1->findChild<QObject*>(QStringLiteral("pnCSMain")), p);
}

TEST_F(ChartSettingsPanelTest, ClickingABoxStoresItsSettingAndStartsTheCountdown)
{
    for (QCheckBox* box : p->CheckBoxes()) {
        const int id = TChartSettingsPanel::Tag(box);
        const bool before = MapConfigs.CurrentMapConfig->GetBool(id);
        EXPECT_EQ(box->isChecked(), before) << id;
        // Zeroed for each box, so the 2 expected below can only come from this click and not from
        // the one before.
        Form1->displayController.DisplayApplyCountdown = 0;
        box->click();
        EXPECT_EQ(MapConfigs.CurrentMapConfig->GetBool(id), !before) << id;
        EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 2) << id;
        EXPECT_EQ(box->isChecked(), !before) << id;
    }
    // Unticking four shades greys the contour depths.
    EXPECT_FALSE(MapConfigs.CurrentMapConfig->GetBool(kCfgFourShades));
    // The loop clicked each box once and left four shades off, which is why the contour controls
    // are disabled at this point.
    EXPECT_FALSE(p->udCSShallowCont->isEnabled());
    EXPECT_FALSE(p->edCSDeepCont->isEnabled());
    p->ckCSFourShades->click();
    EXPECT_TRUE(p->udCSShallowCont->isEnabled());

    // From the up-down to the entry: the value is stored as a float and shown with a leading
    // space.
    p->udCSDeepCont->setValue(45);
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDeepContour), 45.0);
    EXPECT_EQ(p->edCSDeepCont->text(), QStringLiteral(" 45"));
    // Now from the entry to the up-down. Setting the text from code is not typing, so the signal
    // that ends an edit is sent by hand.
    p->edCSShallowCont->setText(QStringLiteral("7"));
    emit p->edCSShallowCont->editingFinished();
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgShallowContour), 7.0);
    EXPECT_EQ(p->udCSShallowCont->value(), 7);
}

// A contour typed in its entry: the unit letter may stand, the fraction is dropped and a depth below zero is
// 0; the up-down and the setting take it key by key.
TEST_F(ChartSettingsPanelTest, TypedContourDropsTheFractionAndStopsAtZero)
{
    // The contour entries are disabled while four shades is off, and a disabled entry takes no
    // keys.
    if (!p->ckCSFourShades->isChecked())
        p->ckCSFourShades->click();
    ASSERT_TRUE(p->edCSShallowCont->isEnabled());
    // Both the point and the comma end the whole number, so 25.7 and 25,7 give 25. The minus sign
    // is understood, not skipped: -5 becomes 0, not 5.
    const struct {
        const char* typed;
        int metres;
    } cases[] = {{"25.7", 25}, {"-5", 0}, {"30 m", 30}, {"25,7", 25}};
    for (const auto& c : cases) {
        // Emptied before the countdown is zeroed, so that the countdown seen afterwards was
        // started by the typed keys.
        p->edCSShallowCont->clear();
        Form1->displayController.DisplayApplyCountdown = 0;
        // No Enter is sent and the focus stays, so the value has to be taken while typing. For
        // 25.7 the keys pass through 2 and 25, and the rest leaves 25 standing.
        QTest::keyClicks(p->edCSShallowCont, QString::fromLatin1(c.typed));
        EXPECT_EQ(p->udCSShallowCont->value(), c.metres) << c.typed;
        EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgShallowContour), c.metres) << c.typed;
        EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 2) << c.typed;
        EXPECT_EQ(p->edCSShallowCont->text(), QString::fromLatin1(c.typed)) << "what is typed stays";
    }
}

TEST_F(ChartSettingsPanelTest, PagesSwitchAndPageFourShowsPageOne)
{
    Form1->ShowChartSettingsPage(3);
    EXPECT_FALSE(p->pnCSPage3->isHidden());
    EXPECT_TRUE(p->pnCSPage1->isHidden());
    EXPECT_TRUE(p->rbCSPage3->isChecked());
    // Asking for page 4 by call leaves page 3 in place, whereas clicking its button below leads to
    // page 1.
    Form1->ShowChartSettingsPage(4);
    EXPECT_FALSE(p->pnCSPage3->isHidden());
    p->rbCSPage4->click();
    EXPECT_FALSE(p->pnCSPage1->isHidden());
    for (QWidget* page : {p->pnCSPage2, p->pnCSPage3, p->pnCSPage4})
        EXPECT_TRUE(page->isHidden());
    // The mark moves back to the first button too, so the buttons agree with the page shown.
    EXPECT_TRUE(p->rbCSPage1->isChecked());
}

TEST_F(ChartSettingsPanelTest, Int1PresentationSwitchesNamesAndBerthNumbersOff)
{
    // Both settings are switched on first, otherwise finding them off would prove nothing.
    MapConfigs.CurrentMapConfig->SetBool(kCfgPosReportNames, true);
    MapConfigs.CurrentMapConfig->SetBool(kCfgBerthNumber, true);
    SetupParameters.pres_mode = 1;
    Form1->ShowChartSettings();
    // The rule writes to the table itself and does not merely grey the boxes.
    EXPECT_FALSE(MapConfigs.CurrentMapConfig->GetBool(kCfgPosReportNames));
    EXPECT_FALSE(MapConfigs.CurrentMapConfig->GetBool(kCfgBerthNumber));
    EXPECT_FALSE(p->ckCSPosReportNames->isEnabled());
    EXPECT_FALSE(p->ckCSBerthNum->isChecked());
    SetupParameters.pres_mode = 0;
    Form1->ShowChartSettings();
    EXPECT_TRUE(p->ckCSPosReportNames->isEnabled());
    EXPECT_TRUE(p->ckCSBerthNum->isEnabled());
    // Leaving the mode frees the boxes but does not bring back the values: the setting was on
    // before and stays off.
    EXPECT_FALSE(MapConfigs.CurrentMapConfig->GetBool(kCfgPosReportNames));
}

TEST_F(ChartSettingsPanelTest, DateDependentPeriods)
{
    const double today = Today();
    // Start and stop expected for each entry of the period list. With today at 45000, entry 6 runs
    // from 45000 to 45007 and entry 8 to 45030.
    const struct {
        int item;
        double start, stop;
    } cases[] = {{0, today, today},
                 {1, today, today + 1},
                 {6, today, today + 7},
                 {8, today, today + 30},
                 {9, today, today}}; // no route editor: today
    for (const auto& c : cases) {
        MapConfigs.CurrentMapConfig->SetInt(kCfgDateDepIndex, c.item);
        Form1->ShowChartSettings();
        EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStart), c.start) << c.item;
        EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStop), c.stop) << c.item;
        EXPECT_EQ(PickerDay(p->dtpCSDateDepStop), c.stop) << c.item;
        EXPECT_FALSE(p->dtpCSDateDepStart->isEnabled()) << c.item;
    }
    // Custom: the pickers show the stored dates and can be changed.
    MapConfigs.CurrentMapConfig->SetInt(kCfgDateDepIndex, 10);
    MapConfigs.CurrentMapConfig->SetFloat(kCfgDateDepStart, 45000.0);
    MapConfigs.CurrentMapConfig->SetFloat(kCfgDateDepStop, 45010.0);
    Form1->ShowChartSettings();
    EXPECT_TRUE(p->dtpCSDateDepStart->isEnabled());
    EXPECT_EQ(PickerDay(p->dtpCSDateDepStart), 45000.0);
    // Setting the picker acts like a change by the user, so the new date reaches the table without
    // another ShowChartSettings.
    SetPickerDay(p->dtpCSDateDepStop, 45020.0);
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStop), 45020.0);
    // A custom period does not follow the calendar, so there is nothing to move and the call
    // reports false.
    EXPECT_FALSE(Form1->ApplyDateDependentPeriod());
    // A start picked after the end takes the end with it, an end before the start the start.
    SetPickerDay(p->dtpCSDateDepStart, 45030.0);
    // The stop was 45020 and the start is now 45030, so the stop is moved up to 45030, in the
    // table and in its picker.
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStop), 45030.0);
    EXPECT_EQ(PickerDay(p->dtpCSDateDepStop), 45030.0);
    SetPickerDay(p->dtpCSDateDepStop, 44990.0);
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStart), 44990.0);
    EXPECT_EQ(PickerDay(p->dtpCSDateDepStart), 44990.0);
}

TEST_F(ChartSettingsPanelTest, ANewDayMovesThePeriodAndAsksForACheckOfTheAcceptedRoute)
{
    const double today = Today();
    // Kept so that the global pointer can be restored at the end, after the loop has aimed it at
    // PrimaryRoute.
    R_typ* const current = CurrentRoute;
    struct Case {
        std::uint32_t id;
        std::int32_t mode;
        bool recheck;
    };
    // A new check is asked for only when the route has an id and is ready: an edited route, or one
    // with id 0, gets none even though the period moves.
    for (const Case c :
         {Case{7, kRouteReady, true}, Case{7, kRouteEdited, false}, Case{0, kRouteReady, false}}) {
        // Entry 1 covers today and tomorrow, so a period computed yesterday is exactly one day
        // behind on both ends.
        MapConfigs.CurrentMapConfig->SetInt(kCfgDateDepIndex, 1);
        Form1->ShowChartSettings();
        ClearRoute(PrimaryRoute);
        PrimaryRoute.id = c.id;
        PrimaryRoute.mode = c.mode;
        CurrentRoute = &PrimaryRoute;
        // As the stored period stands when the date has moved on since it was computed.
        MapConfigs.CurrentMapConfig->SetFloat(kCfgDateDepStart, today - 1);
        MapConfigs.CurrentMapConfig->SetFloat(kCfgDateDepStop, today);
        // True reports that the stored period changed. It is true in all three cases, as moving
        // the period does not depend on the route.
        EXPECT_TRUE(Form1->ApplyDateDependentPeriod());
        EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStart), today);
        EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStop), today + 1);
        EXPECT_EQ(PrimaryRoute.recheck, c.recheck) << c.id << " " << c.mode;
        // Nothing moved: no new check.
        PrimaryRoute.recheck = false;
        // The stored dates already match today, so the second call changes nothing and leaves the
        // cleared flag alone.
        EXPECT_FALSE(Form1->ApplyDateDependentPeriod());
        EXPECT_FALSE(PrimaryRoute.recheck);
    }
    ClearRoute(PrimaryRoute);
    CurrentRoute = current;
}

TEST_F(ChartSettingsPanelTest, UpdateReviewPeriods)
{
    const double today = Today();
    EXPECT_TRUE(p->dtpCSUpdateStart->isHidden());
    // Pairs of list entry and days looked back. These periods end today, unlike the date-dependent
    // ones that start today: with today at 45000, entry 2 runs from 44993 to 45000.
    for (const auto& [item, days] : std::vector<std::pair<int, int>>{{1, 1}, {2, 7}, {5, 30}, {9, 365}}) {
        MapConfigs.CurrentMapConfig->SetInt(kCfgUpdRevIndex, item);
        Form1->ShowChartSettings();
        EXPECT_FALSE(p->dtpCSUpdateStart->isHidden()) << item;
        // The dates of a fixed period are shown for information only; just the custom entry 10
        // opens the pickers.
        EXPECT_FALSE(p->dtpCSUpdateStart->isEnabled()) << item;
        EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgUpdRevStart), today - days) << item;
        EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgUpdRevStop), today) << item;
    }
    MapConfigs.CurrentMapConfig->SetInt(kCfgUpdRevIndex, 10);
    // A start of 0 stands in the table while the picker shows day 1. Showing it must not write the
    // 1 back, which the check of the stored 0 below confirms.
    MapConfigs.CurrentMapConfig->SetFloat(kCfgUpdRevStart, 0.0);
    Form1->ShowChartSettings();
    EXPECT_TRUE(p->dtpCSUpdateStart->isEnabled());
    EXPECT_EQ(PickerDay(p->dtpCSUpdateStart), 1.0);
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgUpdRevStart), 0.0);
    SetPickerDay(p->dtpCSUpdateStop, 45000.0);
    // The start passes the stop of 45000 and takes it along to 45005. The stop set to 45001
    // afterwards pulls the start back the same way.
    SetPickerDay(p->dtpCSUpdateStart, 45005.0);
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgUpdRevStop), 45005.0);
    SetPickerDay(p->dtpCSUpdateStop, 45001.0);
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgUpdRevStart), 45001.0);
    // Entry 0 has no period, so the pickers and the dash between them disappear.
    MapConfigs.CurrentMapConfig->SetInt(kCfgUpdRevIndex, 0);
    Form1->ShowChartSettings();
    EXPECT_TRUE(p->dtpCSUpdateStop->isHidden());
    EXPECT_TRUE(p->lblCSUpdateDash->isHidden());
}

TEST_F(ChartSettingsPanelTest, LanguageFileGivesLabelsHintsAndPeriodWords)
{
    const QString file = home.file(QStringLiteral("deutsch.lng"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Key 4 reaches ckCSSoundings, whose setting id is 2, so these numbers are not the ids of the
    // settings table. A leading h marks a hint, and t with a number picks one of several words
    // under the same key.
    out.write("[ChartSettings]\r\n4=Lotungen\r\nh4=Lotungen zeigen\r\n0t=Seite\r\n27t2=voraus\r\n27t5=Tag\r\n"
              "30t1=aus\r\n12=flach (m) tief\r\n");
    // Closed before it is applied, so that the buffered text is on disk when the file is read.
    out.close();
    // An entry other than the first is chosen, to show that the selection survives when the list's
    // texts are replaced.
    MapConfigs.CurrentMapConfig->SetInt(kCfgDateDepIndex, 3);
    Form1->ShowChartSettings();
    ApplyChartSettingsLanguage(file);
    EXPECT_EQ(p->cbCSDateDep->currentIndex(), 3);
    EXPECT_EQ(p->ckCSSoundings->text(), QStringLiteral("Lotungen"));
    EXPECT_EQ(p->ckCSSoundings->toolTip(), QStringLiteral("Lotungen zeigen"));
    EXPECT_EQ(p->lblCSPage->text(), QStringLiteral("Seite"));
    EXPECT_EQ(p->lblCSContourShallowDeep->text(), QStringLiteral("flach (m) tief"));
    EXPECT_EQ(p->cbCSDateDep->count(), 11);
    // The text is put together from the number, the word for a day (27t5) and the direction
    // (27t2).
    EXPECT_EQ(p->cbCSDateDep->itemText(1), QStringLiteral("1 Tag voraus"));
    // The file has no word for the plural, so the English days stays next to the translated
    // direction.
    EXPECT_EQ(p->cbCSDateDep->itemText(2), QStringLiteral("2 days voraus"));
    EXPECT_EQ(p->cbCSDateDep->itemText(10), QStringLiteral("custom date range"));
    EXPECT_EQ(p->cbCSUpdate->itemText(0), QStringLiteral("aus"));
    EXPECT_EQ(p->cbCSUpdate->itemText(9), QStringLiteral("1 year back"));
    // SetUp selected preset 2, yet the label is also found in table 0, so the translation is not
    // limited to the current table.
    EXPECT_EQ(MapConfigs.MapConfigPresets[0].GetLabel(kCfgSoundingsAll), "Lotungen");
    // A file that is not there changes nothing.
    ApplyChartSettingsLanguage(home.file(QStringLiteral("none.lng")));
    EXPECT_EQ(p->ckCSSoundings->text(), QStringLiteral("Lotungen"));
}

} // namespace
