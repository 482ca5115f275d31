// The main window's network links on loopback: the sentence inputs over UDP and TCP into the sensor
// records, the TCP sentence server and its clients, the route broadcast, the station link's screen dump,
// route acknowledgements and chart pictures, and the partner link.
#include "chartengine/MapManager.h"
#include "devtools/shipsim/ShipSentences.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "routes/ArchiveDataFile.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/LanTextInput.h"
#include "sensors/MainOutput.h"
#include "sensors/NetworkSentenceInput.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceServer.h"
#include "sensors/SentenceSource.h"
#include "sensors/StationLink.h"
#include "state/ServiceMarkers.h"
#include "userdb/RouteReplication.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

const QHostAddress kLoopback(QHostAddress::LocalHost);

// A port nobody listens on at the moment of asking.
int FreePort()
{
    QTcpServer probe;
    probe.listen(kLoopback, 0);
    return probe.serverPort();
}

class NetworkLinksTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ClearLanTexts();
        PrepareDemoHome();
        Ini().WriteString("Setup", "furuno_net_own_ip", "127.0.0.1");
    }
    void TearDown() override
    {
        ServiceMarkers.RouteReplicationActive = false;
        StartupFixture::TearDown();
        ClearLanTexts();
    }
    static void ClearLanTexts()
    {
        for (LanTextInputRecord& in : LanTextInput)
            in = LanTextInputRecord{};
    }
    IniFile Ini() { return IniFile(home.file(QStringLiteral("Corvana.ini"))); }
    // Input IP n as a UDP listener (address "0.0.0.0") or a TCP client of the address.
    void ConfigureInput(int n, const char* address, int port)
    {
        IniFile ini = Ini();
        ini.WriteBool("NmeaPort", "port_active_" + std::to_string(12 + n), true);
        ini.WriteString("NmeaPort", "tcp_adr_" + std::to_string(n), address);
        ini.WriteInteger("NmeaPort", "tcp_port_" + std::to_string(n), port);
    }
    // The next run of the one-second tick makes the upkeep pass of a new minute.
    static void RunUpkeepPass()
    {
        Form1->stationLinks.SocketPassMinute = -1;
        Form1->iTimers1Timer3(nullptr);
    }
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    // Reads from the socket until the peer has closed it.
    static QByteArray ReadToEnd(QTcpSocket& socket, bool tick = false)
    {
        QByteArray data;
        const bool closed = testsupport::WaitUntil([&] {
            if (tick)
                Form1->iTimers1Timer1(nullptr);
            data += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
        data += socket.readAll();
        EXPECT_TRUE(closed) << "the other end keeps the connection";
        return data;
    }
    // Connects from `from` (any local address when null).
    static bool Connect(QTcpSocket& socket, int port, const QHostAddress& from = QHostAddress())
    {
        if (!from.isNull() && !socket.bind(from, 0))
            return false;
        socket.connectToHost(kLoopback, static_cast<quint16>(port));
        return testsupport::WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    static bool ReadUntil(QTcpSocket& socket, QByteArray& data, const QByteArray& wanted)
    {
        return testsupport::WaitUntil([&] {
            data += socket.readAll();
            return data.contains(wanted);
        });
    }
};

TEST_F(NetworkLinksTest, UdpInputFeedsTheSensorsItIsConfiguredFor)
{
    const int port = FreePort();
    ConfigureInput(1, "0.0.0.0", port);
    IniFile ini = Ini();
    for (const auto& [slot, sentence] : {std::pair{1, kIdGga}, {3, kIdVtg}, {5, kIdHdt}}) {
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(slot), kSourceLan1 + 1);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(slot), sentence);
    }
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());

    NetworkSentenceInput* input = Form1->stationLinks.WSocket1to4[0];
    ASSERT_TRUE(input->DatagramMode());
    ASSERT_FALSE(input->IsClosed());
    EXPECT_EQ(input->Socket()->localAddress(), kLoopback) << "bound to the station's own address";
    EXPECT_EQ(input->Socket()->localPort(), port);

    const shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 12.0, 318.0};
    QUdpSocket sender;
    // Two bytes of noise before the sentences: the text is taken from the first '$'.
    const std::string datagram = "\x01\x02" + shipsim::Sentences(ship, std::time(nullptr));
    ASSERT_GT(sender.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()), kLoopback,
                                   static_cast<quint16>(port)),
              0);
    ASSERT_TRUE(TickUntil([&] {
        return std::fabs(OwnShipState.latitude - ship.latDeg) < 1e-4 &&
               std::fabs(OwnShipState.heading - 318.0f) < 0.1f;
    }));
    EXPECT_NEAR(OwnShipState.sog, 12.0f, 0.05f);
}

