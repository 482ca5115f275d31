// The sensor grid and its editors, driven through the form's controls.
#include "SetupFixture.h"
#include "devtools/testsupport/ByValue.h"

#include "setup/SensorKinds.h"
#include "setup/SetupForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Drives the sensor grid through its combo boxes and edits, then compares the widgets with the
// global SetupParameters and SensorIecSlots that the form changes. SetUp writes a record and an
// ini file to the program folder before it builds the form, so the form starts from known files.
// The helpers pick a grid row first, because the port and sentence boxes act on the current row.
// Grid row n belongs to slot n - 1: row 1 is sensor_port[0], row 2 is sensor_port[1]. Port index 0
// means that no port is chosen.
class SensorGridTest : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        WriteValidRecord();
        WriteFile(QStringLiteral("Corvana.ini"), "[Setup]\r\nrelease_ver=0\r\n");
        form = std::make_unique<TSetupForm>();
        form->FormShow(true);
    }
    void TearDown() override
    {
        // The form goes while the box handler and serial line factory are still installed; the
        // base class removes both.
        form.reset();
        SetupFixture::TearDown();
    }
    void Select(int row) { form->sgInput->setCurrentCell(row, 0); }
    void ChoosePort(int row, int port)
    {
        // Without this the new port would go to whichever row was current before.
        Select(row);
        form->cbPort->setCurrentIndex(port);
    }
    void ChooseSentence(int row, const char* name)
    {
        Select(row);
        // findText gives -1 for a name the row does not offer, which would clear the box, so the
        // name must be in the list of that row's kind.
        form->cbSentence->setCurrentIndex(form->cbSentence->findText(QString::fromLatin1(name)));
    }
    QColor RowColour(int row) const { return form->sgInput->item(row, 0)->foreground().color(); }

    std::unique_ptr<TSetupForm> form;
};

TEST_F(SensorGridTest, ExclusiveKindSharingAPortTurnsBothRowsRed)
{
    // The first choice alone is no conflict. The second one must also mark row 1, which was set
    // earlier and is no longer the current row.
    ChoosePort(1, 3);  // Position 1 on COM 3
    ChoosePort(17, 3); // Alarm ctrl. on COM 3
    EXPECT_TRUE(form->RowConflicts()[1]);
    EXPECT_TRUE(form->RowConflicts()[17]);
    EXPECT_EQ(RowColour(1), QColor(255, 0, 0));
    // Moving one of the two rows away has to clear the mark on both, not just on the row that was
    // edited.
    ChoosePort(17, 4);
    EXPECT_FALSE(form->RowConflicts()[1]);
    EXPECT_FALSE(form->RowConflicts()[17]);
    EXPECT_NE(RowColour(1), QColor(255, 0, 0));
}

TEST_F(SensorGridTest, RadarTargetsShareTheirSentence)
{
    ChooseSentence(9, "TTD");
    // Row 9 is slot 8, and the choice made there must also reach slot 7, its neighbour in row 8.
    EXPECT_EQ(SetupParameters.sensor_id[7], kIdTtd);
    EXPECT_EQ(SetupParameters.sensor_id[8], kIdTtd);
    EXPECT_TRUE(form->SettingsChanged);
}

