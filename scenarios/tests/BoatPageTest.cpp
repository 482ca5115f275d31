// The "Boat" page of a started program with a position sensor: each control stores its setting at once and
// the own-ship drawing follows it; the wheel-over distance taken from the up-down and from typed text; the
// page gives the focus back to the tool pages; the depth panel's "Tide" button.
#include "chartengine/MapView.h"
#include "devtools/shipsim/ShipSentences.h"
#include "overlays/ChartFollowing.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/OwnShipLayer.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/win/IniDocument.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartViews.h"
#include "state/ManualEblVrm.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "targets/CourseVector.h"
#include "targets/TargetTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// Runs the Boat page against a started main window whose position sensor is a pseudo-terminal that
// the test writes to. SetUp only prepares the home directory and its ini file; each test starts
// the program itself, through StartDrivenMainWindow or StartWithShip, so that it can still change
// stored settings first. The helpers hold ASSERT macros, which return only from the helper, so the
// tests wrap the calls in ASSERT_NO_FATAL_FAILURE to stop as well.
class BoatPageTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        // Both values are hundredths of a nautical mile: the limit of 50 is 0.50 NM, and the
        // stored 30 is shown as "0.30 NM". They must be in the file before the program starts and
        // takes its settings from it.
        ASSERT_TRUE(EditIniFile(home.file(QStringLiteral("Corvana.ini")), [](IniDocument& doc) {
            doc.SetValue("Setup", "tc_max_wol", "50");
            doc.SetValue("MenuSetup", "wol_dist", "30");
            return true;
        }));
    }
    void TearDown() override
    {
        // The ports are closed before the base class tears down, and so also before the pty member
        // goes, since members are destroyed only after TearDown.
        CloseComPorts();
        StartupFixture::TearDown();
        // The vector time is shared with the targets: back to its start value.
        TargetTable.TargetSettings.CourseVectorMinutes = 6;
        // Choosing a boat vector writes both fields, and the course vector test ends with 30 in
        // each, so both are put back.
        TargetTable.TargetSettings.VectorMinutes = 6;
        // The typing state is global too. A test that stops early could otherwise hand a running
        // countdown to the next one.
        mainWindowState.entryTyping.EntryResyncCountdown = 0;
        mainWindowState.entryTyping.LastEntryKeyTime = {};
    }
    // The program with own ship under way at 12 knots, heading known, the chart settled around it.
    void StartWithShip()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // At 12 knots the ship covers 0.2 NM in one minute and 6 NM in thirty, which gives the
        // course vector a length that can be measured.
        const shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 12.0, 318.0};
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
        // The condition also drives the program: each poll runs the timer handler by hand before
        // it looks. Position and heading are both waited for, as one may arrive before the other.
        ASSERT_TRUE(testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return g_map->HasOwnShip() && SensorData.SensorDataAge[kAgeHeading1] >= 1;
        }));
        // Waiting comes last because the ship's arrival can still change the chart; the pictures
        // compared later should differ only by what the test does.
        ASSERT_TRUE(WaitForSettledChart());
    }
    // Opens a page by a real click on its tab, so that whatever the program does on a page change
    // runs as it would for a user. The page must belong to ToolDlg: indexOf gives -1 for a
    // stranger, and the helper stops there.
    static void SelectPage(QWidget* page)
    {
        QTabBar* tabs = Form1->ToolDlg->tabBar();
        const int index = Form1->ToolDlg->indexOf(page);
        ASSERT_GE(index, 0);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(Form1->ToolDlg->currentWidget(), page);
    }
    // The chart window as shown, after the live layer has been painted.
    static QImage Picture()
    {
        Form1->RefreshChartScreen(false);
        // repaint paints at once, whereas update would only queue the painting and leave the old
        // state for a caller that reads it next.
        Form1->MapPanel->repaint();
        // RGB32 has no varying alpha, so comparing two pixels compares colours alone.
        return Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Gives own ship's place in pixels of the current view. The result holds only until the chart
    // moves, so callers ask for it afresh.
    static TPoint ShipPixel()
    {
        TPoint at;
        GeoPoint own = SharedTables.OwnShipPosition;
        g_map->GeoToPoint(&own, &at);
        return at;
    }
    // Counts differing pixels in a square of side 2d + 1 around the point; d = 20 looks at 41 x 41
    // = 1681 pixels. Points outside the first picture are skipped. The second is not checked, so
    // it must be at least as large.
    static int DifferingNear(const QImage& a, const QImage& b, TPoint at, int d)
    {
        int n = 0;
        for (int y = at.y - d; y <= at.y + d; ++y)
            for (int x = at.x - d; x <= at.x + d; ++x)
                if (a.rect().contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                    ++n;
        return n;
    }
    // Keeps a picture of the tool pages for looking at. The result of save is not tested, so a
    // failed write does not fail the test.
    static void SavePage(const char* name)
    {
        Form1->ToolDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    PseudoTerminal pty;
};

TEST_F(BoatPageTest, ControlsStartFromTheStoredSettings)
{
    ASSERT_TRUE(EditIniFile(home.file(QStringLiteral("Corvana.ini")), [](IniDocument& doc) {
        for (const char* key : {"shipsign", "shipoutline", "curved_vector", "rt_activate"})
            doc.SetValue("MenuSetup", key, "1");
        doc.SetValue("MenuSetup", "boat_off", "3");
        doc.SetValue("MenuSetup", "boat_sens", "7");
        // The stored number is the item's index in the list, not minutes: item 8 is the entry " 15
        // min.".
        doc.SetValue("MenuSetup", "boat_vector", "8");
        doc.SetValue("MenuSetup", "wol_dist", "80"); // beyond the set-up's limit of 50
        return true;
    }));
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    for (QCheckBox* box : {Form1->ckShipsign, Form1->ckShipoutline, Form1->ckRouteActivate})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(Form1->ckCurvedVector->isChecked()) << "every run starts with the straight vector";
    EXPECT_EQ(Form1->tbBoatOff->value(), 3);
    EXPECT_EQ(Form1->tbBoatSens->value(), 7);
    EXPECT_EQ(Form1->cbBoatVector->currentText(), QStringLiteral(" 15 min."));
    EXPECT_EQ(TargetTable.TargetSettings.CourseVectorMinutes, 15);
    EXPECT_EQ(Form1->udWheelover->value(), 50);
    // The limit reaches the setting as well as the control: the 80 from the file becomes 50 in
    // both. The unary plus turns the field into a plain number for the comparison.
    EXPECT_EQ(+SetupParameters.wol_dist, 50);
    EXPECT_EQ(Form1->edWheelover->text(), QStringLiteral("0.50 NM"));
}

TEST_F(BoatPageTest, CheckBoxesStoreTheirSettingAndTheDoubleCircleFollowsItsBox)
{
    ASSERT_NO_FATAL_FAILURE(StartWithShip());
    ASSERT_NO_FATAL_FAILURE(SelectPage(Form1->TabBoat));
    // The plain mark, not the hull outline, so that the double circle can show.
    if (Form1->ckShipoutline->isChecked())
        QTest::mouseClick(Form1->ckShipoutline, Qt::LeftButton, {}, QPoint(8, 8));

    struct Case {
        const char* name;
        QCheckBox* box;
        // A function rather than a value, because the setting has to be read after the click.
        std::function<bool()> stored;
        bool changesOwnShipMark;
    };
    const Case cases[] = {
        {"ckShipsign", Form1->ckShipsign, [] { return bool(SetupParameters.shipsign); }, true},
        {"ckShipoutline", Form1->ckShipoutline, [] { return bool(SetupParameters.shipoutline); }, false},
        {"ckCurvedVector", Form1->ckCurvedVector, [] { return bool(SetupParameters.curved_vector); }, false},
        {"ckRouteActivate", Form1->ckRouteActivate, [] { return bool(SetupParameters.rt_activate); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.box->objectName(), QString::fromLatin1(c.name));
        for (int click = 0; click < 2; ++click) {
            // Taken before the click, as the comparison needs the mark in its former state.
            const QImage before = Picture();
            const bool was = c.box->isChecked();
            // A check box reacts only on its indicator and label, so the click goes near the left
            // end; the middle of a wide box can lie beyond a short label.
            QTest::mouseClick(c.box, Qt::LeftButton, {}, QPoint(8, c.box->height() / 2));
            ASSERT_NE(c.box->isChecked(), was);
            EXPECT_EQ(c.stored(), c.box->isChecked());
            if (c.changesOwnShipMark) {
                EXPECT_GT(DifferingNear(before, Picture(), ShipPixel(), 20), 0) << "own-ship mark redrawn";
            }
            // The outline box is off when its case begins. Each pass switches it on, checks it,
            // and switches it off again here, so both passes go from off to on.
            if (c.box == Form1->ckShipoutline && c.box->isChecked())
                QTest::mouseClick(
                    c.box, Qt::LeftButton, {},
                    QPoint(8, c.box->height() / 2)); // back to the plain mark for the cases after it
        }
    }
    SavePage("boat_page.png");
}

TEST_F(BoatPageTest, CourseVectorChoiceSetsTheVectorTimeOfTheDrawnVector)
{
    ASSERT_NO_FATAL_FAILURE(StartWithShip());
    ASSERT_NO_FATAL_FAILURE(SelectPage(Form1->TabBoat));
    QComboBox* box = Form1->cbBoatVector;
    ASSERT_EQ(box->count(), 13);
    EXPECT_EQ(box->itemText(0), QStringLiteral(" 1 min."));
    EXPECT_EQ(box->itemText(12), QStringLiteral(" 30 min."));

    // Pixel distance from own ship to the end of its vector. Picture comes first because the end
    // point is recorded when the overlay is drawn; without it the length would belong to the
    // previous choice.
    const auto vectorLength = [] {
        Picture();
        const TPoint at = ShipPixel();
        return std::hypot(Form1->overlayMarks.OwnShipDrawn.vectorEnd.x - at.x,
                          Form1->overlayMarks.OwnShipDrawn.vectorEnd.y - at.y);
    };
    struct Case {
        int key;
        int item;
        int minutes;
    };
    // The order matters: Down steps from the item that Home selected, and the one-minute case must
    // run first because the others are divided by its length.
    const Case cases[] = {{Qt::Key_Home, 0, 1}, {Qt::Key_Down, 1, 2}, {Qt::Key_End, 12, 30}};
    double lengthOfOneMinute = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        QTest::keyClick(box, static_cast<Qt::Key>(c.key));
        ASSERT_EQ(box->currentIndex(), c.item);
        // The setting keeps the item's index while the two vector times hold minutes: End stores
        // 12 and sets 30.
        EXPECT_EQ(+SetupParameters.boat_vector, c.item);
        EXPECT_EQ(TargetTable.TargetSettings.CourseVectorMinutes, c.minutes);
        EXPECT_EQ(TargetTable.TargetSettings.VectorMinutes, c.minutes);
        const double length = vectorLength();
        if (c.minutes == 1) {
            lengthOfOneMinute = length;
        } else {
            // The length should grow in step with the time. A quarter either way allows for
            // whole-pixel positions in a short one-minute vector: 2 minutes may give a ratio of
            // 1.5 to 2.5, and 30 minutes one of 22.5 to 37.5.
            EXPECT_NEAR(length / lengthOfOneMinute, c.minutes, 0.25 * c.minutes) << "vector " << length;
        }
    }
    EXPECT_GT(lengthOfOneMinute, 0.0);
}

TEST_F(BoatPageTest, TrackBarsStoreTheirPositionsForTheChartFollowing)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_NO_FATAL_FAILURE(SelectPage(Form1->TabBoat));
    struct Case {
        QSlider* bar;
        Qt::Key key;
        int position;
    };
    // Each key works from where the one before left the bar: Left goes from 10 to 9, Right from 0
    // to 1.
    const Case cases[] = {
        {Form1->tbBoatOff, Qt::Key_End, 10},  {Form1->tbBoatOff, Qt::Key_Left, 9},
        {Form1->tbBoatOff, Qt::Key_Home, 0},  {Form1->tbBoatSens, Qt::Key_End, 10},
        {Form1->tbBoatSens, Qt::Key_Home, 0}, {Form1->tbBoatSens, Qt::Key_Right, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar->objectName().toStdString() + " " + std::to_string(c.position));
        QTest::keyClick(c.bar, c.key);
        ASSERT_EQ(c.bar->value(), c.position);
        if (c.bar == Form1->tbBoatOff) {
            EXPECT_EQ(+SetupParameters.boat_off, c.position);
            // The new position must reach the running chart following as well as the stored
            // setting, with no restart between.
            EXPECT_EQ(ChartFollow.boatOffset, c.position);
        } else {
            EXPECT_EQ(+SetupParameters.boat_sens, c.position);
            EXPECT_EQ(ChartFollow.boatSensitivity, c.position);
        }
    }
}

TEST_F(BoatPageTest, WheelOverComesFromTheUpDownAndFromTypedText)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_NO_FATAL_FAILURE(SelectPage(Form1->TabBoat));
    QSpinBox* upDown = Form1->udWheelover;
    QLineEdit* edit = Form1->edWheelover;
    // The set-up's limit and the stored distance.
    EXPECT_EQ(upDown->maximum(), 50);
    // The range goes one step below zero: -1 means no distance, which the edit shows as dashes.
    EXPECT_EQ(upDown->minimum(), -1);
    EXPECT_EQ(upDown->value(), 30);
    EXPECT_EQ(edit->text(), QStringLiteral("0.30 NM"));

    // Steps of the up-down, long after any typing: stored and shown at once, the chart refreshed later.
    mainWindowState.entryTyping.LastEntryKeyTime = {};
    QTest::keyClick(upDown, Qt::Key_Up);
    EXPECT_EQ(+SetupParameters.wol_dist, 31);
    EXPECT_EQ(edit->text(), QStringLiteral("0.31 NM"));
    EXPECT_EQ(Form1->displayController.ChartRefreshCountdown, 2);
    // Counted before the two timer runs, so that the drawing they set off is sure to show as an
    // increase.
    const int published = g_map->PublishedCount();
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(Form1->displayController.ChartRefreshCountdown, 1);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(Form1->displayController.ChartRefreshCountdown, 0);
    // The countdown reaching 0 only asks for the drawing; the new picture is published later,
    // hence the wait.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return g_map->PublishedCount() > published; }))
        << "the main view drew again";
    // From 31 it takes 32 presses to reach -1. The other 8 show that the value stays there and
    // does not wrap round to 50.
    for (int step = 0; step < 40; ++step)
        QTest::keyClick(upDown, Qt::Key_Down);
    EXPECT_EQ(upDown->value(), -1) << "no wheel-over distance at the foot of the range";
    EXPECT_EQ(+SetupParameters.wol_dist, -1);
    EXPECT_EQ(edit->text(), QStringLiteral("------"));

    // Typed text, each case typed into an emptied edit from 0.30 NM on; the text typed stays as typed.
    struct Case {
        const char* typed;
        int hundredths;
    };
    // Comma and point both work, and further decimals are dropped, not rounded: "0,257" gives 25.
    // Values above the limit are cut to it, so "12," and "1e9" give 50. A lone minus means no
    // distance, but the sign in "-0.2" is ignored. ",5" and "x" give no distance to take and leave
    // the 30 as it was.
    const Case cases[] = {
        {"0,25", 25}, {"0.25", 25}, {"-", -1}, {"0,257", 25}, {"12,", 50},
        {"1e9", 50},  {",5", 30},   {"x", 30}, {"12.", 50},   {"-0.2", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        upDown->setValue(30);
        // Cleared after setValue, because a change of the value can write its own text, such as
        // "0.30 NM", into the edit.
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(upDown->value(), c.hundredths);
        EXPECT_EQ(+SetupParameters.wol_dist, c.hundredths);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
        // Typing sets the countdown to 2 timer runs, and until it ends the typed text is not
        // replaced.
        EXPECT_EQ(mainWindowState.entryTyping.EntryResyncCountdown, 2);
    }

    // One to two seconds after the last key the edit shows the distance taken, and gives up the focus.
    QApplication::setActiveWindow(Form1);
    // A widget has the focus only while its window is active, so the check of MapPanel at the end
    // depends on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("0,4"));
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("0,4")) << "still being typed";
    // The second run ends the countdown: "0,4" was taken as 40 hundredths and is now written out
    // in full.
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("0.40 NM"));
    EXPECT_TRUE(Form1->MapPanel->hasFocus());
}

