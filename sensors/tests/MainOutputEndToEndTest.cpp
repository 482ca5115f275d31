// A position read from a serial port comes out of the main output thread on the configured serial ports and
// to a TCP client on loopback: each sentence with its checksum, in the order of the pass.
#include "sensors/tests/SensorTestSupport.h"
#include "sensors/tests/SerialTestSupport.h"

#include "sensors/DeadReckoning.h"
#include "sensors/MainOutput.h"
#include "sensors/OutputSettings.h"
#include "sensors/OutputThreads.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInput.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

namespace {

using sensortest::ConfigureSlot;
using sensortest::Sentence;
using sensortest::WithChecksum;

// Stands in for the TCP sentence server: a listening socket on loopback and the clients it accepted.
class LoopbackServer {
public:
    LoopbackServer()
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listen_, 4) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        address_ = address;
    }
    ~LoopbackServer()
    {
        for (int fd : accepted_)
            ::close(fd);
        for (int fd : clients_)
            ::close(fd);
        if (listen_ >= 0)
            ::close(listen_);
    }

    // Connects a new client and accepts it; the client's socket, -1 on failure.
    int Connect()
    {
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        if (client < 0 ||
            ::connect(client, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) != 0) {
            if (client >= 0)
                ::close(client);
            return -1;
        }
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0) {
            ::close(client);
            return -1;
        }
        std::lock_guard lock(mutex_);
        accepted_.push_back(fd);
        clients_.push_back(client);
        return client;
    }

    bool HasClients()
    {
        std::lock_guard lock(mutex_);
        return !accepted_.empty();
    }

    void SendToAll(const std::string& text)
    {
        std::lock_guard lock(mutex_);
        for (int fd : accepted_) {
            for (std::size_t done = 0; done < text.size();) {
                const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
        }
    }

private:
    int listen_ = -1;
    sockaddr_in address_{};
    std::mutex mutex_;
    std::vector<int> accepted_;
    std::vector<int> clients_;
};

// Reads from a socket until `count` bytes came or none came for 3 s.
std::string ReadSocket(int fd, std::size_t count)
{
    std::string bytes;
    while (bytes.size() < count) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 3000) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

// Whether nothing more is waiting on the socket.
bool SocketQuiet(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 200) == 0;
}

// The sentences of a text, each checked for its start, its checksum and its line end; the bodies without
// the checksum.
std::vector<std::string> CheckedSentences(const std::string& text)
{
    std::vector<std::string> bodies;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "no line end after " << text.substr(at);
            break;
        }
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        const std::size_t star = line.rfind('*');
        if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 != line.size()) {
            ADD_FAILURE() << "not a sentence: " << line;
            continue;
        }
        unsigned sum = 0;
        for (std::size_t i = 1; i < star; ++i)
            sum ^= static_cast<unsigned char>(line[i]);
        EXPECT_EQ(std::stoul(line.substr(star + 1), nullptr, 16), sum) << line;
        bodies.push_back(line.substr(0, star));
    }
    return bodies;
}

class MainOutputEndToEndTest : public sensortest::SerialPortFixture {
protected:
    sensortest::InputState input_;
};

TEST_F(MainOutputEndToEndTest, PositionFedInGoesToThePortsAndTheTcpClient)
{
    SetupParameters.tc_ap_type = 2; // an IEC 62065 autopilot that takes track control
    OutputSettings.TrackControlAvailable = true;
    SetupParameters.draught = 50;
    ConfigureSlot(kSlotPosition1, 1, kIdRmc);
    ConfigureSlot(kSlotCogSog1, 1, kIdCogRmc);
    ConfigureSlot(kSlotHeading1, 1, kIdHdt);
    ConfigureSlot(kSlotDepth, 1, kIdDbt);
    PseudoTerminal& gps = OpenPort(1);
    SetComPortInput(0, true);
    OpenPort(2);
    SetupParameters.port_xmit[1] = 0x4; // RMC
    OpenPort(4);
    SetupParameters.port_xmit[3] = 0x1; // APB only: no RMC here
    OpenPort(3);
    OutputSettings.SerialPvrkPort = 2; // COM3
    OpenPort(5);
    SetupParameters.sensor_port[kGgaOutputPortSlot] = 5; // the IEC 62065 autopilot's position and time

    LoopbackServer server;
    const int client = server.Connect();
    ASSERT_GE(client, 0);
    MainOutputLinks links;
    links.tcpClientsPresent = [&] { return server.HasClients(); };
    links.sendToTcpClients = [&](const std::string& text) { server.SendToAll(text); };
    SetMainOutputLinks(links);
    mainWindowState.InitialsLoaded = true;

    ASSERT_TRUE(gps.Write(Sentence("GPRMC,101112,A,5430.123,N,01020.456,E,10.0,45.3,050324,,,A") +
                          Sentence("GPZDA,101112.00,05,03,2024,00,00") + Sentence("HEHDT,123.4,T") +
                          Sentence("SDDBT,65.6,f,20.0,M,10.9,F")));
    ASSERT_TRUE(sensortest::CycleInputsUntil([] { return OwnShipState.depthAge > 0; }));
    ASSERT_EQ(PositionSensors.PositionSensorRecords[0].fixQuality, 1);
    // The main cycle's selection of the position and course.
    TakeSensorPositions(0, -1);
    TakeSensorCourseSpeed(0, -1);

    ASSERT_EQ(StartComOutThread(), 1);
    TriggerComOut();

    const std::string hdt = WithChecksum("$EIHDT,123.4,T"); // repeated at once by the input cycle
    const std::string rmc = WithChecksum("$EIRMC,101112,A,5430.123,N,01020.456,E,10.0,45.3,050324,,,A");
    const std::string pvrkc = WithChecksum("$PVRKC,0,0,0.0,25.0,0,0.0,0.0,0.0,5,0.0,0.0,0.0,0.0,0.0,0.0");
    const std::string zazev = WithChecksum("$ZAZEV,1,0.0,0.0,-1.0,-1.00,-,0,0,");
    const std::string toClient = hdt + rmc + pvrkc + zazev;
    EXPECT_EQ(ReadSocket(client, toClient.size()), toClient);
    EXPECT_TRUE(SocketQuiet(client));
    EXPECT_EQ(ReadAllBeforeMarker(2), rmc);
    EXPECT_EQ(ReadAllBeforeMarker(3), pvrkc + zazev);
    EXPECT_EQ(ReadAllBeforeMarker(4), "");

    // The autopilot's position, course and time; the time is the ship's clock, the same in GGA and ZDA.
    const std::vector<std::string> autopilot = CheckedSentences(ReadAllBeforeMarker(5));
    ASSERT_EQ(autopilot.size(), 3u);
    std::smatch gga, zda;
    ASSERT_TRUE(std::regex_match(autopilot[0], gga,
                                 std::regex(R"(\$EIGGA,(\d{6}),5430\.123,N,01020\.456,E,1,,,,,,,,)")))
        << autopilot[0];
    EXPECT_EQ(autopilot[1], "$IIVTG,45.3,T,,,10.0,N,,,A");
    ASSERT_TRUE(
        std::regex_match(autopilot[2], zda, std::regex(R"(\$EIZDA,(\d{6})\.\d{3},\d{2},\d{2},\d{4},,)")))
        << autopilot[2];
    EXPECT_EQ(gga[1], zda[1]);
}

} // namespace