TEST_F(SensorGridTest, BnwasPortIsRefusedByMode)
{
    SetupParameters.fitness_alarm_port = 5;
    form->SetupValues.fitness_alarm_mode = 1; // EVE
    // With mode 1 the refusal depends on the row: row 1 may take port 5, row 20 may not.
    ChoosePort(1, 5);
    EXPECT_EQ(SetupParameters.sensor_port[0], 5) << "an input may share the EVE port";
    ChoosePort(20, 5); // Navtex
    EXPECT_EQ(SetupParameters.sensor_port[kSlotNavtex], 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, QStringLiteral("Port is set for BNWAS use."));
    EXPECT_EQ(boxes.back().caption, QStringLiteral("Not allowed selection !"));
    // A refusal also puts the combo box back to 0, so the box and the stored port agree.
    EXPECT_EQ(form->cbPort->currentIndex(), 0);

    form->SetupValues.fitness_alarm_mode = 0; // digital
    // Emptied so that the count below covers the refusal in mode 0 alone, where an input row is
    // turned down too.
    boxes.clear();
    ChoosePort(2, 5);
    EXPECT_EQ(SetupParameters.sensor_port[1], 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SensorGridTest, OutputListsFollowTheControlKinds)
{
    ChoosePort(5, 2);  // Heading 1 on COM 2: still an output port
    ChoosePort(21, 6); // Camera on COM 6: not an output port
    // Four output bits are set beforehand on COM 6, to show that they are cleared once the port
    // stops being an output port.
    SetupParameters.port_xmit[5] = 0x0F;
    form->PageControl2->setCurrentIndex(1);
    // List items and port_xmit count from 0, so COM 2 is item 1 and COM 6 is item 5.
    EXPECT_TRUE(form->cklAPB->item(1)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(form->cklAPB->item(5)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(testsupport::ByValue(SetupParameters.port_xmit[5]), 0);
    form->cklRMC->item(1)->setCheckState(Qt::Checked);
    // A tick in the RMC list sets bit 2 of the port's mask, 0x04; the other bits of COM 2 stay 0.
    EXPECT_EQ(testsupport::ByValue(SetupParameters.port_xmit[1]), 0x04);
}

TEST_F(SensorGridTest, IpEndpointsUdpAndDuplicates)
{
    ChoosePort(3, 13); // COG/SOG 1 on IP1
    form->edTcpIp->setText(QStringLiteral("10,0,0,5"));
    form->edIpPort->setText(QStringLiteral("4000"));
    // setText sends no key event, so the handler is called by hand. It also turns the commas into
    // dots: 10,0,0,5 is stored as 10.0.0.5.
    form->edTcpIpKeyUp();
    EXPECT_STREQ(SetupParameters.tcp_adr[0], "10.0.0.5");
    EXPECT_EQ(testsupport::ByValue(SetupParameters.tcp_port[0]), 4000);

    // Port 13 uses tcp_adr[0] and port 14 uses tcp_adr[1], so the index is the port less 13.
    ChoosePort(4, 14); // COG/SOG 2 on IP2 with the same endpoint
    form->edTcpIp->setText(QStringLiteral("10.0.0.5"));
    form->edIpPort->setText(QStringLiteral("4000"));
    form->edTcpIpKeyUp();
    // An endpoint already used by IP1 is turned down by setting the port number to 0, in the
    // record and in the edit.
    EXPECT_EQ(testsupport::ByValue(SetupParameters.tcp_port[1]), 0);
    EXPECT_EQ(form->edIpPort->text(), QStringLiteral("0"));

    // Row 4 is still current, so the click acts on IP2.
    form->rbUDP->click();
    EXPECT_STREQ(SetupParameters.tcp_adr[1], "0.0.0.0");
    EXPECT_FALSE(form->edTcpIp->isEnabled());
}

TEST_F(SensorGridTest, NetworkSourceTakesOnlyWholeSfisUpperCased)
{
    ChoosePort(1, kSfPort);
    form->cbSfPort->setCurrentIndex(4);
    EXPECT_EQ(SensorIecSlots.SensorIecPort[0], 60004);
    // Five characters are one short of a whole SFI, so nothing is stored yet. The sixth key
    // completes GP0012, which then appears in capitals in the record and in the grid.
    QTest::keyClicks(form->edSFI, QStringLiteral("gp001"));
    EXPECT_STREQ(SensorIecSlots.SensorIecSfi[0], "");
    QTest::keyClicks(form->edSFI, QStringLiteral("2"));
    EXPECT_STREQ(SensorIecSlots.SensorIecSfi[0], "GP0012");
    EXPECT_EQ(form->sgInput->item(1, 3)->text(), QStringLiteral("GP0012"));
    EXPECT_EQ(form->sgInput->item(1, 4)->text(), QStringLiteral("60004"));

    // Back to a serial port: the network values go.
    form->cbPort->setCurrentIndex(1);
    EXPECT_EQ(SensorIecSlots.SensorIecPort[0], 0);
    EXPECT_STREQ(SensorIecSlots.SensorIecSfi[0], "");
}

TEST_F(SensorGridTest, ControlRowsHaveNoNetworkSource)
{
    // Set directly in the record, since the list of a control row does not offer this port.
    SetupParameters.sensor_port[kSlotMonitorControl] = kSfPort;
    Select(16);
    // The entries run from 0 to kSfPort - 1 here, so the stored value has no entry and the box
    // shows 0. A sensor row has one entry more.
    EXPECT_EQ(form->cbPort->count(), kSfPort);
    EXPECT_EQ(form->cbPort->currentIndex(), 0);
    Select(1);
    EXPECT_EQ(form->cbPort->count(), kSfPort + 1);
}

TEST_F(SensorGridTest, Ap80SetsTypeBaudAndShowsTheOffCourseLimit)
{
    ChoosePort(19, 7);
    ChooseSentence(19, "AP80");
    EXPECT_EQ(SetupParameters.tc_ap_type, 3);
    EXPECT_EQ(PortBaud(SetupParameters, 7), 3);
    EXPECT_EQ(form->edSensorText->text(), QStringLiteral("Simrad AP80"));
    // isHidden asks for the widget's own state; isVisible would also need its parents to be on
    // screen.
    EXPECT_FALSE(form->seCourseDiffAlertLimit->isHidden());
    EXPECT_TRUE(form->txAP[3]->isEnabled());
    EXPECT_FALSE(form->txAP[0]->isEnabled());
}

TEST_F(SensorGridTest, TabChangeSavesOnlyAfterAnEdit)
{
    form->PageControl1->setCurrentIndex(1);
    // Read after the first switch, so only what the later switches write can make a difference.
    const QByteArray before = ReadFile(QStringLiteral("Corvana.ini"));
    form->PageControl1->setCurrentIndex(0);
    EXPECT_EQ(ReadFile(QStringLiteral("Corvana.ini")), before);
    ChoosePort(1, 2);
    form->PageControl1->setCurrentIndex(1);
    // The save clears the flag, so the next tab change has nothing to write until another edit is
    // made.
    EXPECT_FALSE(form->SettingsChanged);
    EXPECT_NE(ReadFile(QStringLiteral("Corvana.ini")), before);
}

TEST_F(SensorGridTest, ScannedNetworkSourceIsHandedToTheSelectedSensor)
{
    Select(1);
    form->AssignNetworkSource(60004, "GP0001", "GLL");
    EXPECT_EQ(SetupParameters.sensor_port[0], kSfPort);
    EXPECT_EQ(SensorIecSlots.SensorIecPort[0], 60004);
    EXPECT_STREQ(SensorIecSlots.SensorIecSfi[0], "GP0001");
    EXPECT_EQ(SetupParameters.sensor_id[0], 2) << "GLL";

    // Incomplete sources and rows that cannot use the network are passed over.
    Select(2);
    // Each call fails on a different half: the first has a whole SFI with 60017, the second has
    // 60004 with an SFI of four characters.
    form->AssignNetworkSource(60017, "GP0002", "GGA");
    form->AssignNetworkSource(60004, "GP02", "GGA");
    EXPECT_EQ(SetupParameters.sensor_port[1], 0);
    Select(17);
    form->AssignNetworkSource(60004, "GP0003", "ALR");
    EXPECT_EQ(SetupParameters.sensor_port[kSlotAlarmControl], 0);
}

TEST_F(SensorGridTest, VdrOutputOnAControlPortIsRefused)
{
    ChoosePort(17, 8); // Alarm ctrl. on COM 8
    form->PageControl2->setCurrentIndex(1);
    // The combo index is the COM number, so 8 is the port just given to the control row.
    form->cbVdrPort->setCurrentIndex(8);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, QStringLiteral("Output on selected port is already in use!"));
    EXPECT_EQ(boxes.back().caption, QStringLiteral("Not allowed as VDR output port !"));
    EXPECT_EQ(form->cbVdrPort->currentIndex(), 0);
    EXPECT_EQ(form->SetupValues.vdr_port, 0);
    form->cbVdrPort->setCurrentIndex(9);
    EXPECT_EQ(form->SetupValues.vdr_port, 9);
    // Item 8 is COM 9, the port accepted on the line before.
    EXPECT_FALSE(form->cklAPB->item(8)->flags() & Qt::ItemIsEnabled)
        << "the VDR port carries no route output";
}

} // namespace
