// The danger highlights window from the chart page's "Select highlighting": the two highlight words edited
// through its boxes, and the chart notices that name what is not highlighted.
#include "scenarios/fixture/StartupFixture.h"

#include "overlays/ChartNotices.h"
#include "overlays/ChartSettingsPanel.h"
#include "presentation/DngHighlightDlg.h"
#include "routes/WpDlg.h"
#include "settings/HighlightNotices.h"
#include "state/MainIniValues.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Starts the program's main window for each test, adds the highlights window and opens the chart
// page that holds its button. The tests then drive real clicks and read the results from globals:
// the two words in MainIniValues and the notice state in VrlNoticeStates. Both words begin at -1,
// which stands for everything highlighted, so a test that needs another state sets it itself.
class DngHighlightDlgTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // The pointer is not kept here; the tests reach the window through the global
        // DngHighlightDlg, and TearDown deletes it through the same global.
        new TDngHighlightDlg(); // after the main window, as the program creates its windows
        Form1->ToolDlg->setCurrentWidget(Form1->TabChart);
        QTest::mouseClick(Form1->pnCSMain->rbCSPage3, Qt::LeftButton);
        // Set after the main window has started, so that nothing the start put into the words
        // carries over into a test.
        MainIniValues.RouteHighlightFlags = -1;
        MainIniValues.AgndHighlightFlags = -1;
    }
    // The highlights window goes first, while the main window it was created after still exists.
    // The ini values are globals that outlive the fixture, so they are put back for the next test.
    void TearDown() override
    {
        delete DngHighlightDlg;
        MainIniValues.RouteHighlightFlags = -1;
        MainIniValues.AgndHighlightFlags = -1;
        MainIniValues.RouteHighlightAlways = false;
        StartupFixture::TearDown();
    }
    // The button toggles, so this expects the window to be closed. A failed ASSERT leaves only
    // this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    static void Open()
    {
        QTest::mouseClick(Form1->pnCSMain->btnDangerHighlight, Qt::LeftButton);
        ASSERT_TRUE(DngHighlightDlg->isVisible());
    }
    static void Click(QCheckBox* box)
    {
        // Clicks near the left edge, on the tick itself: a check box reacts only over its tick and
        // label, and the centre of a wide box can lie outside both.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // Leaves out ckSfCnt, the safety contour, which has its own bit and is checked separately.
    static bool AllChecked()
    {
        bool all = DngHighlightDlg->ckNavHaz->isChecked() && DngHighlightDlg->ckSpecialCondAll->isChecked();
        for (QCheckBox* b : DngHighlightDlg->areaBoxes)
            all = all && b->isChecked();
        return all;
    }
};

TEST_F(DngHighlightDlgTest, TheButtonShowsTheWindowWhileItIsDown)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Form1->pnCSMain->btnDangerHighlight->isChecked());
    EXPECT_EQ(DngHighlightDlg->windowTitle(), QStringLiteral("Danger Highlights"));
    EXPECT_TRUE(AllChecked() && DngHighlightDlg->ckSfCnt->isChecked()) << "a word of -1 shows every box";
    DngHighlightDlg->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("danger_highlights.png")));
    QTest::mouseClick(Form1->pnCSMain->btnDangerHighlight, Qt::LeftButton);
    EXPECT_FALSE(DngHighlightDlg->isVisible());
    // Closed otherwise, the window releases the button.
    ASSERT_NO_FATAL_FAILURE(Open());
    DngHighlightDlg->close();
    EXPECT_FALSE(Form1->pnCSMain->btnDangerHighlight->isChecked());
}