TEST_F(NetworkLinksTest, TcpInputReadsLinesSendsKeepAliveAndReopensAfterAnOverlongLine)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(kLoopback, 0));
    ConfigureInput(2, "127.0.0.1", server.serverPort());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    EXPECT_FALSE(Form1->stationLinks.WSocket1to4[1]->DatagramMode());

    peer->write("xx$IIHDT,123.4,T*2A\r\nshort\r\n");
    ASSERT_TRUE(testsupport::WaitUntil([] { return !LanTextInput[1].text.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(LanTextInput[1].text, "$IIHDT,123.4,T*2A\r\n") << "a line under nine bytes is dropped";

    // Each upkeep pass sends the keep-alive on the connected input.
    RunUpkeepPass();
    QByteArray received;
    ASSERT_TRUE(ReadUntil(*peer, received, "<<>>"));
    EXPECT_EQ(received, "<<>>");

    // A line beyond the line limit closes the input; the next pass connects again.
    peer->write(QByteArray(70000, 'x'));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(Form1->stationLinks.WSocket1to4[1]->IsClosed());
    RunUpkeepPass();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return server.hasPendingConnections(); }));
}

TEST_F(NetworkLinksTest, SentenceServerTakesTwoClientsAndSendsThemTheHeading)
{
    const int port = FreePort();
    Ini().WriteBool("NmeaPort", "conning_ip", true);
    Ini().WriteInteger("Setup", "sentence_server_port", port);
    Ini().WriteString("Setup", "sentence_server_clients", "127.0.0.1");
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    EXPECT_FALSE(SentenceClientsPresent());

    QTcpSocket first, second, third;
    QByteArray a, b, c;
    ASSERT_TRUE(Connect(first, port));
    ASSERT_TRUE(ReadUntil(first, a, "Welcome to TcpSrv\r\n"));
    ASSERT_TRUE(Connect(second, port));
    ASSERT_TRUE(ReadUntil(second, b, "Welcome to TcpSrv\r\n"));
    EXPECT_TRUE(SentenceClientsPresent());
    ASSERT_TRUE(Connect(third, port));
    EXPECT_EQ(ReadToEnd(third), "Sorry, too many clients\r\n");

    // What a client sends is thrown away; it stays connected and gets the sentences.
    first.write("$GPHDT,1.0,T*00\r\n");
    a.clear();
    b.clear();
    SendHeadingToTcpClients(123.4f);
    ASSERT_TRUE(ReadUntil(first, a, "\r\n"));
    ASSERT_TRUE(ReadUntil(second, b, "\r\n"));
    EXPECT_TRUE(a.startsWith("$EIHDT,123.4,T*")) << a.constData();
    EXPECT_EQ(a, b);

    // The last client leaving clears the flag; one leaving while another stays does not.
    second.disconnectFromHost();
    ASSERT_TRUE(
        testsupport::WaitUntil([] { return Form1->stationLinks.WSocketServer1->ClientCount() == 1; }));
    EXPECT_TRUE(SentenceClientsPresent());
    first.disconnectFromHost();
    EXPECT_TRUE(testsupport::WaitUntil([] { return !SentenceClientsPresent(); }));
}

