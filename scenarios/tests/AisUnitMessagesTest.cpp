// The AIS unit's word on a message it was asked to send, read by the started program from its serial port:
// a failed delivery is told in a warning box, a delivered one is not.
#include "scenarios/fixture/StartupFixture.h"

#include "devtools/shipsim/ShipSentences.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"

namespace {

class AisUnitMessagesTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotAis + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotAis + 1), 0);
        DetectSdkVersions();
    }
    void TearDown() override
    {
        CloseComPorts();
        StartupFixture::TearDown();
    }
    PseudoTerminal pty;
};

TEST_F(AisUnitMessagesTest, UndeliveredMessageIsToldInAWarningBox)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    struct Case {
        const char* name;
        int type; // acknowledgement type of the unit's ABK
        bool told;
    } cases[] = {
        {"delivered: acknowledged by the addressee", 0, false},
        {"not acknowledged by the addressee", 1, true},
        {"could not be broadcast", 2, true},
        {"acknowledged as a safety message", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // A position sentence after it shows when the unit's line has been read.
        const std::string abk = "AIABK,257000101,A,12,1," + std::to_string(c.type);
        const shipsim::ShipState ship{demohome::kShipLon, demohome::kShipLat + 0.001 * c.type, 0.0, 0.0, 0.0};
        ASSERT_TRUE(pty.Write(shipsim::WithChecksum(abk) + shipsim::Sentences(ship, std::time(nullptr))));
        ASSERT_TRUE(TickUntil([&] { return std::fabs(OwnShipState.latitude - ship.latDeg) < 1e-6; }));
        if (!c.told) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Send AIS message"));
        EXPECT_EQ(boxes[0].text, QStringLiteral("to MMSI 257000101 unsuccessful"));
        EXPECT_NE(boxes[0].flags & MB_ICONWARNING, 0u);
    }
}

} // namespace
