// Alerts of other bridge equipment in the running program: the track-control system's alerts arrive on its
// port and join the alert list, the operator's acknowledgement goes back to it, the bridge alert management
// on the alarm port commands them and hears the refusals, and its heartbeat keeps its link alive.
#include "alerts/AlarmList.h"
#include "alerts/AlarmManager.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SentenceContext.h"
#include "sensors/SerialPortTable.h"
#include "sensors/tests/SerialTestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace {

using sensortest::WithChecksum;

class ReceivedAlertsPortsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        ASSERT_TRUE(alarmPort.IsValid() && trackControl.IsValid());
        // The alert management on COM3 (the alarm port, bridge alert management mode), the track-control
        // system on COM4.
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteString("Ports", "COM3", alarmPort.SlavePath());
        ini.WriteString("Ports", "COM4", trackControl.SlavePath());
        ini.WriteBool("NmeaPort", "port_active_3", true);
        ini.WriteBool("NmeaPort", "port_active_4", true);
        ini.WriteInteger("NmeaPort", "port_alarm", 2);
        ini.WriteInteger("NmeaPort", "sensor_port_29", 4);
        ini.WriteInteger("ShipData", "alarm_com_type", 2);
        ini.WriteInteger("Setup", "tc_ap_type", 2);
    }
    void TearDown() override
    {
        delete AlarmList;
        AlarmList = nullptr;
        CloseComPorts();
        StartupFixture::TearDown();
    }
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        AlarmList = new TAlarmList(); // made after the main window, as the program's window creation does
        ASSERT_NE(AlarmMgr, nullptr);
        ASSERT_EQ(AlarmMgr->OutputMode, 2);
        AlarmMgr->AcknowledgeAll(); // whatever the start-up raised is not the subject here
    }
    // Runs the main cycle until `done` holds.
    static bool CycleUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    static const TAlarm* RemoteAlert(int bamId)
    {
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Remote && a.BamId == bamId)
                return &a;
        return nullptr;
    }
    // Reads a port until a whole sentence containing `part` arrived; returns it (empty when none came).
    static std::string SentenceWith(PseudoTerminal& pty, std::string& buffer, const std::string& part)
    {
        std::string found;
        testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            buffer += pty.Read(256, 50);
            const std::size_t at = buffer.find(part);
            if (at == std::string::npos)
                return false;
            const std::size_t start = buffer.rfind('$', at);
            const std::size_t end = buffer.find("\r\n", at);
            if (start == std::string::npos || end == std::string::npos)
                return false;
            found = buffer.substr(start, end + 2 - start);
            buffer.erase(0, end + 2);
            return true;
        });
        return found;
    }
    // The sentence carries a correct checksum.
    static bool ChecksumValid(const std::string& sentence)
    {
        const std::size_t star = sentence.rfind('*');
        return star != std::string::npos && WithChecksum(sentence.substr(0, star)) == sentence;
    }

    PseudoTerminal alarmPort;
    PseudoTerminal trackControl;
    std::string alarmIn, trackIn;
};