TEST_F(BoatPageTest, OpeningThePageGivesTheFocusToTheToolPages)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    QApplication::setActiveWindow(Form1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    // The edit asks for the focus first, so that opening the page has another claim to override.
    Form1->edWheelover->setFocus();
    ASSERT_NO_FATAL_FAILURE(SelectPage(Form1->TabBoat));
    EXPECT_TRUE(Form1->ToolDlg->hasFocus());
}

TEST_F(BoatPageTest, TideButtonOnTheDepthPanelTogglesTheTideWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    QPushButton* tide = Form1->btnTide;
    EXPECT_EQ(tide->parentWidget(), Form1->DepthPanel);
    EXPECT_EQ(tide->text(), QStringLiteral("Tide"));
    ASSERT_TRUE(tide->isEnabled()) << "a chart database is open";
    Form1->DepthPanel->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("depth_tide.png")));

    // No tide window in the program: nothing opens and the button stays up.
    QTest::mouseClick(tide, Qt::LeftButton);
    // The press alone must not leave the button down; its state tells whether the window is open.
    EXPECT_FALSE(tide->isChecked());

    // With the window: it opens and the button stays down; the next press closes it.
    auto window = std::make_unique<QWidget>();
    // The button finds its window by this object name, so a plain widget will do. It is created
    // only now because the first press needs it absent, and it is destroyed with the test, so
    // later tests do not meet it.
    window->setObjectName(QStringLiteral("TideWin"));
    QTest::mouseClick(tide, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(tide->isChecked());
    QTest::mouseClick(tide, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(tide->isChecked());
}

} // namespace
