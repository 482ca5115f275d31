// File transfer between stations in the running program, on loopback: the data page sends the user data to
// the partner station (here the station itself, listening where the partner is configured), the received
// archive is imported when the sender disconnects; uploads from the third station and from other
// addresses; the login and the addresses come from the settings.
#include "platform/ftp/FtpServer.h"
#include "platform/vcl/IniFile.h"
#include "routes/UserDataFlags.h"
#include "routes/UserDataImport.h"
#include "routes/UserDataState.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "userdb/RouteReplication.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

#include <cstring>

namespace {

constexpr const char* kOwnAddress = "127.0.0.10"; // also the partner's: the station sends to itself
constexpr const char* kThirdAddress = "127.0.0.11";
constexpr int kWaitMs = 20000;
constexpr std::int32_t kRouteId = 5;

class StationFileTransferTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        saved = SetupParameters;
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        port = FreePort();
        ASSERT_GT(port, 0);
        IniFile link(home.file(QStringLiteral("StationLink.ini")));
        link.WriteString("FtpServer", "address", kOwnAddress);
        link.WriteInteger("FtpServer", "port", port);
        link.WriteInteger("FtpClient", "port", port);
        link.WriteString("Login", "user", user.toStdString());
        link.WriteString("Login", "password", password.toStdString());
        QFile::setPermissions(link.FileName(), QFile::ReadOwner | QFile::WriteOwner);
        IniFile main(home.file(QStringLiteral("Corvana.ini")));
        main.WriteString("NmeaPort", "tcp_adr_6", kOwnAddress);
        main.WriteString("NmeaPort", "tcp_adr_5", kThirdAddress);
    }
    void TearDown() override
    {
        StartupFixture::TearDown();
        SetupParameters = saved;
        ServiceMarkers.RouteReplicationActive = false;
        DbObj.ReplicationCountdown = 0;
        UserData.UserDataImportError = 0;
    }
    static int FreePort()
    {
        QTcpServer probe;
        return probe.listen(QHostAddress(QString::fromLatin1(kOwnAddress)), 0) ? probe.serverPort() : 0;
    }
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        Form1->iTimers1Timer3(nullptr); // the end of the start-up starts the server
        ASSERT_TRUE(Form1->fileTransfer.FtpServer1->Active());
        ASSERT_EQ(Form1->fileTransfer.FtpServer1->Port(), port);
    }
    // A route stored as waiting for the partner station.
    static void StoreRoute(std::uint16_t type)
    {
        UserObjectRecord route{};
        route.kind = kObjRoute;
        route.id = kRouteId;
        route.firstLat = route.lastLat = 35'000'000;
        route.time = 1'700'000'000u;
        route.type = type;
        std::strcpy(route.name, "to partner");
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &route), kIsamOk);
    }
    static int RouteType()
    {
        UserObjectRecord r{};
        return DbObj.ReadObject(kObjRoute, kRouteId, &r) ? r.type : -1;
    }
    static QRadioButton* FunctionItem(int index)
    {
        return Form1->rgDataData->findChild<QRadioButton*>(QStringLiteral("rgDataData%1").arg(index));
    }
    // curl sends `file` as `name` from `from`; its exit code.
    int CurlFrom(const char* from, const QString& file, const QString& name)
    {
        QProcess curl;
        curl.start(
            QStringLiteral("curl"),
            {QStringLiteral("-sS"), QStringLiteral("--max-time"), QStringLiteral("15"),
             QStringLiteral("--interface"), QString::fromLatin1(from), QStringLiteral("-u"),
             user + QLatin1Char(':') + password, QStringLiteral("-T"), file,
             QStringLiteral("ftp://%1:%2/%3").arg(QString::fromLatin1(kOwnAddress)).arg(port).arg(name)});
        if (!curl.waitForStarted(5000) ||
            !QTest::qWaitFor([&] { return curl.state() == QProcess::NotRunning; }, kWaitMs))
            return -1;
        return curl.exitCode();
    }

    TSetupParameters saved{};
    int port = 0;
    QString user = QUuid::createUuid().toString(QUuid::Id128).left(7);
    QString password = QUuid::createUuid().toString(QUuid::Id128).left(7);
};

