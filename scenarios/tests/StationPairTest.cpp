// Two display programs on one machine as main and peer station, each with its own program folder and its
// own loopback address and ports from its settings. The main station takes the ship's sentences on a UDP
// input and serves them; the peer reads them from its TCP input and serves what it made of them. A route the
// third station uploads to the main station is passed on to the peer, which takes it over and acknowledges
// it back over the partner link. Uploads from strangers or with a wrong login are refused, and a flood on a
// station link harms nothing.
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/ShipSentences.h"
#include "devtools/testsupport/TestSupport.h"
#include "state/SetupParameters.h"
#include "common/SystemValues.h"
#include "platform/vcl/IniFile.h"
#include "routes/ArchiveDataFile.h"
#include "routes/UserDataArchive.h"
#include "routes/UserDataState.h"
#include "userdb/RouteReplication.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceSource.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectRecords.h"
#include "userdb/UserPointStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QUuid>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each station, and each party that talks to them, on a loopback address of its own.
constexpr const char* kMainAddress = "127.0.0.10";
constexpr const char* kPeerAddress = "127.0.0.11";
constexpr const char* kThirdAddress = "127.0.0.12";
constexpr const char* kStrangerAddress = "127.0.0.13";
constexpr const char* kBridgeAppAddress = "127.0.0.14"; // a conning display, served by the sentence servers
constexpr std::int32_t kRouteId = 4711;

// `n` different free ports at `address`: the probes stay open until all are chosen.
std::vector<int> FreePorts(const char* address, int n)
{
    std::vector<std::unique_ptr<QTcpServer>> probes;
    std::vector<int> ports;
    for (int i = 0; i < n; ++i) {
        probes.push_back(std::make_unique<QTcpServer>());
        ports.push_back(probes.back()->listen(QHostAddress(QString::fromLatin1(address)), 0)
                            ? probes.back()->serverPort()
                            : 0);
    }
    return ports;
}

// The transfer status of route `id` in the user objects of the program folder `home`; -1 when not stored.
// Read from the database file while the program runs, without disturbing it.
int StoredRouteType(const QString& home, std::int32_t id)
{
    const QByteArray path = QDir(home).filePath(QStringLiteral("Data_A/id.dat")).toLocal8Bit();
    sqlite3* db = nullptr;
    int type = -1;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT data FROM isam_records", -1, &rows, nullptr) == SQLITE_OK) {
            while (sqlite3_step(rows) == SQLITE_ROW) {
                UserObjectRecord r{};
                if (sqlite3_column_bytes(rows, 0) < static_cast<int>(sizeof r))
                    continue;
                std::memcpy(&r, sqlite3_column_blob(rows, 0), sizeof r);
                if (r.kind == kObjRoute && r.id == id)
                    type = r.type;
            }
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return type;
}

struct Login {
    QString user = QUuid::createUuid().toString(QUuid::Id128).left(7);
    QString password = QUuid::createUuid().toString(QUuid::Id128).left(7);
};

struct Station {
    testsupport::TempProgramFolder home;
    QProcess process;
    const char* address;
    int sentencePort = 0;
    int linkPort = 0;
    int ftpPort = 0;

    explicit Station(const char* own) : address(own)
    {
        const std::vector<int> ports = FreePorts(own, 3);
        sentencePort = ports[0];
        linkPort = ports[1];
        ftpPort = ports[2];
    }
    // The demo folder on its own address, with its sentence server on, input IP 1 at `input`, the partner
    // station at `partner`, route replication on and the shared login.
    void Prepare(const char* inputAddress, int inputPort, int positionSentence, const Station& partner,
                 const char* third, const Login& login)
    {
        qputenv("CORVI3_HOME", home.path().toLocal8Bit());
        std::string error;
        ASSERT_TRUE(demohome::Prepare(home.path(), QStringLiteral(CORVI_DEMO_CHARTS_DIR), &error)) << error;
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteString("Setup", "furuno_net_own_ip", address);
        ini.WriteInteger("Setup", "sentence_server_port", sentencePort);
        ini.WriteInteger("Setup", "station_link_port", linkPort);
        ini.WriteInteger("Setup", "partner_link_port", partner.linkPort);
        ini.WriteBool("NmeaPort", "conning_ip", true);
        ini.WriteString("Setup", "sentence_server_clients", kBridgeAppAddress);
        ini.WriteBool("NmeaPort", "port_active_13", true);
        ini.WriteString("NmeaPort", "tcp_adr_1", inputAddress);
        ini.WriteInteger("NmeaPort", "tcp_port_1", inputPort);
        ini.WriteString("NmeaPort", "tcp_adr_5", third);
        ini.WriteString("NmeaPort", "tcp_adr_6", partner.address);
        // Position, course and heading sensors on input IP 1.
        for (const auto& [slot, sentence] : {std::pair{1, positionSentence}, {3, positionSentence}, {5, kIdHdt}}) {
            ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(slot), kSourceLan1 + 1);
            ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(slot), sentence);
        }
        IniFile link(home.file(QStringLiteral("StationLink.ini")));
        link.WriteInteger("FtpServer", "port", ftpPort);
        link.WriteInteger("FtpClient", "port", partner.ftpPort);
        link.WriteString("Login", "user", login.user.toStdString());
        link.WriteString("Login", "password", login.password.toStdString());
        QFile::setPermissions(link.FileName(), QFile::ReadOwner | QFile::WriteOwner);
        QFile marker(home.file(QStringLiteral("SetRtReplicateActive.txt")));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    // Started with the test's own headless screen, a bridge display's size: on a smaller one the program
    // waits for its resolution warning to be answered.
    void Start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVI3_HOME"), home.path());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral(CORVI3_EXE), {});
    }
    // Whether the program answers on its station link (it is up and its links are open).
    bool Answers()
    {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress(QString::fromLatin1(address)), static_cast<quint16>(linkPort));
        return probe.waitForConnected(200);
    }
    int RouteType() const { return StoredRouteType(home.path(), kRouteId); }
    ~Station()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
};