// A client that never reads is closed, whether its waiting bytes pass the bound or wait too long; the other
// client goes on getting the sentences.
TEST_F(NetworkLinksTest, SentenceServerClosesAClientThatDoesNotRead)
{
    const int port = FreePort();
    Ini().WriteBool("NmeaPort", "conning_ip", true);
    Ini().WriteInteger("Setup", "sentence_server_port", port);
    Ini().WriteString("Setup", "sentence_server_clients", "127.0.0.1");
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    SentenceServer& server = *Form1->stationLinks.WSocketServer1;
    const struct {
        const char* name;
        qint64 maxPending;
        int stallSeconds;
    } cases[] = {
        {"too much waiting", kSentenceBacklogBytes, 3600},
        {"waiting too long", qint64(1) << 30, 3},
    };
    const std::string text(8 * 1024, 'x');
    std::int64_t now = 0; // the server's clock, a second on per round
    server.clock = [&] { return now; };
    for (const auto& c : cases) {
        server.MaxPendingBytes = c.maxPending;
        server.StallSeconds = c.stallSeconds;
        QTcpSocket reader, sleeper;
        sleeper.setReadBufferSize(1); // takes one byte in and then nothing more
        sleeper.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        ASSERT_TRUE(Connect(sleeper, port)) << c.name;
        ASSERT_TRUE(Connect(reader, port)) << c.name;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return server.ClientCount() == 2; })) << c.name;
        // Sentences keep coming until the sleeping client is gone; the reader takes everything.
        qint64 sent = 0;
        const bool dropped = testsupport::WaitUntil([&] {
            if (sent < (qint64(64) << 20)) {
                server.SendToClients(text);
                sent += static_cast<qint64>(text.size());
            }
            now += 1000;
            reader.readAll();
            return server.ClientCount() == 1;
        });
        EXPECT_TRUE(dropped) << c.name << ": the client that does not read stays after " << sent << " bytes";
        // The close reaches the sleeper behind the bytes already sent to it: it sees it once it reads them.
        sleeper.setReadBufferSize(0);
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            sleeper.readAll();
            return sleeper.state() == QAbstractSocket::UnconnectedState;
        })) << c.name;
        EXPECT_EQ(reader.state(), QAbstractSocket::ConnectedState) << c.name;
        reader.disconnectFromHost();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return server.ClientCount() == 0; })) << c.name;
    }
}

// A client that never reads is found by the bytes unread on its side too, long before the kernel buffers on
// both sides are full: a slow trickle of sentences, as the output sends, and a client with large buffers.
TEST_F(NetworkLinksTest, SentenceServerClosesAClientThatNeverReadsAtATrickle)
{
    const int port = FreePort();
    Ini().WriteBool("NmeaPort", "conning_ip", true);
    Ini().WriteInteger("Setup", "sentence_server_port", port);
    Ini().WriteString("Setup", "sentence_server_clients", "127.0.0.1");
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    SentenceServer& server = *Form1->stationLinks.WSocketServer1;
    std::int64_t now = 0;
    server.clock = [&] { return now; };
    QTcpSocket reader, sleeper;
    sleeper.setReadBufferSize(1); // takes one byte in and then nothing more; its kernel buffer is large
    ASSERT_TRUE(Connect(sleeper, port));
    ASSERT_TRUE(Connect(reader, port));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.ClientCount() == 2; }));
    // 400 bytes a second, the seconds driven: the sleeper goes within minutes of its clock, the reader stays.
    const std::string text(400, 'y');
    qint64 sent = 0;
    const bool dropped = testsupport::WaitUntil([&] {
        if (sent < (qint64(4) << 20)) {
            server.SendToClients(text);
            sent += static_cast<qint64>(text.size());
            now += 1000;
        }
        reader.readAll();
        return server.ClientCount() == 1;
    });
    EXPECT_TRUE(dropped) << "the client that does not read stays after " << sent << " bytes";
    EXPECT_LT(sent, qint64(1) << 20) << "found only once every buffer was full";
    EXPECT_EQ(reader.state(), QAbstractSocket::ConnectedState);
}

