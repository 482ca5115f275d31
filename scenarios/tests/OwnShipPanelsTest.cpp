// The own-ship panels of the started program with the simulated ship's sensors on a pseudo-terminal:
// sentences fill position, course, speed, heading, depth, wind, set and drift in the units chosen; a
// sensor that falls silent shows on the sensor status once its data age runs out.
#include "devtools/shipsim/ShipSentences.h"
#include "mainwindow/DeadReckoningCorrections.h"
#include "mainwindow/DriftCompass.h"
#include "mainwindow/OwnShipUpdate.h"
#include "platform/serial/PseudoTerminal.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/LanTextInput.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/OwnShipReadouts.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorStatusPanel.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <ctime>
#include <functional>

namespace {

class OwnShipPanelsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetOwnShip();
        ResetGlobals();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHome();
        std::string error;
        ASSERT_TRUE(demohome::ConfigureSurroundingSensors(home.path(), pty.SlavePath(), &error)) << error;
    }
    void TearDown() override
    {
        CloseComPorts();
        StartupFixture::TearDown();
        ResetGlobals();
    }
    static void ResetGlobals()
    {
        mainWindowState.LivePositionReceived = false;
        mainWindowState.DeadReckoningActive = false;
        mainWindowState.DeadReckoningPanelShown = false;
    }
    void StartUp() { ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow()); }
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    static std::string Text(const QLabel* label) { return label->text().toLatin1().toStdString(); }
    // Sends the ship's sentences and runs the main cycle until an own-ship update has shown them.
    void Feed(const shipsim::ShipState& ship, const shipsim::Surroundings& around)
    {
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr)) +
                              shipsim::SurroundingSentences(ship, around)));
        ASSERT_TRUE(TickUntil([] { return Text(Form1->txSTW) != "---" && Text(Form1->txGPS) == "GPS"; }))
            << Text(Form1->txGPS) << " " << Text(Form1->txSTW);
    }

    PseudoTerminal pty;
    const shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 12.0, 318.0};
    const shipsim::Surroundings around{};
};

TEST_F(OwnShipPanelsTest, SentencesFillTheReadoutsInTheChosenUnits)
{
    StartUp();
    ASSERT_FALSE(startupState.FatalStop);
    Feed(ship, around);
    // The wind read-out is written by the one-second tick.
    Form1->iTimers1Timer3(nullptr);

    EXPECT_EQ(Text(Form1->txLat), " 58\xB0 54.008' N");
    EXPECT_EQ(Text(Form1->txLon), "010\xB0 39.703' E");
    EXPECT_EQ(Text(Form1->txCOG), "315.0 \xB0");
    EXPECT_EQ(Text(Form1->txCOGX), "315.0 \xB0");
    EXPECT_EQ(Text(Form1->txSOG), "12.0");
    EXPECT_EQ(Text(Form1->txHDT), "318.0 \xB0");
    EXPECT_EQ(Text(Form1->txHDTX), "318.0 \xB0");
    EXPECT_EQ(Text(Form1->txSTW), "11.5");
    EXPECT_EQ(Text(Form1->txCOGref), "");
    EXPECT_EQ(Text(Form1->txSats), "8 sats");
    EXPECT_EQ(Form1->txSats->toolTip(), QStringLiteral("hdop: 0.9"));
    EXPECT_TRUE(Form1->txLat->isEnabled());
    EXPECT_TRUE(Form1->txHDT->isEnabled());
    EXPECT_FALSE(Form1->txGPS->autoFillBackground()) << "a continuous source shows no warning";
    const double depth = 23.4 - SetupParameters.boat_transducer / 10.0 + SetupParameters.draught / 10.0;
    EXPECT_EQ(Text(Form1->txDpt), DepthText(true, depth));
    // 14 kn from 45 degrees on the bow, on a heading of 318: from 003 true, 7.2 m/s.
    EXPECT_EQ(Text(Form1->txWndSpd), "7.2");
    EXPECT_EQ(Text(Form1->txWndDir), "003\xB0");
    // Set and drift from log and ground speed, heading and course.
    SetDriftState expected;
    StepSetAndDrift(expected, 11.5, 12.0, 318.0, 315.0);
    EXPECT_GT(OwnShipState.driftSpeed, 0.0);
    EXPECT_NEAR(OwnShipState.setDirection, expected.set, 1e-6);
    EXPECT_EQ(Text(Form1->txDriftSpd), DriftSpeedText(OwnShipState.driftSpeed));
    EXPECT_EQ(Text(Form1->txDriftDir), SetDirectionText(expected.set));
    EXPECT_DOUBLE_EQ(Form1->sDrift->Pointer2(), OwnShipState.setDirection);
    EXPECT_DOUBLE_EQ(Form1->sDrift->Pointer1(), 318.0);

    // Wind in knots: the read-out waits for the next second, then shows the speed in the new unit.
    Form1->btnWindKnot->click();
    EXPECT_EQ(Form1->btnWindKnot->text(), QStringLiteral("kn"));
    EXPECT_EQ(Form1->btnWindKnot->toolTip(), QStringLiteral("Change to m/s"));
    EXPECT_EQ(Text(Form1->txWndSpd), "---");
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(Text(Form1->txWndSpd), "14.0");
    Form1->btnWindKnot->click();
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(Text(Form1->txWndSpd), "7.2");
    EXPECT_EQ(Form1->btnWindKnot->toolTip(), QStringLiteral("Change to knots"));
    EXPECT_FALSE(Form1->ownShipPanels.WindSpeedInKnots);

    // True or relative wind for the rose.
    Form1->btnTR->click();
    EXPECT_EQ(Form1->btnTR->text(), QStringLiteral("R"));
    Form1->btnTR->click();
    EXPECT_EQ(Form1->btnTR->text(), QStringLiteral("T"));

    // The large style of the own-ship panel, by a click on one of its labels.
    QTest::mouseClick(Form1->txCOG, Qt::LeftButton);
    EXPECT_TRUE(Form1->GpsPanelX->isVisible());
    Form1->MainPanel->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("information_column_large.png")));
    QTest::mouseClick(Form1->txCOGX, Qt::LeftButton);
    EXPECT_FALSE(Form1->GpsPanelX->isVisible());

    Form1->MainPanel->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("information_column.png")));
    QImage rose = Form1->pbWind->pixmap().toImage();
    EXPECT_EQ(rose.size(), QSize(164, 164));
}

