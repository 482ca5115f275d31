// Two display programs on one machine, each with its own program folder and loopback ports from its
// settings: the first takes the ship's sentences on a UDP input and serves them on its sentence server, the
// second reads that server on a TCP input and serves what it made of them on its own; a flood on a station
// link harms nothing.
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/ShipSentences.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/vcl/IniFile.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceSource.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

namespace {

const QHostAddress kLoopback(QHostAddress::LocalHost);

int FreePort()
{
    QTcpServer probe;
    probe.listen(kLoopback, 0);
    return probe.serverPort();
}

struct Station {
    testsupport::TempProgramFolder home;
    QProcess process;
    int sentencePort = FreePort();
    int linkPort = FreePort();

    IniFile Ini() { return IniFile(QDir(home.path()).filePath(QStringLiteral("Corvana.ini"))); }
    // The demo folder, listening on loopback, with its sentence server on and input IP 1 at the address.
    void Prepare(const char* inputAddress, int inputPort, int positionSentence)
    {
        std::string error;
        ASSERT_TRUE(demohome::Prepare(home.path(), QStringLiteral(CORVI_DEMO_CHARTS_DIR), &error)) << error;
        IniFile ini = Ini();
        ini.WriteString("Setup", "furuno_net_own_ip", "127.0.0.1");
        ini.WriteInteger("Setup", "sentence_server_port", sentencePort);
        ini.WriteInteger("Setup", "station_link_port", linkPort);
        ini.WriteBool("NmeaPort", "conning_ip", true);
        ini.WriteBool("NmeaPort", "port_active_13", true);
        ini.WriteString("NmeaPort", "tcp_adr_1", inputAddress);
        ini.WriteInteger("NmeaPort", "tcp_port_1", inputPort);
        // Position, course and heading sensors on input IP 1.
        for (const auto& [slot, sentence] : {std::pair{1, positionSentence}, {3, positionSentence}, {5, kIdHdt}}) {
            ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(slot), kSourceLan1 + 1);
            ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(slot), sentence);
        }
    }
    void Start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVI3_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(CORVI3_EXE), {});
    }
    // Whether the program answers on its station link (it is up and its links are open).
    bool Answers()
    {
        QTcpSocket probe;
        probe.connectToHost(kLoopback, static_cast<quint16>(linkPort));
        return probe.waitForConnected(200);
    }
    ~Station()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
};

// Reads lines from the socket until one starts with `prefix` and satisfies `good`.
bool ReadLineUntil(QTcpSocket& socket, const QByteArray& prefix, const std::function<bool(const QByteArray&)>& good,
                   const std::function<void()>& meanwhile)
{
    return testsupport::WaitUntil(
        [&] {
            meanwhile();
            socket.waitForReadyRead(100);
            while (socket.canReadLine()) {
                const QByteArray line = socket.readLine();
                if (line.startsWith(prefix) && good(line))
                    return true;
            }
            return false;
        },
        120000);
}

TEST(StationPairTest, SentencesPassFromTheFirstStationToTheSecond)
{
    const int shipPort = FreePort();
    Station first, second;
    ASSERT_NO_FATAL_FAILURE(first.Prepare("0.0.0.0", shipPort, kIdGga));
    ASSERT_NO_FATAL_FAILURE(second.Prepare("127.0.0.1", first.sentencePort, kIdRmc));
    first.Start();
    // The second station's input connects at its first upkeep pass: the first must be serving by then.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return first.Answers(); }, 120000));
    second.Start();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return second.Answers(); }, 120000));

    QTcpSocket bridgeApp;
    bridgeApp.connectToHost(kLoopback, static_cast<quint16>(second.sentencePort));
    ASSERT_TRUE(bridgeApp.waitForConnected(5000));

    const shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 12.0, 318.0};
    QUdpSocket sensors;
    const auto feed = [&] {
        const std::string text = shipsim::Sentences(ship, std::time(nullptr));
        sensors.writeDatagram(text.data(), static_cast<qint64>(text.size()), kLoopback,
                              static_cast<quint16>(shipPort));
    };
    // The second station's own RMC carries the position the first one took from the ship's sensors.
    EXPECT_TRUE(ReadLineUntil(
        bridgeApp, "$EIRMC",
        [](const QByteArray& line) { return line.contains(",5854.0") && line.contains(",N,01039.7"); }, feed));

    // A flood of bytes on a station link asks for nothing and harms nothing: the station answers a screen
    // dump afterwards.
    QTcpSocket flood;
    flood.connectToHost(kLoopback, static_cast<quint16>(first.linkPort));
    ASSERT_TRUE(flood.waitForConnected(5000));
    flood.write(QByteArray(1 << 20, '$'));
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        flood.waitForBytesWritten(50);
        return flood.bytesToWrite() == 0 || flood.state() == QAbstractSocket::UnconnectedState;
    }));
    QTcpSocket dump;
    dump.connectToHost(kLoopback, static_cast<quint16>(first.linkPort));
    ASSERT_TRUE(dump.waitForConnected(5000));
    dump.write("$PVRKQ,1\r\n");
    QByteArray answer;
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        dump.waitForReadyRead(100);
        answer += dump.readAll();
        return dump.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_TRUE(answer.startsWith("$SCDMP,"));
    EXPECT_EQ(first.process.state(), QProcess::Running);
    EXPECT_EQ(second.process.state(), QProcess::Running);
}

} // namespace
