// The "Log" page of a started program: the logs a day offers from the files of its program folder, the log
// buttons opening and closing the text window, the replay button's speed rule and the replay start and
// stop, and the AIS register and screenshot buttons.
#include "alerts/AlarmManager.h"
#include "common/SystemValues.h"
#include "routes/TextWindowRequest.h"
#include "platform/win/ProgramFolder.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OwnShipSensorState.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "targets/TargetTable.h"
#include "voyage/ReplayRecorder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// 14 March 2026, 10:07 local time: the recorded day.
std::time_t RecordedMoment()
{
    std::tm local{};
    // tm counts years from 1900 and months from 0, so this stores 126 and the 2 below means March.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 14;
    local.tm_hour = 10;
    local.tm_min = 7;
    // With -1 mktime itself works out whether daylight saving applies, so the local reading stays
    // 10:07 in any zone.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class LogPageTest : public StartupFixture {
protected:
    // These globals outlive a test. Without the reset the next one would start with the frozen
    // clock, a running replay, the last text request or filled target slots.
    void TearDown() override
    {
        StartupFixture::TearDown();
        SetTickClockSource({});
        mainWindowState.ReplayActive = false;
        TextWindow = TextWindowRequest{};
        ResetTargetTable();
    }
    static void SelectLogPage()
    {
        QTabBar* tabs = Form1->ToolDlg->tabBar();
        const int index = Form1->ToolDlg->indexOf(Form1->TabLog);
        ASSERT_GE(index, 0);
        // The click goes to the middle of the tab itself, as an operator's would; the check below
        // proves that it arrived.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(Form1->ToolDlg->currentWidget(), Form1->TabLog);
    }
    // The operator steps the picker's year, month and day to the date with the arrow keys.
    static void PickDate(const QDate& date)
    {
        QDateEdit* picker = Form1->dtLogDate;
        // A positive count presses Up, a negative one Down, and 0 sends no key.
        const auto step = [picker](int count) {
            for (int i = 0; i < std::abs(count); ++i)
                QTest::keyClick(picker, count > 0 ? Qt::Key_Up : Qt::Key_Down);
        };
        // Home and two Tabs reach the third section, so the walk relies on a day, month, year
        // display. Each difference is read from the picker just before its step, and the day comes
        // last because a month step may shorten it: from 31 March to 15 April the month step gives
        // 30 April, then 15 - 30 means fifteen Down presses.
        QTest::keyClick(picker, Qt::Key_Home);
        QTest::keyClick(picker, Qt::Key_Tab);
        QTest::keyClick(picker, Qt::Key_Tab);
        step(date.year() - picker->date().year());
        QTest::keyClick(picker, Qt::Key_Tab, Qt::ShiftModifier);
        step(date.month() - picker->date().month());
        QTest::keyClick(picker, Qt::Key_Tab, Qt::ShiftModifier);
        step(date.day() - picker->date().day());
        ASSERT_EQ(picker->date(), date) << picker->text().toStdString();
    }
    // A bare top-level widget that carries only the object name by which the program finds the
    // real window. The caller owns it, and once it is destroyed the program has no such window
    // again.
    static std::unique_ptr<QWidget> StandIn(const char* instance)
    {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(QString::fromLatin1(instance));
        return window;
    }
    static void SavePage(const char* name)
    {
        Form1->ToolDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
};

TEST_F(LogPageTest, ADayOffersTheLogsOfItsFilesAndTheTextWindowShowsTheChosenOne)
{
    PrepareDemoHome();
    // Set before the start, so that the program comes up on the recorded day. The clock stands
    // still at 10:07 for the whole test.
    SetTickClockSource([] { return RecordedMoment(); });
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_NO_FATAL_FAILURE(SelectLogPage());
    EXPECT_EQ(Form1->cbLogHr->currentText(), QStringLiteral("00:00"));
    // The index in the hour list equals the hour, from 0 to 23.
    EXPECT_EQ(Form1->cbLogHr->itemText(23), QStringLiteral("23:00"));

    // The recorder writes the day's replay file on the one-second tick.
    OwnShipState.latitude = 58.9;
    OwnShipState.longitude = 10.66;
    OwnShipState.talkerIndex = 1;
    // No clock minute equals -1, so the frozen 10:07 counts as a new minute and the next tick has
    // a record to write.
    Form1->replayRecording.ReplayLastMinute = -1;
    Form1->iTimers1Timer3(nullptr);
    const QDate recorded(2026, 3, 14);
    // Stops here if the tick recorded nothing, as the offers expected for this day below depend on
    // that file.
    ASSERT_FALSE(ReadReplayFile(ReplayFileName(SystemValues.ProgramFolder, tickClock.TickLocalTime)).empty());
    // The day before has a dead-reckoning fix log, as the calculation window writes it.
    const QDate dayBefore = recorded.addDays(-1);
    {
        // The name holds the date as year, month and day, so 260313 is 13 March 2026. The inner
        // block closes the file, and so flushes it, before the program looks for it.
        QFile fix(QDir(home.path()).filePath(QStringLiteral("Log/DR260313.txt")));
        ASSERT_TRUE(fix.open(QIODevice::WriteOnly));
        fix.write("13.03.26 23:10  DR fix 58 54.00N 010 39.60E\r\n");
    }

    struct Offer {
        QDate date;
        bool drFix;
        bool fromReplay;
    };
    // One day with only a fix log, one with only a replay file and one with neither, so each kind
    // of button is seen both enabled and disabled.
    const Offer offers[] = {
        {dayBefore, true, false}, {recorded, false, true}, {recorded.addDays(1), false, false}};
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.date.toString().toStdString());
        ASSERT_NO_FATAL_FAILURE(PickDate(o.date));
        EXPECT_EQ(Form1->btnDRfix->isEnabled(), o.drFix);
        for (QPushButton* b : {Form1->btnLogLog, Form1->btnLogNoon, Form1->btnLogDetail})
            EXPECT_EQ(b->isEnabled(), o.fromReplay) << b->objectName().toStdString();
        // This log does not depend on the files of the chosen day.
        EXPECT_TRUE(Form1->btn12hENC->isEnabled());
    }

    // Each log button opens the text window on its file; a press while it shows only closes it.
    auto text = StandIn("DlgFileEdit");
    // The first two rows run on this day. The third finds its button disabled, which moves the
    // picker to the recorded day for the rest.
    ASSERT_NO_FATAL_FAILURE(PickDate(dayBefore));
    struct Log {
        QPushButton* button;
        const char* file;
        int width;
        int kind;
        bool encLog;
    };
    // The order of the rows matters: the last three expect the ENC flag that the second one sets.
    const Log logs[] = {
        {Form1->btnDRfix, "Log/DR260313.txt", 580, 0, false},
        {Form1->btn12hENC, "Log/ENCused.txt", 550, 3, true},
        {Form1->btnLogLog, "Log/log20min.txt", 550, 3, true}, // the ENC flag stays as the last log left it
        {Form1->btnLogNoon, "Log/logNoon.txt", 550, 3, true},
        {Form1->btnLogDetail, "Log/logDetail.txt", 550, 5, true},
    };
    for (const Log& l : logs) {
        SCOPED_TRACE(l.file);
        if (!l.button->isEnabled()) {
            ASSERT_NO_FATAL_FAILURE(PickDate(recorded));
        }
        // Set beforehand, so that finding it false below proves the click cleared it.
        TextWindow.secondFlag = true;
        QTest::mouseClick(l.button, Qt::LeftButton);
        EXPECT_TRUE(text->isVisible());
        EXPECT_EQ(QString::fromStdString(TextWindow.path),
                  QDir(home.path()).filePath(QString::fromLatin1(l.file)));
        EXPECT_EQ(text->size(), QSize(l.width, 400));
        EXPECT_EQ(TextWindow.width, l.width);
        EXPECT_EQ(TextWindow.height, 400);
        EXPECT_TRUE(TextWindow.readOnly);
        EXPECT_EQ(TextWindow.contentKind, l.kind);
        EXPECT_EQ(TextWindow.encLog, l.encLog);
        EXPECT_FALSE(TextWindow.secondFlag);
        if (l.button == Form1->btnDRfix) {
            QFile shown(QString::fromStdString(TextWindow.path));
            ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
            EXPECT_TRUE(shown.readAll().contains("DR fix")) << "the day's DR fixes";
        }
        // Another log's button while the window shows: only closed.
        QPushButton* other = l.button == Form1->btn12hENC ? Form1->btnDRfix : Form1->btn12hENC;
        // An unchanged path shows that the second press only closed the window and did not ask for
        // another log.
        const std::string path = TextWindow.path;
        // A disabled button takes no click, so the log's own button closes the window then. Either
        // way it is hidden before the next row, whose first click must open it.
        if (other->isEnabled()) {
            QTest::mouseClick(other, Qt::LeftButton);
            EXPECT_FALSE(text->isVisible());
            EXPECT_EQ(TextWindow.path, path);
        } else {
            QTest::mouseClick(l.button, Qt::LeftButton);
            EXPECT_FALSE(text->isVisible());
        }
    }
    SavePage("log_page.png");
}

