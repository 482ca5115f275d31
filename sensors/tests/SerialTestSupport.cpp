// Serial test fixture.
#include "sensors/tests/SerialTestSupport.h"

#include "platform/serial/QtSerialLine.h"
#include "platform/vcl/IniFile.h"
#include "sensors/AlertSoundOutput.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/MainOutput.h"
#include "sensors/OutputSettings.h"
#include "sensors/OutputThreads.h"
#include "sensors/SensorInput.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

#include <QCoreApplication>

#include <chrono>
#include <numeric>
#include <thread>

namespace sensortest {

// Provides the helpers and the fixture that let tests drive COM ports through pseudo-terminals.
// SetUp resets the global settings and installs a factory that wraps each real line in a recording
// one; Attach creates a pseudo-terminal and writes its path to the port-name setting, and OpenPort
// then opens it through the table. TearDown undoes this so no state reaches the next test. The
// checksum here XORs everything after the first character, so the body must not be empty.
std::string WithChecksum(const std::string& body)
{
    const unsigned sum = std::accumulate(body.begin() + 1, body.end(), 0u, [](unsigned x, char c) {
        return x ^ static_cast<unsigned char>(c);
    });
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return body + tail;
}

bool CycleInputsUntil(const std::function<bool()>& done)
{
    // Up to 500 rounds with 10 ms pauses give the bytes about 5 s to arrive. The condition is
    // tested after each read, so at least one input cycle always runs.
    for (int i = 0; i < 500; ++i) {
        ReadSentenceInputs();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

namespace {

void ResetOutputState()
{
    SetupParameters = TSetupParameters{};
    // Index 0 is a real port, COM1, so having no alarm port needs this separate value.
    SetupParameters.port_alarm = kNoPortIndex;
    OutputSettings = {};
    SensorInputSettings = SensorInputSettingsRecord{};
    SerialPorts.AlarmLinePulseCountdown = -1;
    DispatcherHandlers.OutputRequests.NavtexRequestPending = false;
    DispatcherHandlers.OutputRequests.PendingAisQuery.source = -1;
    SetMainOutputLinks({});
    SetAlertSoundOutput(nullptr);
}

} // namespace

void SerialPortFixture::SetUp()
{
    // The ports' socket notifiers need the thread's event dispatcher, as on the program's GUI thread.
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps references to argc and argv, so they must live as long as the
        // application object, which is static too.
        static int argc = 1;
        static char arg0[] = "sensors_tests";
        static char* argv[] = {arg0, nullptr};
        static QCoreApplication app(argc, argv);
    }
    ResetOutputState();
    SetSerialLineFactory(
        [] { return std::make_unique<RecordingSerialLine>(std::make_unique<QtSerialLine>()); });
}

void SerialPortFixture::TearDown()
{
    // The output threads stop before the ports close, so none of them is still running while the
    // lines are taken away.
    StopOutputThreads();
    CloseComPorts();
    SetSerialLineFactory({});
    for (int i = 0; i < kSentenceQueueCount; ++i)
        SetQueueOutputBody(static_cast<SentenceQueue>(i), {});
    ResetOutputState();
}

void SerialPortFixture::MapPort(int port, const std::string& device)
{
    IniFile ini(home_.file(QStringLiteral("Corvana.ini")));
    ini.WriteString("Ports", "COM" + std::to_string(port), device);
}

PseudoTerminal& SerialPortFixture::Attach(int port)
{
    auto pty = std::make_unique<PseudoTerminal>();
    EXPECT_TRUE(pty->IsValid());
    MapPort(port, pty->SlavePath());
    auto& slot = ptys_[port];
    // Attaching the same port again destroys its earlier pseudo-terminal, and references returned
    // for that one become invalid.
    slot = std::move(pty);
    return *slot;
}

PseudoTerminal& SerialPortFixture::OpenPort(int port)
{
    PseudoTerminal& pty = Attach(port);
    EXPECT_TRUE(OpenComPort(port - 1)) << "COM" << port;
    SerialPorts.open[port - 1] = true;
    return pty;
}

RecordingSerialLine* SerialPortFixture::LineOf(int port)
{
    if (!ComPortHasHandle(port - 1))
        return nullptr;
    // The cast works because the factory set in SetUp creates recording lines; for a line of
    // another type it gives null.
    return dynamic_cast<RecordingSerialLine*>(SerialPorts.handle[port - 1].load());
}

std::string SerialPortFixture::ReadPort(int port, std::size_t count)
{
    const auto it = ptys_.find(port);
    return it == ptys_.end() ? std::string() : it->second->Read(count);
}

std::string SerialPortFixture::ReadAllBeforeMarker(int port)
{
    static const std::string marker = "<<marker>>";
    EXPECT_TRUE(WriteComPort(port - 1, marker));
    std::string got;
    const auto it = ptys_.find(port);
    if (it == ptys_.end())
        return got;
    // Reading one byte at a time ends the loop exactly at the marker. An empty read also ends it,
    // so a lost marker cannot hang the test.
    while (got.size() < marker.size() ||
           got.compare(got.size() - marker.size(), marker.size(), marker) != 0) {
        const std::string more = it->second->Read(1);
        if (more.empty())
            break;
        got += more;
    }
    if (got.size() >= marker.size())
        got.resize(got.size() - marker.size());
    return got;
}

} // namespace sensortest