TEST_F(DngHighlightDlgTest, RouteWordFollowsTheBoxes)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Click(DngHighlightDlg->ckSpecialCondAll);
    // Bit 0x10000 is the hazards, 0x20000 the safety contour, and the areas use lower bits.
    // Starting from -1, clearing the areas leaves exactly the two named bits, with none of the
    // other bits of -1 left over.
    EXPECT_EQ(MainIniValues.RouteHighlightFlags, 0x30000) << "areas off, hazards and the safety contour kept";
    for (QCheckBox* b : DngHighlightDlg->areaBoxes)
        EXPECT_FALSE(b->isChecked());
    Click(DngHighlightDlg->ckSfCnt);
    EXPECT_EQ(MainIniValues.RouteHighlightFlags, 0x10000);
    // Everything back one box at a time: the last one stores -1, not the shown bits.
    Click(DngHighlightDlg->ckSfCnt);
    for (QCheckBox* b : DngHighlightDlg->areaBoxes)
        Click(b);
    EXPECT_EQ(MainIniValues.RouteHighlightFlags, -1);
    EXPECT_TRUE(DngHighlightDlg->ckSpecialCondAll->isChecked());
}

TEST_F(DngHighlightDlgTest, AntiGroundingWordKeepsTheSafetyContour)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Set before the tab is switched, because the boxes read below must show this word and not the
    // route word.
    MainIniValues.AgndHighlightFlags = 0x20000 | 0x8; // safety contour and restricted areas
    DngHighlightDlg->tabMain->setCurrentIndex(1);
    EXPECT_FALSE(DngHighlightDlg->ckSfCnt->isEnabled());
    EXPECT_FALSE(DngHighlightDlg->ckNavHaz->isChecked());
    // One area out of several is not enough to tick the box for all areas.
    EXPECT_FALSE(DngHighlightDlg->ckSpecialCondAll->isChecked());
    const int routeWord = MainIniValues.RouteHighlightFlags;
    Click(DngHighlightDlg->ckNavHaz);
    EXPECT_EQ(MainIniValues.AgndHighlightFlags, 0x20000 | 0x8 | 0x10000);
    EXPECT_EQ(MainIniValues.RouteHighlightFlags, routeWord)
        << "switching tabs stores nothing in the other word";
    // The word was 0x30008; with the remaining areas added nothing is off, so it becomes -1 and
    // not the sum of the bits.
    Click(DngHighlightDlg->ckSpecialCondAll);
    EXPECT_EQ(MainIniValues.AgndHighlightFlags, -1) << "all areas and hazards on the anti-grounding tab";
    EXPECT_FALSE(VrlNoticeStates.HighlightsOff);
}

TEST_F(DngHighlightDlgTest, NoticesNameWhatIsNotHighlighted)
{
    // A null hint means that the call must leave the hint text alone.
    struct Case {
        int agnd;
        bool off;
        const char* hint;
    } agndCases[] = {
        {-1, false, nullptr},
        {0x20000 | 0x8, true,
         "Navigational hazards, some special condition area higlights are Off.\nClick to select "
         "highlighting"},
        {0x30000, true, "Special condition area higlights are Off.\nClick to select highlighting"},
    };
    for (const Case& c : agndCases) {
        SCOPED_TRACE(c.agnd);
        // A marker text, so that a case with nothing off can show that the old hint was not
        // overwritten.
        VrlNoticeStates.HighlightsHint = "before";
        MainIniValues.AgndHighlightFlags = c.agnd;
        updateHighlightNotices();
        EXPECT_EQ(VrlNoticeStates.HighlightsOff, c.off);
        EXPECT_EQ(VrlNoticeStates.HighlightsHint, c.hint ? std::string(c.hint) : std::string("before"));
    }

    // Nothing shows route highlights: the notice says all are off, whatever the word.
    MainIniValues.RouteHighlightAlways = false;
    ASSERT_NE(WpDlg, nullptr);
    WpDlg->ckShowLanes->setChecked(false);
    // By itself this word lacks only the areas, so a hint saying that all are off can only come
    // from the lanes and RouteHighlightAlways both being off.
    MainIniValues.RouteHighlightFlags = 0x30000;
    updateHighlightNotices();
    EXPECT_TRUE(VrlNoticeStates.RouteHighlightsOff);
    EXPECT_EQ(VrlNoticeStates.RouteHighlightsHint,
              "All route highlights are Off. Click to turn on route lanes and select highlighting");

    // Now the word decides the text, although the lanes box is still unticked. In the cases below,
    // 0 names all three groups, 0x30008 has one area and so says "some", and the last lacks only
    // 0x20000, the safety contour.
    MainIniValues.RouteHighlightAlways = true;
    struct RouteCase {
        int word;
        const char* hint;
    } routeCases[] = {
        {0, "Route crossing safety contour, navigational hazards,\nspecial condition area higlights are Off. "
            "Click "
            "to select highlighting"},
        {0x30000 | 0x8, "Some route special condition area higlights are Off.\nClick to select highlighting"},
        {0x10000 | kHighlightAreas,
         "Route crossing safety contour higlights are Off.\nClick to select highlighting"},
    };
    for (const RouteCase& c : routeCases) {
        SCOPED_TRACE(c.word);
        MainIniValues.RouteHighlightFlags = c.word;
        updateHighlightNotices();
        EXPECT_TRUE(VrlNoticeStates.RouteHighlightsOff);
        EXPECT_EQ(VrlNoticeStates.RouteHighlightsHint, c.hint);
    }
    // A call that changes nothing asks for no redraw.
    mainWindowState.ChartRedrawRequest = false;
    // The word is still that of the last case, so the notices come out the same as before.
    updateHighlightNotices();
    EXPECT_FALSE(mainWindowState.ChartRedrawRequest);
}

