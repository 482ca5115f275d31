// Targets over the main window's network sentence inputs on loopback: the own ship by UDP datagrams, the AIS
// unit and the radar's tracked targets (TTM, and TTD with TLB) over a TCP input, each input named by the
// sensor slot that takes it; what arrives fills the target table as the serial ports' sentences do, and the
// own voyage data go back to the AIS unit over its connection.
#include "scenarios/fixture/StartupFixture.h"
#include "scenarios/fixture/VesselEastScene.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "chartengine/MapView.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/AisSentences.h"
#include "devtools/shipsim/RadarSentences.h"
#include "devtools/shipsim/ShipSentences.h"
#include "platform/vcl/IniFile.h"
#include "sensors/LanTextInput.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/NetworkSentenceInput.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceSource.h"
#include "targets/ArpaDlg.h"
#include "targets/TargetConnector.h"
#include "targets/TargetDisplay.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <cmath>
#include <ctime>
#include <functional>
#include <memory>

namespace {

constexpr std::uint32_t kMmsi = 257000004;
const QHostAddress kLoopbackNetworkTargetsTest(QHostAddress::LocalHost);

int FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(kLoopbackNetworkTargetsTest, 0);
    return probe.localPort();
}

class NetworkTargetsTest : public StartupFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetOwnShip();
        DispatcherHandlers.AisTransponderSource =
            -1; // the AIS unit's port is the first that reports the own ship
        for (LanTextInputRecord& in : LanTextInput)
            in = LanTextInputRecord{};
        PrepareDemoHome();
        ASSERT_TRUE(radarServer.listen(kLoopbackNetworkTargetsTest, 0));
        udpPort = FreeUdpPort();
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteString("Setup", "furuno_net_own_ip", "127.0.0.1");
        // Input 1 listens for datagrams, input 2 is a client of the radar's TCP server.
        Input(ini, 1, "0.0.0.0", udpPort);
        Input(ini, 2, "127.0.0.1", radarServer.serverPort());
        const int udp = kSourceLan1 + 1, tcp = kSourceLan1 + 2;
        for (const auto& [slot, source, id] :
             {std::tuple{kSlotPosition1, udp, int(kIdGga)}, {kSlotCogSog1, udp, int(kIdVtg)},
              {kSlotHeading1, udp, int(kIdHdt)}, {kSlotAis, tcp, 0}, {kSlotRadarTargets1, tcp, GetParam()}}) {
            ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(slot + 1), source);
            ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(slot + 1), id);
        }
    }
    void TearDown() override
    {
        delete ArpaDlg;
        TargetTable.ShownTarget = -1;
        radar.reset();
        ResetTargetTable();
        TargetTable.TargetConnector.Clear();
        StartupFixture::TearDown();
        for (LanTextInputRecord& in : LanTextInput)
            in = LanTextInputRecord{};
    }
    static void Input(IniFile& ini, int n, const char* address, int port)
    {
        ini.WriteBool("NmeaPort", "port_active_" + std::to_string(12 + n), true);
        ini.WriteString("NmeaPort", "tcp_adr_" + std::to_string(n), address);
        ini.WriteInteger("NmeaPort", "tcp_port_" + std::to_string(n), port);
    }
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    bool SendDatagram(const std::string& text)
    {
        return udp.writeDatagram(text.data(), static_cast<qint64>(text.size()), kLoopbackNetworkTargetsTest,
                                 static_cast<quint16>(udpPort)) > 0;
    }
    void SendToRadarClient(const std::string& text)
    {
        radar->write(text.data(), static_cast<qint64>(text.size()));
        radar->flush();
    }

    QTcpServer radarServer;
    std::unique_ptr<QTcpSocket> radar; // the main window's connection to the radar
    QUdpSocket udp;
    int udpPort = 0;
};

