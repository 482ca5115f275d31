// Ports opened by the port table feed the input cycle through their byte sources.
#include "sensors/DispatcherHandlers.h"
#include "sensors/tests/SensorTestSupport.h"
#include "sensors/tests/SerialTestSupport.h"

#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorInput.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceByteSource.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

class SerialInputTest : public sensortest::SerialPortFixture {
protected:
    sensortest::InputState input_;
};

TEST_F(SerialInputTest, PortsOpenForInputAreReadByTheInputCycle)
{
    SetupParameters.tc_ap_type = 3;
    SetupParameters.port_active[3] = 1; // COM4 read
    SetupParameters.port_xmit[4] = 0x4; // COM5 output only
    sensortest::ConfigureSlot(kSlotHeading1, 4, kIdHdt);
    PseudoTerminal& com4 = Attach(4);
    Attach(5);
    OpenConfiguredComPorts({}, {});
    EXPECT_NE(DispatcherHandlers.SentenceByteSources[3], nullptr);
    EXPECT_NE(DispatcherHandlers.SentenceByteSources[4],
              nullptr); // every opened port is read, as its open flag says

    ASSERT_TRUE(com4.Write(sensortest::Sentence("HEHDT,123.4,T")));
    EXPECT_TRUE(sensortest::CycleInputsUntil([] { return OwnShipState.heading == 123.4f; }))
        << OwnShipState.heading;

    CloseComPorts();
    for (ISentenceByteSource* source : DispatcherHandlers.SentenceByteSources)
        EXPECT_EQ(source, nullptr);
}

TEST_F(SerialInputTest, DigitalBnwasPortIsNotRead)
{
    SetupParameters.fitness_alarm_port = 6;
    Attach(6);
    OpenConfiguredComPorts({}, {});
    EXPECT_TRUE(ComPortHasHandle(5));
    EXPECT_EQ(DispatcherHandlers.SentenceByteSources[5], nullptr);
}

// A burst of well over one read's 1024 bytes on a pseudo-terminal is read whole in one cycle.
TEST_F(SerialInputTest, ABurstAboveOneReadIsReadInOneCycle)
{
    SetupParameters.port_active[3] = 1; // COM4 read
    PseudoTerminal& com4 = Attach(4);
    OpenConfiguredComPorts({}, {});
    std::string burst;
    int sentences = 0;
    while (burst.size() < 3000) {
        burst += sensortest::Sentence("YXMTW,9.5,C");
        ++sentences;
    }
    ASSERT_TRUE(com4.Write(burst));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ComPortStatus(3).bytesWaiting >= burst.size(); }));
    const unsigned long before = DispatcherHandlers.SentenceCounts.SentencesDispatched;
    ReadSentenceInputs();
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentencesDispatched - before,
              static_cast<unsigned long>(sentences));
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.InputLost[3], 0u);
    CloseComPorts();
}

} // namespace
