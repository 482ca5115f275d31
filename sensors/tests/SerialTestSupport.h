// Test fixture for the serial output: ports COM1..COM12 on pseudo-terminals through recording lines,
// a private program folder with the port-name setting, and clean settings.
#pragma once

#include "devtools/testsupport/TestSupport.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/RecordingSerialLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sensortest {

// A sentence body with its checksum and line end, computed independently of the code under test.
std::string WithChecksum(const std::string& body);

// Runs the input cycle until `done` holds (the bytes cross the pseudo-terminal on their own time).
bool CycleInputsUntil(const std::function<bool()>& done);

class SerialPortFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points COM<port> (1..12) at a new pseudo-terminal in the port-name setting.
    PseudoTerminal& Attach(int port);
    // Points COM<port> at a device path.
    void MapPort(int port, const std::string& device);
    // Attaches and opens the port, and sets its open flag.
    PseudoTerminal& OpenPort(int port);
    // The recording line last opened for COM<port>; null when none is open.
    RecordingSerialLine* LineOf(int port);
    // Reads what arrived at the pseudo-terminal of COM<port>: `count` bytes or what came before a quiet gap.
    std::string ReadPort(int port, std::size_t count);
    // Proves that nothing arrived before now: writes a marker through the table and reads it back first.
    std::string ReadAllBeforeMarker(int port);

    testsupport::TempProgramFolder home_;
    std::map<int, std::unique_ptr<PseudoTerminal>> ptys_;
};

} // namespace sensortest