// The third station's transfer archive: one route of two waypoints off the demo coast, waiting for the
// partner, made by the user data export in a folder of its own.
void MakeThirdStationArchive(const QString& folder, const QString& archive)
{
    const std::string savedFolder = SystemValues.ProgramFolder;
    const std::string savedFile = UserData.UserFilePath;
    const TSetupParameters savedSettings = SetupParameters;
    SystemValues.ProgramFolder = folder.toStdString();
    SetUserDatabaseFileNames(SystemValues.ProgramFolder);
    OpenUserDatabase();
    UserObjectRecord route{};
    route.kind = kObjRoute;
    route.id = kRouteId;
    route.firstLat = route.lastLat = 35'340'000;
    route.firstLon = route.lastLon = 6'396'000;
    route.time = 1'700'000'000u;
    route.type = kReplicatedRouteType; // waiting to be passed on to the partner
    route.count = 2;
    std::strcpy(route.name, "from the third");
    const bool added = UserIsam.AddRecord(kObjectFile, &route) == kIsamOk;
    bool points = true;
    for (std::uint16_t n = 1; n <= 2; ++n) {
        ObjectPointRecord p{};
        p.objectId = kRouteId;
        p.number = n;
        p.lat = route.firstLat + n * 3000;
        p.lon = route.firstLon - n * 3000;
        p.time = route.time;
        points = SaveUserPointRecord(p) && points;
    }
    SetupParameters.copy_after = 0.0;
    UserDataFlags flags;
    flags.exportData = flags.routes = true;
    UserData.UserFilePath = archive.toStdString();
    const bool exported = ExportUserDataArchive(flags);
    CloseUserDatabase();
    SystemValues.ProgramFolder = savedFolder;
    UserData.UserFilePath = savedFile;
    SetupParameters = savedSettings;
    ASSERT_TRUE(added && points && exported);
}

// curl uploads `file` as `name` from address `from` to a station's FTP server; its exit code.
int Upload(const char* from, const Station& to, const QString& user, const QString& password, const QString& file,
           const QString& name)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-sS"), QStringLiteral("--max-time"), QStringLiteral("30"),
                QStringLiteral("--interface"), QString::fromLatin1(from), QStringLiteral("-u"),
                user + QLatin1Char(':') + password, QStringLiteral("-T"), file,
                QStringLiteral("ftp://%1:%2/%3").arg(QString::fromLatin1(to.address)).arg(to.ftpPort).arg(name)});
    if (!curl.waitForStarted(10000) || !curl.waitForFinished(60000))
        return -1;
    return curl.exitCode();
}

// Reads lines from the socket until one starts with `prefix` and satisfies `good`.
bool ReadLineUntil(QTcpSocket& socket, const QByteArray& prefix, const std::function<bool(const QByteArray&)>& good,
                   const std::function<void()>& meanwhile)
{
    return testsupport::WaitUntil([&] {
        meanwhile();
        socket.waitForReadyRead(100);
        while (socket.canReadLine()) {
            const QByteArray line = socket.readLine();
            if (line.startsWith(prefix) && good(line))
                return true;
        }
        return false;
    });
}