TEST_F(StationFileTransferTest, TheDataPageSendsToThePartnerWhoseImportTakesTheRoutesOver)
{
    // With route replication on, the receiver acknowledges the routes it took over on the partner link.
    QTcpServer partnerLink;
    ASSERT_TRUE(partnerLink.listen(QHostAddress(QString::fromLatin1(kOwnAddress)), 0));
    IniFile(home.file(QStringLiteral("Corvana.ini")))
        .WriteInteger("Setup", "partner_link_port", partnerLink.serverPort());
    ASSERT_NO_FATAL_FAILURE(Start());
    ServiceMarkers.RouteReplicationActive = true;
    ASSERT_NO_FATAL_FAILURE(StoreRoute(27));
    SetupParameters.copy_after = 0.0;
    QTabBar* tabs = Form1->ToolDlg->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(Form1->ToolDlg->indexOf(Form1->TabData)).center());
    // Items: to file, from file, the partner, the third station, Delete.
    QRadioButton* partner = FunctionItem(2);
    ASSERT_NE(partner, nullptr);
    QTest::mouseClick(partner, Qt::LeftButton, {}, QPoint(8, partner->height() / 2));
    ASSERT_TRUE(partner->isChecked());
    // All of them, not only those inside an area.
    ASSERT_TRUE(Form1->ckDataArea->isChecked());
    ClickBox(Form1->ckDataArea);
    ASSERT_FALSE(Form1->ckDataArea->isChecked());
    // The routes ticked in the list of kinds, with the space bar.
    QListWidget* kinds = Form1->cklDataCopy;
    kinds->setFocus();
    kinds->setCurrentRow(0);
    if (kinds->item(0)->checkState() != Qt::Checked)
        QTest::keyClick(kinds->viewport(), Qt::Key_Space);
    ASSERT_EQ(kinds->item(0)->checkState(), Qt::Checked);
    QTest::mouseClick(Form1->btnDataExecute, Qt::LeftButton);

    // The archive arrives in the data folder and, once the sender has gone, its route counts as taken over;
    // the page is back on "from file".
    ASSERT_TRUE(QTest::qWaitFor([] { return RouteType() == 28; }, kWaitMs)) << RouteType();
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Data/TransferData.zip"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return partnerLink.hasPendingConnections(); }, kWaitMs));
    QTcpSocket* ack = partnerLink.nextPendingConnection();
    QByteArray acknowledged;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (acknowledged += ack->readAll()).endsWith("\r\n"); }, kWaitMs));
    EXPECT_EQ(acknowledged.toStdString(), "$PVRKZ,8," + std::to_string(kRouteId) + "\r\n");
    ASSERT_TRUE(QTest::qWaitFor([] { return FunctionItem(1)->isChecked(); }, kWaitMs));
    EXPECT_EQ(Form1->fileTransfer.FtpUploadCountdown, 0);
    EXPECT_EQ(DbObj.ReplicationCountdown, 0);
    // A second upload may start now that the first has ended.
    EXPECT_TRUE(QTest::qWaitFor([] { return Form1->fileTransfer.FtpServer1->ClientCount() == 0; }, kWaitMs));
}

TEST_F(StationFileTransferTest, UploadsFromTheThirdStationAndFromStrangers)
{
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
        GTEST_SKIP() << "curl is not installed";
    ASSERT_NO_FATAL_FAILURE(Start());
    // An archive holding the route waiting for the partner, made by the data page's own export.
    ASSERT_NO_FATAL_FAILURE(StoreRoute(27));
    SetupParameters.copy_after = 0.0;
    const QString archive = home.file(QStringLiteral("outgoing.zip"));
    UserData.UserFilePath = archive.toStdString();
    UserDataFlags flags;
    flags.exportData = flags.routes = true;
    ASSERT_TRUE(ImportUserDataFile(flags));
    ASSERT_TRUE(QFile::exists(archive));
    boxes.clear();

    // From the third station: the route replaces ours and waits to be passed on to the partner.
    DbObj.DeleteUserObject(kObjRoute, kRouteId);
    ASSERT_NO_FATAL_FAILURE(StoreRoute(2));
    EXPECT_EQ(CurlFrom(kThirdAddress, archive, QStringLiteral("TransferData.zip")), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return RouteType() == 27; }, kWaitMs)) << RouteType();
    EXPECT_EQ(DbObj.ReplicationCountdown, 6);
    EXPECT_TRUE(boxes.empty()) << "no message for a received archive";

    // The name in lower case is stored with "Received" in front and not imported.
    DbObj.ReplicationCountdown = 0;
    DbObj.DeleteUserObject(kObjRoute, kRouteId);
    EXPECT_EQ(CurlFrom(kThirdAddress, archive, QStringLiteral("transferdata.zip")), 0);
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Data/Receivedtransferdata.zip"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return Form1->fileTransfer.FtpServer1->ClientCount() == 0; }, kWaitMs));
    EXPECT_EQ(RouteType(), -1);
    EXPECT_EQ(DbObj.ReplicationCountdown, 0);

    // An address that is no station's is turned away.
    EXPECT_NE(CurlFrom("127.0.0.12", archive, QStringLiteral("Other.zip")), 0);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Data/ReceivedOther.zip"))));
}

TEST_F(StationFileTransferTest, AShortPeerAddressIsAStationsAddressToo)
{
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
        GTEST_SKIP() << "curl is not installed";
    const char* shortAddress = "127.0.0.9"; // nine characters
    IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteString("NmeaPort", "tcp_adr_5", shortAddress);
    ASSERT_NO_FATAL_FAILURE(Start());
    const QString file = home.file(QStringLiteral("note.txt"));
    QFile note(file);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("from the third station\n");
    note.close();
    EXPECT_EQ(CurlFrom(shortAddress, file, QStringLiteral("Note.txt")), 0);
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Data/ReceivedNote.txt"))));
}

TEST_F(StationFileTransferTest, WithoutALoginNothingListensAndNothingIsSent)
{
    QFile::remove(home.file(QStringLiteral("StationLink.ini")));
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(Form1->fileTransfer.FtpServer1->Active());
    UserData.RouteFilePath = home.file(QStringLiteral("Temp/none.zip")).toStdString();
    EXPECT_FALSE(Form1->StartFtpUpload());
    EXPECT_EQ(Form1->fileTransfer.FtpUploadCountdown, 0);
}

TEST_F(StationFileTransferTest, ALoginFileOthersMayReadIsNotUsed)
{
    QFile::setPermissions(home.file(QStringLiteral("StationLink.ini")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    Form1->iTimers1Timer3(nullptr);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(Form1->fileTransfer.FtpServer1->Active());
    // The operator is told, once, which file and why the stations exchange nothing.
    std::vector<QString> told;
    for (const RecordedBox& b : boxes)
        if (b.caption == QStringLiteral("Station link"))
            told.push_back(b.text);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].startsWith("The file " +
                                   QDir::toNativeSeparators(home.file(QStringLiteral("StationLink.ini"))) +
                                   " may be read by other users"))
        << told[0].toStdString();
}

} // namespace