// The integrity report speaks of the sensors configured on the input it came on: an NSR on the position
// sensor's port shows its failed check on "GPS"; one that arrives on another input does not.
TEST_F(OwnShipPanelsTest, IntegrityReportOnThePositionSensorsPort)
{
    StartUp();
    ASSERT_FALSE(startupState.FatalStop);
    Feed(ship, around);
    SensorInputSettings.ins_port = 0; // the INS source is position sensor 1's
    ASSERT_TRUE(pty.Write(shipsim::WithChecksum("INNSR,P,A,F,V,D,N,N,A,P,A,W,P,A")));
    ASSERT_TRUE(TickUntil([] {
        return Form1->txGPS->toolTip().contains(QStringLiteral("Integrity check failed"));
    })) << Form1->txGPS->toolTip().toStdString();
    EXPECT_TRUE(Form1->txGPS->autoFillBackground()) << "in warning colours";

    SensorInputSettings.ins_port = 13; // LAN input 1
    LanTextInput[0].text += shipsim::WithChecksum("INNSR,D,A,D,V,D,N,N,A,P,A,W,P,A");
    ASSERT_TRUE(TickUntil([] { return Form1->txGPS->toolTip() == QStringLiteral("No integrity info"); }))
        << Form1->txGPS->toolTip().toStdString();
    SensorInputSettings.ins_port = 0;
}

TEST_F(OwnShipPanelsTest, PositionOffsetMovesTheShownPosition)
{
    StartUp();
    Feed(ship, around);
    Form1->btnPosOffset->click();
    ASSERT_TRUE(Form1->OffsetPanel->isVisible());
    Form1->OffsetPanel->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("position_offset_panel.png")));
    // A click on an offset edit gives the operator panel's digit keys to it; an entry takes them back.
    OperatorKeypad.PanelEntryMode = 0;
    QTest::mouseClick(Form1->mePosOffsE, Qt::LeftButton);
    EXPECT_EQ(OperatorKeypad.PanelEntryMode, 1);
    QTest::mouseClick(Form1->mePosOffsN, Qt::LeftButton);
    EXPECT_EQ(OperatorKeypad.PanelEntryMode, 1);
    // One minute north, keyed in.
    Form1->mePosOffsN->selectAll();
    QTest::keyClicks(Form1->mePosOffsN, QStringLiteral("1000N"));
    EXPECT_EQ(Form1->mePosOffsN->text(), QStringLiteral("1.000' N"));
    EXPECT_EQ(OperatorKeypad.PanelEntryMode, 0);
    EXPECT_NEAR(Form1->ownShipUpdate.PositionOffset.latitude * 60.0, 1.0, 1e-5);
    // A step down of the longitude offset: 0.001 minute west.
    Form1->udLonOffs->stepBy(-1);
    EXPECT_EQ(Form1->mePosOffsE->text(), QStringLiteral("0.001' W"));
    Form1->txLat->clear();
    Feed(ship, around);
    EXPECT_TRUE(TickUntil([] { return Text(Form1->txLat) == " 58\xB0 55.008' N"; })) << Text(Form1->txLat);
    Form1->btnPosOffset->click();
    EXPECT_FALSE(Form1->OffsetPanel->isVisible());
    EXPECT_FALSE(Form1->ownShipUpdate.PositionOffset.shown);
}