TEST(StationPairTest, MainAndPeerStationShareSentencesAndPassRoutesOn)
{
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
        GTEST_SKIP() << "curl is not installed";
    const Login login;
    testsupport::TempProgramFolder third;
    const QString archive = third.file(QStringLiteral("outgoing.zip"));
    ASSERT_NO_FATAL_FAILURE(MakeThirdStationArchive(third.path(), archive));

    // A UDP port: the stations' TCP ports do not take it.
    const int shipPort = FreePorts(kMainAddress, 1).front();
    Station first(kMainAddress), peer(kPeerAddress);
    ASSERT_NO_FATAL_FAILURE(first.Prepare("0.0.0.0", shipPort, kIdGga, peer, kThirdAddress, login));
    ASSERT_NO_FATAL_FAILURE(peer.Prepare(kMainAddress, first.sentencePort, kIdRmc, first, "", login));
    first.Start();
    // The peer's input connects at its first upkeep pass: the main station must be serving by then.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return first.Answers(); }));
    peer.Start();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return peer.Answers(); }));

    // Who may send: a station's server takes uploads only from its partner and its third station, and only
    // with the shared login.
    EXPECT_NE(Upload(kStrangerAddress, peer, login.user, login.password, archive, QStringLiteral("TransferData.zip")), 0);
    EXPECT_NE(Upload(kThirdAddress, peer, login.user, login.password, archive, QStringLiteral("TransferData.zip")), 0);
    EXPECT_NE(Upload(kThirdAddress, first, login.user, login.password + QLatin1Char('x'), archive,
                     QStringLiteral("TransferData.zip")),
              0);
    EXPECT_FALSE(QFile::exists(peer.home.file(QStringLiteral("Data/TransferData.zip"))));
    EXPECT_FALSE(QFile::exists(first.home.file(QStringLiteral("Data/TransferData.zip"))));
    EXPECT_EQ(first.RouteType(), -1);

    // The third station's route reaches the main station, which keeps it waiting for the partner.
    ASSERT_EQ(Upload(kThirdAddress, first, login.user, login.password, archive, QStringLiteral("TransferData.zip")), 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return first.RouteType() >= kReplicatedRouteType; }));

    // Meanwhile the peer's own RMC carries the position the main station took from the ship's sensors.
    QTcpSocket bridgeApp;
    ASSERT_TRUE(bridgeApp.bind(QHostAddress(QString::fromLatin1(kBridgeAppAddress)), 0));
    bridgeApp.connectToHost(QHostAddress(QString::fromLatin1(kPeerAddress)), static_cast<quint16>(peer.sentencePort));
    ASSERT_TRUE(bridgeApp.waitForConnected(10000));
    const shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 12.0, 318.0};
    QUdpSocket sensors;
    const auto feed = [&] {
        const std::string text = shipsim::Sentences(ship, std::time(nullptr));
        sensors.writeDatagram(text.data(), static_cast<qint64>(text.size()), QHostAddress(QString::fromLatin1(kMainAddress)),
                              static_cast<quint16>(shipPort));
    };
    EXPECT_TRUE(ReadLineUntil(
        bridgeApp, "$EIRMC",
        [](const QByteArray& line) { return line.contains(",5854.0") && line.contains(",N,01039.7"); }, feed));

    // The main station passes the route on: the peer takes it over and acknowledges it, and the main station
    // marks it as taken over.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return peer.RouteType() == kReceivedRouteType; })) << peer.RouteType();
    EXPECT_TRUE(QFile::exists(peer.home.file(QStringLiteral("Data/TransferData.zip"))));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return first.RouteType() == kReceivedRouteType; })) << first.RouteType();

    // A flood of bytes on a station link asks for nothing and harms nothing: the station answers a screen
    // dump afterwards.
    // Both from the peer station: the station link serves the bridge's stations only.
    QTcpSocket flood;
    ASSERT_TRUE(flood.bind(QHostAddress(QString::fromLatin1(kPeerAddress)), 0));
    flood.connectToHost(QHostAddress(QString::fromLatin1(kMainAddress)), static_cast<quint16>(first.linkPort));
    ASSERT_TRUE(flood.waitForConnected(10000));
    flood.write(QByteArray(1 << 20, '$'));
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        flood.waitForBytesWritten(50);
        return flood.bytesToWrite() == 0 || flood.state() == QAbstractSocket::UnconnectedState;
    }));
    QTcpSocket dump;
    ASSERT_TRUE(dump.bind(QHostAddress(QString::fromLatin1(kPeerAddress)), 0));
    dump.connectToHost(QHostAddress(QString::fromLatin1(kMainAddress)), static_cast<quint16>(first.linkPort));
    ASSERT_TRUE(dump.waitForConnected(10000));
    dump.write("$PVRKQ,1\r\n");
    QByteArray answer;
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        dump.waitForReadyRead(100);
        answer += dump.readAll();
        return dump.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_TRUE(answer.startsWith("$SCDMP,"));
    EXPECT_EQ(first.process.state(), QProcess::Running);
    EXPECT_EQ(peer.process.state(), QProcess::Running);
}

} // namespace