// Only the configured stations and bridge applications are served, on the station's own address.
TEST_F(NetworkLinksTest, SentenceServerServesOnlyTheConfiguredPeersOnTheOwnAddress)
{
    const int port = FreePort();
    Ini().WriteBool("NmeaPort", "conning_ip", true);
    Ini().WriteInteger("Setup", "sentence_server_port", port);
    Ini().WriteString("Setup", "sentence_server_clients", "127.0.0.21 127.0.0.22");
    Ini().WriteString("NmeaPort", "tcp_adr_6", "127.0.0.23");
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    SentenceServer& server = *Form1->stationLinks.WSocketServer1;
    ASSERT_TRUE(server.IsListening());
    EXPECT_EQ(server.ListeningAddress(), kLoopback);
    for (const char* from : {"127.0.0.21", "127.0.0.23"}) {
        QTcpSocket client;
        QByteArray said;
        ASSERT_TRUE(Connect(client, port, QHostAddress(QString::fromLatin1(from)))) << from;
        EXPECT_TRUE(ReadUntil(client, said, "Welcome to TcpSrv\r\n")) << from;
    }
    QTcpSocket stranger;
    ASSERT_TRUE(Connect(stranger, port, QHostAddress(QStringLiteral("127.0.0.24"))));
    EXPECT_EQ(ReadToEnd(stranger), QByteArray()) << "turned away without a word";

    // Without an own address it listens on the address found, never on every interface.
    Ini().WriteString("Setup", "furuno_net_own_ip", "0.0.0.0");
    delete Form1;
    Form1 = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    SentenceServer& again = *Form1->stationLinks.WSocketServer1;
    if (again.IsListening()) {
        EXPECT_NE(again.ListeningAddress(), QHostAddress(QHostAddress::AnyIPv4));
        EXPECT_NE(again.ListeningAddress(), QHostAddress(QHostAddress::Any));
    }
}

TEST_F(NetworkLinksTest, SentenceServerStaysClosedWhileNotActivated)
{
    const int port = FreePort();
    Ini().WriteInteger("Setup", "sentence_server_port", port);
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    RunUpkeepPass();
    EXPECT_FALSE(Form1->stationLinks.WSocketServer1->IsListening());
    QTcpSocket client;
    client.connectToHost(kLoopback, static_cast<quint16>(port));
    EXPECT_FALSE(client.waitForConnected(1000));
    EXPECT_FALSE(SentenceClientsPresent());
}

// The partner station, on a loopback address of its own.
const QHostAddress kPartner(QStringLiteral("127.0.0.10"));

class StationLinkTest : public NetworkLinksTest {
protected:
    void SetUp() override
    {
        NetworkLinksTest::SetUp();
        port = FreePort();
        Ini().WriteInteger("Setup", "station_link_port", port);
        Ini().WriteString("NmeaPort", "tcp_adr_6", kPartner.toString().toStdString());
    }
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(Form1->stationLinks.ServerSocket3->IsListening());
    }
    // Sends the block on a new connection and returns all that comes back until the station closes it.
    QByteArray Ask(const QByteArray& block, bool tick = false, const QHostAddress& from = kPartner)
    {
        QTcpSocket client;
        EXPECT_TRUE(Connect(client, port, from));
        client.write(block);
        return ReadToEnd(client, tick);
    }
    std::int32_t AddRoute(std::uint16_t type)
    {
        UserObjectRecord r{};
        r.kind = kObjRoute;
        r.id = DbObj.NewObjectId(kObjRoute);
        r.type = type;
        r.count = 2;
        r.length = 10;
        r.time = 1400000000u + static_cast<std::uint32_t>(r.id);
        r.firstLat = r.lastLat = r.id; // every route a place of its own
        r.firstLon = r.lastLon = r.id;
        std::snprintf(r.name, sizeof r.name, "Route %d", r.id);
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        return r.id;
    }
    static std::uint16_t RouteType(std::int32_t id)
    {
        UserObjectRecord r{};
        return DbObj.ReadObject(kObjRoute, id, &r) ? r.type : 0;
    }
    int port = 0;
};