TEST_F(OwnShipPanelsTest, SilentPositionSensorEndsInDeadReckoning)
{
    StartUp();
    Feed(ship, around);
    // Let the status be shown with the fix, then the sensors fall silent.
    Form1->iTimers1Timer1(nullptr);
    EXPECT_EQ(Text(Form1->txSats), "8 sats");
    int seconds = 0;
    while (Text(Form1->txLat) != "---    " && seconds < 12) {
        Form1->iTimers1Timer3(nullptr);
        ++seconds;
    }
    EXPECT_EQ(seconds, 10) << "the position's data age is ten seconds";
    EXPECT_EQ(Text(Form1->txCOG), "---    ");
    EXPECT_EQ(Text(Form1->txSOG), "---");
    EXPECT_EQ(Text(Form1->txHDT), "---    ");
    EXPECT_EQ(Text(Form1->txSTW), "---");
    EXPECT_TRUE(Form1->pnDR->isVisible());
    // Dead reckoning starts on heading and log, then goes over ground once they are gone too.
    EXPECT_EQ(Form1->txDRcrs->text(), QStringLiteral("HDT"));
    EXPECT_EQ(Form1->txDRspd->text(), QStringLiteral("STW"));
    Form1->iTimers1Timer3(nullptr);
    ++seconds;
    EXPECT_EQ(Form1->txDRcrs->text(), QStringLiteral("COG"));
    EXPECT_EQ(Form1->txDRspd->text(), QStringLiteral("SOG"));
    EXPECT_EQ(Form1->udDRcrs->value(), 318);
    EXPECT_EQ(Form1->udDRspd->value(), 115);
    Form1->pnDR->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("dead_reckoning_panel.png")));

    // The next own-ship update takes the dead-reckoning record: the source is not continuous.
    ASSERT_TRUE(TickUntil([] { return Text(Form1->txGPS) == "D.R."; }));
    Form1->iTimers1Timer1(nullptr);
    EXPECT_TRUE(Form1->txGPS->autoFillBackground()) << "warning colours";
    EXPECT_EQ(Form1->txGPS->toolTip(), QStringLiteral("Non-continuous source"));
    EXPECT_EQ(Text(Form1->txSats), "error");
    EXPECT_EQ(Form1->ownShipPanels.sensorStatus.SensorStateBits & 0x800, 0x800);

    // A course of its own for dead reckoning: up from 359 wraps to 0.
    Form1->udDRcrs->setValue(359);
    EXPECT_EQ(Form1->edDRcrs->text(), QStringLiteral("359"));
    Form1->udDRcrs->stepBy(1);
    EXPECT_EQ(Form1->udDRcrs->value(), 0);
    EXPECT_EQ(Form1->edDRcrs->text(), QStringLiteral("0"));
    // A speed of its own, keyed in.
    Form1->edDRspd->selectAll();
    QTest::keyClicks(Form1->edDRspd, QStringLiteral("12.5"));
    QTest::keyClick(Form1->edDRspd, Qt::Key_Return);
    EXPECT_EQ(Form1->udDRspd->value(), 125);
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[kRecordDeadReckoning].sog, 12.5f);
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[kRecordDeadReckoning].cog, 0.0f);

    // The sounder's data lasts thirty seconds.
    EXPECT_NE(Text(Form1->txDpt), "---");
    while (Text(Form1->txDpt) != "---" && seconds < 40) {
        Form1->iTimers1Timer3(nullptr);
        ++seconds;
    }
    EXPECT_EQ(seconds, 30);

    // Fixes of the sensor, once it is selected again, hide the dead-reckoning panel.
    Feed(ship, around);
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
    EXPECT_TRUE(TickUntil([] { return !Form1->pnDR->isVisible(); }));
    EXPECT_TRUE(TickUntil([] { return !Form1->txGPS->autoFillBackground(); })) << "no warning with the fix";
}

} // namespace