TEST_F(LogPageTest, ReplayStartsOnlyWithTheShipStoppedAndEmptiesTheTargetTable)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    QPushButton* replay = Form1->btnReplay;
    ASSERT_NO_FATAL_FAILURE(SelectLogPage());

    // The speed rule of the one-second tick, while the page is open.
    struct Speed {
        float sog;
        bool enabled;
    };
    // The limit lies at 1.0: 0.9 still enables the button, 1.0 no longer does. The expected states
    // alternate, so no case can pass on what the one before left. The last leaves the button
    // enabled for the click below.
    for (const Speed s : {Speed{5.0f, false}, Speed{0.9f, true}, Speed{1.0f, false}, Speed{0.0f, true}}) {
        OwnShipState.sog = s.sog;
        Form1->iTimers1Timer3(nullptr);
        EXPECT_EQ(replay->isEnabled(), s.enabled) << s.sog;
    }

    // Without the replay window nothing starts: live input goes on being used.
    QTest::mouseClick(replay, Qt::LeftButton);
    EXPECT_FALSE(replay->isChecked());
    EXPECT_FALSE(mainWindowState.ReplayActive);

    // From here on the program finds a replay window, so the same click now starts the replay.
    auto window = StandIn("ReplayDlg");
    const auto fillTargets = [] {
        TargetTable[3].id = 257000003;
        TargetTable[3].mmsi = 257000003;
        TargetTable[1999].id = 1001;
    };
    // Everything from here to the click is set to the opposite of what the start must leave:
    // filled slots, a secondary track, a visible panel and no redraw request.
    fillTargets();
    SetupParameters.secondary_track_count = 5;
    SetupParameters.secondary_track[2].lat = 123;
    Form1->pnDR->show();
    mainWindowState.ChartRedrawRequest = false;
    QTest::mouseClick(replay, Qt::LeftButton);
    EXPECT_TRUE(replay->isChecked());
    EXPECT_TRUE(mainWindowState.ReplayActive);
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(AlarmMgr, nullptr);
    EXPECT_TRUE(AlarmMgr->Suspended);
    EXPECT_FALSE(Form1->pnDR->isVisible());
    EXPECT_TRUE(mainWindowState.ChartRedrawRequest);
    for (int slot : {3, 1999}) {
        EXPECT_EQ(TargetTable[slot].id, -1) << slot;
        EXPECT_EQ(TargetTable[slot].mmsi, 0u) << slot;
    }
    // EXPECT_EQ takes its arguments by reference. The unary plus hands it a temporary value, which
    // also works for a member that no reference may bind to, such as one of a packed struct.
    EXPECT_EQ(+SetupParameters.secondary_track_count, 0);
    EXPECT_EQ(+SetupParameters.secondary_track[2].lat, 0);
    SavePage("log_page_replay.png");

    // A replayed speed never locks the running replay in.
    OwnShipState.sog = 8.0f;
    // Without a replay 8.0 would disable the button, as 5.0 did above; while one runs it stays
    // enabled so that the replay can be stopped.
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(replay->isEnabled());

    // Starting the replay emptied the table, so it is filled again to show that stopping empties
    // it too.
    fillTargets();
    QTest::mouseClick(replay, Qt::LeftButton);
    EXPECT_FALSE(replay->isChecked());
    EXPECT_FALSE(mainWindowState.ReplayActive);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(AlarmMgr->Suspended);
    EXPECT_EQ(TargetTable[3].id, -1);
    EXPECT_EQ(TargetTable[1999].id, -1);
    // The speed is still 8.0, and with the replay over the next tick applies the speed rule again.
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(replay->isEnabled()) << "under way again";
}

TEST_F(LogPageTest, RegisterAndScreenshotWindowsAreShownWhileTheirButtonsAreDown)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_NO_FATAL_FAILURE(SelectLogPage());
    struct Case {
        QPushButton* button;
        const char* instance;
    };
    for (const Case& c : {Case{Form1->btnAisDb, "AisDbDlg"}, Case{Form1->btnScreenshots, "ScreenDlg"}}) {
        SCOPED_TRACE(c.instance);
        // No window of this name exists yet, so the button must come back up by itself.
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_FALSE(c.button->isChecked()) << "no window, no pressed button";
        // Lives for one pass of the loop only; the clicks below show and hide it in step with the
        // button.
        auto window = StandIn(c.instance);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_TRUE(c.button->isChecked());
        EXPECT_TRUE(window->isVisible());
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_FALSE(c.button->isChecked());
        EXPECT_FALSE(window->isVisible());
    }
}

} // namespace