TEST_F(StationLinkTest, ScreenDumpIsCountedJpegAfterWhichTheConnectionEnds)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    QTcpSocket client;
    ASSERT_TRUE(Connect(client, port, kPartner));
    // A block that is no $PVRK block gets nothing; the same connection then asks for the screen.
    client.write("HELLO,1\r\n");
    ASSERT_TRUE(client.waitForBytesWritten(1000));
    QCoreApplication::processEvents();
    client.write("$PVRKQ,1\r\n");
    const QByteArray answer = ReadToEnd(client);
    const int end = answer.indexOf("\r\n");
    ASSERT_GT(end, 0);
    ASSERT_TRUE(answer.startsWith("$SCDMP,"));
    const int count = answer.mid(7, end - 7).toInt();
    const QByteArray jpeg = answer.mid(end + 2);
    EXPECT_EQ(jpeg.size(), count);
    EXPECT_FALSE(QImage::fromData(jpeg, "JPG").isNull());
}

// Only the configured stations are served: a host that is none of them is cut off before it is heard.
TEST_F(StationLinkTest, OnlyTheConfiguredStationsAreServed)
{
    Ini().WriteString("NmeaPort", "tcp_adr_5", "127.0.0.11");
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Form1->stationLinks.ServerSocket3->ListenAddress(), kLoopback)
        << "the station's own address only";
    for (const char* from : {"127.0.0.10", "127.0.0.11"})
        EXPECT_TRUE(Ask("$PVRKQ,1\r\n", false, QHostAddress(QString::fromLatin1(from))).startsWith("$SCDMP,"))
            << from;
    // A stranger's connection may end before it is seen as open: the request goes out as soon as it is.
    QTcpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    stranger.connectToHost(kLoopback, static_cast<quint16>(port));
    stranger.write("$PVRKQ,1\r\n");
    EXPECT_EQ(ReadToEnd(stranger), QByteArray()) << "a stranger gets no picture";
}

TEST_F(StationLinkTest, WithoutAnOwnAddressTheLinkNeverListensOnEveryInterface)
{
    Ini().WriteString("Setup", "furuno_net_own_ip", "0.0.0.0");
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    const StationLinkServer& link = *Form1->stationLinks.ServerSocket3;
    if (link.IsListening()) {
        EXPECT_NE(link.ListenAddress(), QHostAddress(QHostAddress::AnyIPv4));
        EXPECT_NE(link.ListenAddress(), QHostAddress(QHostAddress::Any));
    }
}

TEST_F(StationLinkTest, AConnectionThatStaysSilentIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Form1->stationLinks.ServerSocket3->IdleSeconds = 1;
    QTcpSocket silent;
    ASSERT_TRUE(Connect(silent, port, kPartner));
    EXPECT_TRUE(ReadToEnd(silent).isEmpty());
    EXPECT_TRUE(testsupport::WaitUntil([] { return Form1->stationLinks.ServerSocket3->ClientCount() == 0; }));
}

TEST_F(StationLinkTest, AcknowledgementsMarkRoutesTakenOverOnlyWhileReplicating)
{
    QFile marker(home.file(QStringLiteral("SetRtReplicateActive.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // Without the ship's MMSI nothing is saved in the user database.
    ASSERT_NO_FATAL_FAILURE(RecordShipMmsi());
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(ServiceMarkers.RouteReplicationActive);
    const std::int32_t a = AddRoute(kReplicatedRouteType), b = AddRoute(kReplicatedRouteType);
    const std::int32_t other = AddRoute(2);

    QTcpSocket partner;
    ASSERT_TRUE(Connect(partner, port, kPartner));
    partner.write(
        QStringLiteral("$PVRKZ,8,%1\r\n$PVRKZ,8,%2\r\n$PVRKZ,8,%3\r\n").arg(a).arg(b).arg(other).toLatin1());
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return RouteType(a) == kReceivedRouteType && RouteType(b) == kReceivedRouteType; }, 20000));
    EXPECT_EQ(RouteType(other), 2) << "a route not waiting for the partner is left as it is";

    // Without replication an acknowledgement changes nothing; a screen dump asked after it shows the
    // station has read the block.
    ServiceMarkers.RouteReplicationActive = false;
    const std::int32_t waiting = AddRoute(kReplicatedRouteType);
    partner.write(QStringLiteral("$PVRKZ,8,%1\r\n").arg(waiting).toLatin1());
    ASSERT_TRUE(partner.waitForBytesWritten(1000));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return partner.bytesToWrite() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Ask("$PVRKQ,1\r\n").isEmpty());
    EXPECT_EQ(RouteType(waiting), kReplicatedRouteType);
}

