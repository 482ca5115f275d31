// Sentences read from a port of the serial port table: a pseudo-terminal stands in for the cable.
#include "sensors/tests/SensorTestSupport.h"
#include "sensors/tests/SerialTestSupport.h"

#include "app/SetupParameters.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorInput.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortByteSource.h"
#include "sensors/SerialPortTable.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

using sensortest::SerialPortFixture;

class SerialInputTest : public SerialPortFixture {
protected:
    void SetUp() override
    {
        SerialPortFixture::SetUp();
        input_ = std::make_unique<sensortest::InputState>();
    }
    void TearDown() override
    {
        input_.reset();
        SerialPortFixture::TearDown();
    }

    // Runs input cycles until the heading has the value or the cycles run out.
    static void CycleUntilHeading(float value)
    {
        for (int i = 0; i < 500 && OwnShipState.heading != value; ++i) {
            ReadSentenceInputs();
            if (OwnShipState.heading != value)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::unique_ptr<sensortest::InputState> input_;
};

TEST_F(SerialInputTest, OpenPortsOfTheTableAreReadEveryCycle)
{
    PseudoTerminal& pty = OpenPort(2);
    sensortest::ConfigureSlot(kSlotHeading1, 2, kIdHdt);
    EXPECT_EQ(InputByteSourceOf(0), nullptr);
    ASSERT_NE(InputByteSourceOf(1), nullptr);

    const std::string s = sensortest::Sentence("HEHDT,321.5,T");
    ASSERT_TRUE(pty.Write(s.substr(0, 10)));
    ASSERT_TRUE(pty.Write(s.substr(10)));
    CycleUntilHeading(321.5f);
    EXPECT_FLOAT_EQ(OwnShipState.heading, 321.5f);

    // A port whose open flag is cleared is no longer read.
    SerialPorts.open[1] = false;
    EXPECT_EQ(InputByteSourceOf(1), nullptr);
    ASSERT_TRUE(pty.Write(sensortest::Sentence("HEHDT,10.0,T")));
    for (int i = 0; i < 20; ++i)
        ReadSentenceInputs();
    EXPECT_FLOAT_EQ(OwnShipState.heading, 321.5f);
}

TEST_F(SerialInputTest, AlarmContactPortDropsWhatArrives)
{
    PseudoTerminal& pty = OpenPort(4);
    sensortest::ConfigureSlot(kSlotHeading1, 4, kIdHdt);
    SetupParameters.port_alarm = 3;
    SetupParameters.alarm_com_type = 0;
    ASSERT_TRUE(pty.Write(sensortest::Sentence("HEHDT,99.0,T")));
    for (int i = 0; i < 50 && AlertKeyPressCount == 0; ++i) {
        ReadSentenceInputs();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(AlertKeyPressCount, 1);
    EXPECT_FLOAT_EQ(OwnShipState.heading, 0.0f);
}

} // namespace
