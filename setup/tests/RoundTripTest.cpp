// What the set-up program writes is what the display program finds in force at its next start.
#include "SetupFixture.h"
#include "devtools/testsupport/ByValue.h"

#include "presentation/MainIni.h"
#include "sensors/OutputSettings.h"
#include "sensors/SensorInputSettings.h"
#include "setup/SensorKinds.h"
#include "setup/SetupForm.h"
#include "state/MainIniValues.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

class RoundTripTest : public SetupFixture {
protected:
    void Select(int row) { form->sgInput->setCurrentCell(row, 0); }
    void Choose(QComboBox* combo, const char* text)
    {
        const int i = combo->findText(QString::fromLatin1(text));
        ASSERT_GE(i, 0) << text;
        combo->setCurrentIndex(i);
    }
    std::unique_ptr<TSetupForm> form;
};

TEST_F(RoundTripTest, AssignmentsMadeInSetupAreInForceInTheDisplayProgram)
{
    // A station the display program has run on once.
    WriteValidRecord([](TSetupParameters& r) { r.mmsi = 257000001; });
    WriteFile(QStringLiteral("Corvana.ini"), "[Setup]\r\nrelease_ver=0\r\n[Ports]\r\nCOM1=/dev/null\r\n");
    form = std::make_unique<TSetupForm>();
    form->show();

    Select(1); // Position 1: GGA on COM 1 at 38400
    Choose(form->cbPort, "Com1");
    Choose(form->cbSentence, "GGA");
    Choose(form->cbBaud, "38400");
    Select(5); // Heading 1: THS on COM 2 at 9600
    Choose(form->cbPort, "Com2");
    Choose(form->cbSentence, "THS");
    Choose(form->cbBaud, "9600");
    Select(12); // AIS on IP 1, a TCP endpoint
    Choose(form->cbPort, "IP1");
    form->edTcpIp->setText(QStringLiteral("10.1.2.3"));
    form->edIpPort->setText(QStringLiteral("5000"));
    form->edTcpIpKeyUp();
    Select(13); // Depth: DBT from the network, group NAVD, source SD0001
    Choose(form->cbPort, "SF");
    form->cbSfPort->setCurrentIndex(4);
    QTest::keyClicks(form->edSFI, QStringLiteral("sd0001"));
    Choose(form->cbSentence, "DBT");
    Select(20); // Navtex on COM 4
    Choose(form->cbPort, "Com4");
    form->edSensorText->setText(QStringLiteral("Bridge NAVTEX"));
    form->edSensorTextKeyUp();
    Select(19); // Trackcontrol: Anschutz NP2025 on COM 5
    Choose(form->cbPort, "Com5");
    Choose(form->cbSentence, "2025");
    form->PageControl2->setCurrentIndex(1); // outputs: RMB on COM 3, VDR on COM 6
    form->cklRMB->item(2)->setCheckState(Qt::Checked);
    form->cbVdrPort->setCurrentIndex(6);
    form->close();
    form.reset();

    // The display program's start: settings record, then the main ini file with the sensors' loaders.
    ResetSettings();
    ASSERT_EQ(LoadSetupParameters(), SettingsFileState::Valid);
    ASSERT_TRUE(ReadMainIni());
    const TSetupParameters& s = SetupParameters;
    EXPECT_EQ(testsupport::ByValue(s.mmsi), 257000001);
    EXPECT_EQ(s.sensor_port[0], 1);
    EXPECT_EQ(s.sensor_id[0], 1);
    EXPECT_EQ(s.port_baud[0], 3);
    EXPECT_EQ(s.sensor_port[4], 2);
    EXPECT_EQ(s.sensor_id[4], 24);
    EXPECT_EQ(s.port_baud[1], 2);
    EXPECT_EQ(s.sensor_port[11], 13);
    EXPECT_STREQ(s.tcp_adr[0], "10.1.2.3");
    EXPECT_EQ(testsupport::ByValue(s.tcp_port[0]), 5000);
    // The network source is 17 to the set-up program and 19 to the display program.
    EXPECT_EQ(s.sensor_port[12], 19);
    EXPECT_EQ(s.sensor_id[12], 31);
    EXPECT_EQ(SensorIecSlots.SensorIecPort[12], 60004);
    EXPECT_STREQ(SensorIecSlots.SensorIecSfi[12], "SD0001");
    EXPECT_EQ(s.sensor_port[kSlotNavtex], 4);
    EXPECT_TRUE(s.show_navtex);
    EXPECT_STREQ(s.sensor_txt[kSlotNavtex], "Bridge NAVTEX");
    EXPECT_EQ(s.port_baud[3], 1) << "the Navtex port runs at 4800";
    EXPECT_EQ(s.sensor_port[kSlotTrackControl], 5);
    EXPECT_EQ(s.tc_ap_type, 0);
    EXPECT_TRUE(OutputSettings.TrackControlAvailable);
    EXPECT_EQ(testsupport::ByValue(s.port_xmit[2]), 0x02);
    EXPECT_EQ(OutputSettings.VdrPort, 6);
    for (int p : {1, 2, 3, 4, 5, 13})
        EXPECT_TRUE(s.port_active[p - 1]) << p;
    EXPECT_FALSE(s.port_active[6]) << "COM 7 is not used";
    // Slots the set-up program left alone stay off the network.
    EXPECT_EQ(SensorIecSlots.SensorIecPort[0], 0);
}

} // namespace