TEST_F(StationLinkTest, ChartPictureFollowsTheRequestedViewAndIsSentWhenDrawn)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    QTcpSocket requester;
    ASSERT_TRUE(Connect(requester, port, kPartner));
    requester.write("$PVRKZ,1,1,2,0,800,600,50000,90\r\n");
    ASSERT_TRUE(testsupport::WaitUntil([] { return Form1->IpRqPanel->isVisible(); }));
    EXPECT_EQ(Form1->stationLinks.RemoteScreenCountdown, 10);
    EXPECT_EQ(Form1->ServPanel->size(), QSize(800, 600));
    EXPECT_EQ(Form1->stationLinks.RemoteColourScheme, 2);
    // The night picture is owed while the display is in day colours: the main chart waits for it.
    EXPECT_TRUE(ChartRedraw.RemoteSchemePictureOwed);
    double scale = 0.0, rotation = 0.0;
    GeoPoint centre;
    g_serv->GetState(&scale, &centre.lon, &centre.lat, &rotation, nullptr);
    EXPECT_NEAR(scale, 50000.0, 1.0);
    EXPECT_NEAR(rotation, 90.0, 1e-6);

    // The main cycle sends the picture once the server view has drawn: no header, the JPEG alone.
    const QImage picture = QImage::fromData(ReadToEnd(requester, true), "JPG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(800, 600));
    EXPECT_FALSE(Form1->IpRqPanel->isVisible());
    EXPECT_EQ(Form1->stationLinks.RemoteScreenCountdown, 0);
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Screens/server.jpg"))));
    EXPECT_FALSE(ChartRedraw.RemoteSchemePictureOwed);
    EXPECT_EQ(g_MapManager->ColorScheme(), 0) << "the day scheme is back";

    // A centre request with mode 2 centres the server view on the position it gives.
    EXPECT_FALSE(QImage::fromData(Ask("$PVRKQ,2,2,5930.500,N,01045.250,W\r\n", true), "JPG").isNull());
    g_serv->GetState(&scale, &centre.lon, &centre.lat, &rotation, nullptr);
    EXPECT_NEAR(nrm2deg(centre.lat), 59.0 + 30.5 / 60.0, 1e-3);
    EXPECT_NEAR(nrm2deg(centre.lon), -(10.0 + 45.25 / 60.0), 1e-3);
}

TEST_F(StationLinkTest, PartnerLinkCarriesAcknowledgementsAndClosesAMinuteAfterItsLastChange)
{
    QTcpServer partner;
    ASSERT_TRUE(partner.listen(kLoopback, 0));
    Ini().WriteString("NmeaPort", "tcp_adr_6", "127.0.0.1");
    Ini().WriteInteger("Setup", "partner_link_port", partner.serverPort());
    ASSERT_NO_FATAL_FAILURE(Start());

    EXPECT_FALSE(Form1->stationLinks.SendRouteAcknowledgement(42))
        << "nothing is sent while the link is closed";
    Form1->stationLinks.OpenPartnerLink(*Form1);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return partner.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> peer(partner.nextPendingConnection());
    ASSERT_TRUE(testsupport::WaitUntil([] { return Form1->stationLinks.WSocket6->IsConnected(); }));
    ASSERT_TRUE(Form1->stationLinks.SendRouteAcknowledgement(42));
    QByteArray received;
    ASSERT_TRUE(ReadUntil(*peer, received, "\r\n"));
    EXPECT_EQ(received, "$PVRKZ,8,42\r\n");

    EXPECT_EQ(Form1->stationLinks.WSocket6->CloseCountdown(), 60);
    for (int second = 0; second < 59; ++second)
        Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(Form1->stationLinks.WSocket6->IsConnected());
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(Form1->stationLinks.WSocket6->IsClosed());
}

} // namespace
