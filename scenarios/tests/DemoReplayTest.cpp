// The demo working folder's recorded voyage replayed from the "Log" page of the started program, with the
// simulated ship lying stopped as the replay asks (scripts/run with SHIP_SPEED=0): the ship and the vessels
// stand where the first recorded minute has them.
#include "scenarios/fixture/StartupFixture.h"

#include "devtools/demohome/DemoReplay.h"
#include "devtools/demohome/DemoVoyage.h"
#include "devtools/shipsim/ShipSentences.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "sensors/SerialPortTable.h"
#include "state/MainWindowState.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"
#include "windows/voyage/ReplayDlg.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>

#include <ctime>

namespace {

// Writes a recorded voyage for yesterday into the demo folder, starts the program on a pseudo
// terminal that plays the sensor, and replays the voyage from the Log page. The order matters: the
// replay button is checked only after the live position of a stopped ship has arrived. Starting at
// 12:00 must then replace the live position with the recorded one and bring in the recorded
// vessels. TearDown also ends a replay that a failed check left running.
class DemoReplayTest : public StartupFixture {
protected:
    void TearDown() override
    {
        // Deleting null does nothing, so this also holds when the test stopped before the dialog
        // was made.
        delete ReplayDlg;
        CloseComPorts();
        mainWindowState.ReplayActive = false;
        StartupFixture::TearDown();
        ResetTargetTable();
    }
    PseudoTerminal pty;
};

TEST_F(DemoReplayTest, TheDemoFoldersRecordedVoyageReplaysWithTheShipStopped)
{
    ASSERT_TRUE(pty.IsValid());
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHomeWithSensor(pty.SlavePath()));
    // The day names the file as yyMMdd, so 5 March 2024 would give 240305.rpl.
    const QDate day = QDate::currentDate().addDays(-1);
    std::string error;
    ASSERT_TRUE(demohome::WriteDemoReplay(home.path(), day, &error)) << error;
    const QString dayFile =
        QDir(home.path())
            .filePath(QStringLiteral("Replay/%1.rpl").arg(day.toString(QStringLiteral("yyMMdd"))));
    ASSERT_TRUE(QFile::exists(dayFile));
    // A recording already there is kept.
    const qint64 size = QFileInfo(dayFile).size();
    {
        QFile file(dayFile);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Twenty extra bytes mark the file: if the second call wrote it anew, the size would no
        // longer be size + 20.
        file.write(QByteArray(20, '\0'));
    }
    ASSERT_TRUE(demohome::WriteDemoReplay(home.path(), day, &error)) << error;
    EXPECT_EQ(QFileInfo(dayFile).size(), size + 20);
    // Cuts the mark off again, so the replay reads the recording as it was written.
    QFile(dayFile).resize(size);

    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    new TReplayDlg();
    ASSERT_TRUE(WaitForSettledChart());
    // The ship lies stopped, so the replay may start.
    const shipsim::ShipState stopped{demohome::kShipLon, demohome::kShipLat, 0.0, 0.0, 90.0};
    // Sends the sentences afresh, with the current time, on every pass until both the ship state
    // and the target table have a valid position.
    ASSERT_TRUE(TickUntil([&] {
        EXPECT_TRUE(pty.Write(shipsim::Sentences(stopped, std::time(nullptr))));
        return CurrentOwnShip().positionValid && TargetTable.TargetClock.ownPositionValid;
    }));
    QTabBar* tabs = Form1->ToolDlg->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(Form1->ToolDlg->indexOf(Form1->TabLog)).center());
    ASSERT_EQ(Form1->ToolDlg->currentWidget(), Form1->TabLog);
    // Run by hand so that the button's state is up to date before it is checked.
    Form1->iTimers1Timer3(nullptr);
    ASSERT_TRUE(Form1->btnReplay->isEnabled());
    QTest::mouseClick(Form1->btnReplay, Qt::LeftButton);
    ASSERT_TRUE(mainWindowState.ReplayActive);
    ASSERT_TRUE(ReplayDlg->isVisible());
    ReplayDlg->dtDate->setDate(day);
    ReplayDlg->dtTime->setTime(QTime(12, 0));
    QTest::mouseClick(ReplayDlg->btnStart, Qt::LeftButton);

    EXPECT_EQ(ReplayDlg->dtTime->time(), QTime(12, 0));
    EXPECT_TRUE(ReplayDlg->btnSpd->isEnabled());
    // The live ship lay at kShipLon and kShipLat; now the recorded start must stand in its place.
    // The tolerance of 1e-5 degrees is about 1.1 m in latitude.
    EXPECT_NEAR(OwnShipState.longitude, demohome::kFairwayLon, 1e-5);
    EXPECT_NEAR(OwnShipState.latitude, demohome::kFairwaySouthLat, 1e-5);
    EXPECT_NEAR(OwnShipState.sog, 8.0, 0.05);
    // The slot is an index, so 0 is a valid find and a negative value means the vessel is absent.
    EXPECT_GE(FindAisVesselSlot(257000101), 0);
    EXPECT_GE(FindAisVesselSlot(257000102), 0);
    Form1->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("demo_replay.png")));
    QTest::mouseClick(Form1->btnReplay, Qt::LeftButton);
    EXPECT_FALSE(mainWindowState.ReplayActive);
}

} // namespace