// Unticking the waypoint window's "Lane" box with nothing else showing route highlights says so at once.
TEST_F(DngHighlightDlgTest, UntickingTheLanesTurnsTheRouteNoticeOn)
{
    MainIniValues.RouteHighlightAlways = false;
    MainIniValues.RouteHighlightFlags = 0x30000;
    ASSERT_NE(WpDlg, nullptr);
    WpDlg->ckShowLanes->setChecked(true);
    updateHighlightNotices();
    // With the lanes shown this word raises no notice, so the one expected below comes from the
    // unticking alone.
    ASSERT_FALSE(VrlNoticeStates.RouteHighlightsOff);
    // click() emits clicked as a user's click does, while setChecked() emits only toggled.
    // updateHighlightNotices is not called afterwards, since the box itself has to bring the
    // notice up to date.
    WpDlg->ckShowLanes->click();
    EXPECT_TRUE(VrlNoticeStates.RouteHighlightsOff);
    EXPECT_EQ(VrlNoticeStates.RouteHighlightsHint,
              "All route highlights are Off. Click to turn on route lanes and select highlighting");
}

// A click on "Route highlights are Off" with no route highlights shown ticks the waypoint window's "Lane"
// box, redraws the chart and opens the danger highlights on "Route check".
TEST_F(DngHighlightDlgTest, TheRouteHighlightsNoticeTurnsOnTheLanes)
{
    MainIniValues.RouteHighlightAlways = false;
    ASSERT_NE(WpDlg, nullptr);
    WpDlg->ckShowLanes->setChecked(false);
    MainIniValues.RouteHighlightFlags = 0x30000;
    updateHighlightNotices();
    ASSERT_TRUE(VrlNoticeStates.RouteHighlightsOff);
    // The notice's rectangle is read from the chart's notices below, so the chart has to be
    // finished with them first.
    ASSERT_TRUE(WaitForSettledChart());
    QRect notice;
    for (const ChartNotice& n : Form1->chartNotices.Notices())
        if (n.key == 11 && n.visible)
            notice = n.rect;
    // The rectangle stays empty if no visible notice has key 11, and the click would then land on
    // an arbitrary point of the chart.
    ASSERT_FALSE(notice.isEmpty());
    // Cleared just before the click, so that a request left by the earlier steps cannot pass for
    // the click's own.
    mainWindowState.ChartRedrawRequest = false;
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, notice.center());
    EXPECT_TRUE(WpDlg->ckShowLanes->isChecked());
    EXPECT_TRUE(mainWindowState.ChartRedrawRequest);
    EXPECT_TRUE(DngHighlightDlg->isVisible());
    EXPECT_EQ(DngHighlightDlg->tabMain->currentIndex(), 0);
}

} // namespace