TEST_P(NetworkTargetsTest, RadarAndAisTargetsArriveOverTheNetworkInputs)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return radarServer.hasPendingConnections(); }));
    radar.reset(radarServer.nextPendingConnection());
    ASSERT_TRUE(Form1->stationLinks.WSocket1to4[0]->DatagramMode());
    ASSERT_FALSE(Form1->stationLinks.WSocket1to4[1]->DatagramMode());
    SetupParameters.ais_btn_down = true;
    SetupParameters.arpa1_btn_down = true;
    const bool ttd = GetParam() == kIdTtdTlb;
    EXPECT_EQ(TargetTable.TargetConnector.associationEnabled, ttd);

    const shipsim::ShipState own{demohome::kShipLon, demohome::kShipLat, 0.0, 0.0, 0.0};
    ASSERT_TRUE(SendDatagram(shipsim::Sentences(own, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([] { return TargetTable.TargetClock.ownPositionValid && g_map->HasOwnShip(); }));

    // The vessel 1.5 NM east, by AIS and by the radar.
    const VesselEastScene scene = VesselEastOf(own);
    SendToRadarClient(shipsim::PositionReport(kMmsi, scene.vessel));
    SendToRadarClient(ttd ? shipsim::TrackedTargetData(scene.radar) : shipsim::TrackedTargetMessage(scene.radar));
    ASSERT_TRUE(TickUntil([] { return FindAisVesselSlot(kMmsi) >= 0 && IndexedSlotOfId(1005) >= 0; }))
        << "AIS " << FindAisVesselSlot(kMmsi) << ", radar " << IndexedSlotOfId(1005);
    const int ais = FindAisVesselSlot(kMmsi);
    const int tracked = IndexedSlotOfId(1005);
    EXPECT_EQ(TargetTable[tracked].kind, kKindRadar);
    EXPECT_NEAR(TargetTable[tracked].distance, TargetTable[ais].distance, 0.02);
    EXPECT_NEAR(TargetTable[tracked].bearing, 90.0f, 0.5f);
    EXPECT_NEAR(TargetTable[tracked].course, 180.0f, 0.05f);
    // Shown once a main cycle has placed it on the screen.
    EXPECT_TRUE(TickUntil([tracked] { return IsTargetShown(tracked, true); }));

    if (!ttd) {
        // The own voyage data set in the target window go back to the AIS unit over its connection.
        new TArpaDlg();
        SendToRadarClient(shipsim::OwnPositionReport(257123450, own));
        ASSERT_TRUE(TickUntil([] { return DispatcherHandlers.AisTransponderSource == kSourceLan1 + 1; }));
        SendToRadarClient(shipsim::SafetyBroadcastReport(211999999, "TEST"));
        ASSERT_TRUE(TickUntil([] { return ArpaDlg->isVisible() && TargetTable.ShownTarget == kOwnAisSlot; }));
        QTest::mouseClick(ArpaDlg->btnOwn, Qt::LeftButton);
        ArpaDlg->cmbDestination->lineEdit()->selectAll();
        QTest::keyClicks(ArpaDlg->cmbDestination->lineEdit(), QStringLiteral("BERGEN"));
        QTest::mouseClick(ArpaDlg->btnSet, Qt::LeftButton);
        QByteArray received;
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            received += radar->readAll();
            return received.contains("\r\n") && received.contains("$AIVSD");
        })) << received.toStdString();
        const qsizetype at = received.indexOf("$AIVSD");
        EXPECT_TRUE(received.mid(at).contains(",BERGEN,")) << received.toStdString();
        return;
    }
    // The radar's label ties its target to the vessel over the same connection.
    SendToRadarClient(shipsim::TargetLabel(5, std::to_string(kMmsi)));
    ASSERT_TRUE(TickUntil([&] { return TargetTable[tracked].assocFlags != 0; }));
    EXPECT_EQ(TargetTable[ais].assocFlags, kAssocRadar1Heading | kAssocAis);
    EXPECT_FALSE(IsTargetShown(ais, true));
}

INSTANTIATE_TEST_SUITE_P(TargetSentences, NetworkTargetsTest, ::testing::Values(int(kIdTtm), int(kIdTtdTlb)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == kIdTtm ? std::string("Ttm") : std::string("TtdTlb");
                         });

} // namespace
