// The main window's ten-second timer, fired through its timer component: the check of the station's own
// network address (alert 547), the hourly saving that waits for the chart, the user-data transfer that
// waits for an upload, the import report and the bridge monitor's status poll.
#include "scenarios/fixture/StartupFixture.h"

#include "mainwindow/Tick2NetworkAddress.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/Timers.h"
#include "routes/UserDataState.h"
#include "sensors/NavtexStore.h"
#include "userdb/TDbObj.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SerialPortTable.h"
#include "state/StartupSteps.h"

#include <QCursor>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QToolButton>

#include <cstring>

namespace {

TEST(OwnNetworkAddress, SubnetPrefixNeedsThreeDots)
{
    const struct {
        const char* configured;
        const char* prefix;
    } cases[] = {
        {"192.168.1.20", "192.168.1."}, {"10.0.0.5", "10.0.0."}, {"10.0.5", ""}, {"", ""},
        {"1.2.3.", "1.2.3."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OwnSubnetPrefix(c.configured), c.prefix) << c.configured;
}

TEST(OwnNetworkAddress, LoopbackCountsAgainstTheAddress)
{
    const struct {
        std::vector<std::string> addresses;
        int score;
    } cases[] = {
        {{"192.168.0.7"}, 0},
        {{"192.168.0.7", "10.0.0.9"}, 1},
        {{"10.0.0.9", "127.0.0.1"}, 0},
        {{"127.0.0.1"}, -1},
        {{}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OwnAddressScore("10.0.0.", c.addresses), c.score) << c.addresses.size();
}

class TenSecondTickTest : public StartupFixture {
protected:
    void TearDown() override
    {
        DbObj.ReplicationCountdown = 0;
        UserData.UserDataImportError = 0;
        CloseComPorts();
        StartupFixture::TearDown();
    }
    static void Fire() { Form1->iTimers1->Fire(4); }
    static void ConfigureOwnAddress(const std::string& address)
    {
        char(&entry)[16] = SetupParameters.tcp_adr[5];
        std::memset(entry, 0, sizeof entry);
        std::strncpy(entry, address.c_str(), sizeof entry - 1);
    }
    // An IPv4 address of this computer other than the loopback; empty when it has none.
    static std::string OwnIpv4Address()
    {
        for (const QHostAddress& a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                return a.toString().toStdString();
        return {};
    }
};

TEST_F(TenSecondTickTest, OwnAddressMissingFromTheComputerRaisesAlert547AndBarsExternalVideo)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_NE(AlarmMgr, nullptr);

    // An address of the documentation network is on no computer here.
    ConfigureOwnAddress("203.0.113.5");
    Fire();
    EXPECT_TRUE(AlertActive(547));
    EXPECT_FALSE(Form1->bridgeMonitor.PartnerNetworkReachable);

    // An address without three dots is not checked: the result stands.
    ConfigureOwnAddress("203.0.113");
    Fire();
    EXPECT_TRUE(AlertActive(547));
    EXPECT_FALSE(Form1->bridgeMonitor.PartnerNetworkReachable);

    const std::string own = OwnIpv4Address();
    if (own.empty())
        GTEST_SKIP() << "this computer has no address besides the loopback";
    ConfigureOwnAddress(own);
    Fire();
    EXPECT_FALSE(AlertActive(547)) << own;
    EXPECT_TRUE(Form1->bridgeMonitor.PartnerNetworkReachable);
}

TEST_F(TenSecondTickTest, HourlyStepWaitsForTheChartRedrawThenSavesSettingsAndNavtex)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoShip());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    SetupParameters.show_navtex = 1;
    const QString settings = home.file(QStringLiteral("dta4.res"));
    ASSERT_TRUE(QFile::remove(settings));
    QFile::remove(NavtexFilePath());

    // An hour has passed, but the chart is still being drawn.
    Form1->supervision.HousekeepingTicks = 360;
    StartupSteps.ChartRedrawSeconds = 0;
    Fire();
    Fire();
    EXPECT_FALSE(QFile::exists(settings)) << "saved while the chart was drawn";
    EXPECT_EQ(Form1->supervision.HousekeepingTicks, 362);

    StartupSteps.ChartRedrawSeconds = -1;
    Fire();
    EXPECT_TRUE(QFile::exists(settings));
    EXPECT_TRUE(QFile::exists(NavtexFilePath()));
    EXPECT_EQ(Form1->supervision.HousekeepingTicks, 0);

    // The next hour starts from there.
    ASSERT_TRUE(QFile::remove(settings));
    Fire();
    EXPECT_FALSE(QFile::exists(settings));
}

TEST_F(TenSecondTickTest, UserDataTransferWaitsWhileAnUploadRuns)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    DbObj.ReplicationCountdown = 3;
    Form1->fileTransfer.FtpUploadCountdown = 60;
    for (int tick = 0; tick < 6; ++tick)
        Fire();
    EXPECT_EQ(DbObj.ReplicationCountdown, 3);
    Form1->fileTransfer.FtpUploadCountdown = 0;
    Fire();
    EXPECT_EQ(DbObj.ReplicationCountdown, 2);
}