TEST_F(ReceivedAlertsPortsTest, RemoteAlertIsListedAndAcknowledgedThroughItsOwner)
{
    ASSERT_NO_FATAL_FAILURE(Start());

    // Two damaged announcements are counted and dropped; the good one joins the list.
    const unsigned long refusedBefore = DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedField];
    ASSERT_TRUE(
        trackControl.Write(WithChecksum("$APALF,1,1,0,120000.00,B,W,V,ANZ,18011,1,1,0,Far too long a text")));
    ASSERT_TRUE(trackControl.Write(WithChecksum("$APALF,1,1,0,120000.00,B,W,V,ANZ,18012,1,0,0,Revision 0")));
    ASSERT_TRUE(trackControl.Write(WithChecksum("$APALF,1,1,0,120000.00,B,W,V,ANZ,18010,1,1,0,Off heading")));
    ASSERT_TRUE(CycleUntil([] { return RemoteAlert(18010) != nullptr; }));
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedField], refusedBefore + 2);
    EXPECT_EQ(RemoteAlert(18011), nullptr);
    EXPECT_EQ(RemoteAlert(18012), nullptr);
    EXPECT_TRUE(AlarmMgr->RemoteAlertSystem);

    // The alert list window shows it with its source.
    int row = -1;
    ASSERT_TRUE(CycleUntil([&row] {
        const std::vector<TAlarm>& shown = AlarmList->Shown();
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i].Remote && shown[i].Manufacturer == "ANZ" && shown[i].BamId == 18010)
                row = static_cast<int>(i) + 1;
        return row > 0;
    }));
    QTest::mouseClick(Form1->btnAlert, Qt::LeftButton);
    ASSERT_TRUE(AlarmList->isVisible());
    for (std::size_t i = 0; i < AlarmList->Shown().size(); ++i)
        if (AlarmList->Shown()[i].Remote && AlarmList->Shown()[i].BamId == 18010)
            row = static_cast<int>(i) + 1;
    const TAlarm& listed = AlarmList->Shown()[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(listed.Text, "Off heading");
    EXPECT_EQ(AlertListStatus(listed), "Active");
    AlarmList->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("received_alert_list.png")));

    // The bridge alert management hears of it on the alarm port.
    const std::string announced = SentenceWith(alarmPort, alarmIn, ",B,W,V,ANZ,18010,1,1,0,Off heading");
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.rfind("$EIALF,1,1,", 0), 0u) << announced;
    EXPECT_TRUE(ChecksumValid(announced)) << announced;

    // The operator acknowledges it on the alert panel: the track-control system is asked to.
    ASSERT_NE(Form1->AlarmPanel, nullptr);
    QTest::mouseClick(Form1->AlarmPanel, Qt::LeftButton);
    const std::string acn = SentenceWith(trackControl, trackIn, ",ANZ,18010,1,A,C*");
    ASSERT_FALSE(acn.empty());
    EXPECT_EQ(acn.rfind("$EIACN,", 0), 0u) << acn;
    EXPECT_TRUE(ChecksumValid(acn)) << acn;
    EXPECT_FALSE(RemoteAlert(18010)->Acknowledged) << "the track-control system decides";

    // It acknowledges: the list follows.
    ASSERT_TRUE(trackControl.Write(WithChecksum("$APALF,1,1,0,120001.00,B,W,A,ANZ,18010,1,2,0,Off heading")));
    ASSERT_TRUE(CycleUntil([] { return RemoteAlert(18010) && RemoteAlert(18010)->Acknowledged; }));

    // A silence command of the alert management is passed on; the refusal comes back to it.
    ASSERT_TRUE(alarmPort.Write(WithChecksum("$ALACN,120002.00,ANZ,18010,1,S,C")));
    const std::string passed = SentenceWith(trackControl, trackIn, ",ANZ,18010,1,S,C*");
    ASSERT_FALSE(passed.empty());
    EXPECT_EQ(passed.rfind("$EIACN,", 0), 0u) << passed;
    ASSERT_TRUE(trackControl.Write(WithChecksum("$APARC,120003.00,ANZ,18010,1,S")));
    const std::string refusal = SentenceWith(alarmPort, alarmIn, ",ANZ,18010,1,S*");
    ASSERT_FALSE(refusal.empty());
    EXPECT_EQ(refusal.rfind("$EIARC,", 0), 0u) << refusal;
    EXPECT_TRUE(ChecksumValid(refusal)) << refusal;

    // Normal again: it leaves the list.
    ASSERT_TRUE(trackControl.Write(WithChecksum("$APALF,1,1,0,120004.00,B,W,N,ANZ,18010,1,3,0,Off heading")));
    ASSERT_TRUE(CycleUntil([] { return RemoteAlert(18010) == nullptr; }));
}

TEST_F(ReceivedAlertsPortsTest, HeartbeatThatStopsMovingRaisesTheLinkAlert)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto lost = [] {
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Id == 557 && a.Active)
                return true;
        return false;
    };
    ASSERT_TRUE(alarmPort.Write(WithChecksum("$ALHBT,1,A,1")));
    ASSERT_TRUE(CycleUntil([] { return SensorData.SensorDataAge[kAgeHeartbeatWatchdog] == 11; }));
    ASSERT_TRUE(AlarmMgr->IsSensorPresent(kAgeHeartbeatWatchdog));
    for (int second = 0; second < 10; ++second) {
        Form1->iTimers1Timer3(nullptr);
        EXPECT_FALSE(lost()) << second;
        if (second == 5) {
            // The same sequence number again, then a marker: the repeat keeps nothing alive.
            const unsigned long before = DispatcherHandlers.SentenceCounts.SentencesDispatched;
            ASSERT_TRUE(alarmPort.Write(WithChecksum("$ALHBT,1,A,1") + WithChecksum("$ALHBT,1,V,2")));
            ASSERT_TRUE(CycleUntil(
                [before] { return DispatcherHandlers.SentenceCounts.SentencesDispatched >= before + 2; }));
        }
    }
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(lost());
    // The panel shows it.
    ASSERT_TRUE(CycleUntil([] { return Form1->AlarmPanel->text().contains(QStringLiteral("BAM")); }));

    // A heartbeat that moves on brings the link back.
    ASSERT_TRUE(alarmPort.Write(WithChecksum("$ALHBT,1,A,3")));
    ASSERT_TRUE(CycleUntil([&] { return !lost(); }));
}

TEST_F(ReceivedAlertsPortsTest, RemoteAlertTextShowsItsDegreeSign)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // The sentence writes the degree sign as "^B0"; the list and the panel show it, the alert management
    // hears it written the same way again.
    ASSERT_TRUE(
        trackControl.Write(WithChecksum("$APALF,1,1,0,120000.00,B,W,V,ANZ,18010,1,1,0,Heading_12^B0")));
    ASSERT_TRUE(CycleUntil([] { return RemoteAlert(18010) != nullptr; }));
    EXPECT_EQ(RemoteAlert(18010)->Text, "Heading 12\xB0");
    const QString shown = QStringLiteral("Heading 12\u00B0");
    ASSERT_TRUE(CycleUntil([&] {
        AlarmList->UpdateList();
        const QList<QTableWidgetItem*> found = AlarmList->Grid->findItems(shown, Qt::MatchExactly);
        return !found.isEmpty();
    }));
    ASSERT_TRUE(CycleUntil([&] { return Form1->AlarmPanel->text().contains(shown); }));
    const std::string announced = SentenceWith(alarmPort, alarmIn, ",ANZ,18010,1,1,0,Heading 12^B0*");
    EXPECT_FALSE(announced.empty());
    Form1->AlarmPanel->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("received_alert_degree_sign.png")));
}

} // namespace