TEST_F(TenSecondTickTest, ImportErrorsAreReportedOnce)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    const struct {
        int code;
        const char* caption;
        bool emptyText;
        unsigned icon;
    } cases[] = {
        {1, "corviv.dat", false, MB_ICONERROR},
        {4, "corviv.dat Indexlines", false, MB_ICONERROR},
        {8, "Warning Secondary Route!", false, MB_ICONWARNING},
        // A code the table does not know still ends in a box, and is not left to come back.
        {9, "corviv.dat", true, MB_ICONWARNING},
    };
    for (const auto& c : cases) {
        boxes.clear();
        UserData.UserDataImportError = c.code;
        Fire();
        Fire();
        ASSERT_EQ(boxes.size(), 1u) << c.code;
        EXPECT_EQ(boxes[0].caption, QString::fromLatin1(c.caption)) << c.code;
        EXPECT_EQ(boxes[0].text.isEmpty(), c.emptyText) << c.code;
        EXPECT_EQ(boxes[0].flags & (MB_ICONERROR | MB_ICONWARNING), c.icon) << c.code;
        EXPECT_EQ(UserData.UserDataImportError, 0);
    }
}

// The box opens with the pointer on its button: 25 pixels left of and 60 below the window's centre.
TEST_F(TenSecondTickTest, ImportErrorBoxFindsThePointerAtItsButton)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    QPoint pointer(-1, -1);
    SetMessageBoxHandler([&](const QString& text, const QString& caption, unsigned flags) {
        boxes.push_back({text, caption, flags});
        pointer = QCursor::pos();
        return int(IDOK);
    });
    QCursor::setPos(Form1->mapToGlobal(QPoint(3, 3)));
    UserData.UserDataImportError = 6;
    Fire();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("CRC checksum error !"));
    EXPECT_EQ(pointer,
              Form1->mapToGlobal(QPoint(Form1->MainWindowCentreX - 25, Form1->MainWindowCentreY + 60)));
    EXPECT_NE(pointer, Form1->mapToGlobal(QPoint(3, 3)));
}

TEST_F(TenSecondTickTest, PollsTheBridgeMonitorAndRearmsTheEventSentences)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    UseMonitorControlPort(pty.SlavePath());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    pty.Read(256, 200); // what the start-up sent

    SensorData.BnwasActivityEvent = false;
    Form1->ZoomInBtn->hide();
    Fire();
    EXPECT_TRUE(SensorData.BnwasActivityEvent);
    EXPECT_FALSE(Form1->ZoomInBtn->isHidden());
    const std::string poll = {'\x07', '\xFF', 'M', 'C', 'C', '\x02', '\x24', '\x81', '?', '\x3F'};
    std::string received;
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        received += pty.Read(64, 50);
        return received.find(poll) != std::string::npos;
    })) << received.size()
        << " bytes";
}

} // namespace
