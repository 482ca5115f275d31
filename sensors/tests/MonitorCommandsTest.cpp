// The bridge monitor's numbered commands: their frames, and their way to the monitor port.
#include "sensors/tests/SerialTestSupport.h"

#include "sensors/MonitorCommands.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

#include <string>

namespace {

// Copies by iterators, so zero bytes inside a frame are kept.
std::string Bytes(const std::vector<std::uint8_t>& frame)
{
    return {frame.begin(), frame.end()};
}

// Makes failed comparisons readable. The loop variable is unsigned so that FF prints as two digits
// and not as a sign-extended number; two digits, a space and the terminator fill text exactly.
std::string Hex(const std::string& bytes)
{
    std::string out;
    char text[4];
    for (unsigned char c : bytes) {
        std::snprintf(text, sizeof text, "%02X ", c);
        out += text;
    }
    return out;
}

// In the frames longer than seven bytes the last byte is the complement of the sum of the bytes
// after the seventh. Command 12: 81 + 33 + 32 = E6, and FF - E6 = 19.
TEST(MonitorCommandsTest, FramesOfTheNumberedCommands)
{
    MonitorCommandValues v;
    // The levels differ from one another, so the value byte shows which one a command took: 200 is
    // C8, 30 is 1E, 59 is 3B.
    v.backDay = 200;
    v.backDusk = 120;
    v.backNight = 30;
    v.userBrilliance = 59;
    v.backMin = 200;
    const struct {
        int number;
        int screenType;
        std::string frame;
    } cases[] = {
        {0, 0, std::string("\x07\xFF\x42\x5A\x5A\x01\x02\xFF\x00", 9)},
        {36, 0, std::string("\x07\xFF\x54\x59\x50\x00\xFC", 7)},
        {12, 0, std::string("\x07\xFF\x4D\x43\x43\x03\x23\x81\x33\x32\x19", 11)},
        // The ten-second status poll.
        {19, 0, std::string("\x07\xFF\x4D\x43\x43\x02\x24\x81\x3F\x3F", 10)},
        {2, 0, std::string("\x07\xFF\x42\x52\x54\x01\x10\xC8\x37", 9)},
        {4, 0, std::string("\x07\xFF\x42\x52\x54\x01\x10\x1E\xE1", 9)},
        // Screen type 2 takes the colour-scheme command instead of the back light.
        {3, 2, std::string("\x07\xFF\x45\x43\x44\x01\x2C\x01\xFE", 9)},
        // The brilliance slider's value only for screen type 1.
        {5, 1, std::string("\x07\xFF\x42\x52\x54\x01\x10\x3B\xC4", 9)},
        {5, 0, std::string()},
        // The floor is limited to 127.
        {37, 0, std::string("\x07\xFF\x42\x52\x49\x01\x1B\x7F\x80", 9)},
        {99, 0, std::string()},
    };
    for (const auto& c : cases) {
        v.screenType = c.screenType;
        // An empty frame stands for "nothing to send", both for an unknown number and for a
        // command that the screen type does not take.
        EXPECT_EQ(Hex(Bytes(MonitorCommandFrame(c.number, v))), Hex(c.frame)) << "command " << c.number;
    }
}

// Commands 30 and 32 select the own input, 31 and 33 the external one. The first pair sends the
// number as one character, 4 as 34 and 11 as 62 ("b"); the second sends a two-character name.
TEST(MonitorCommandsTest, VideoInputSelection)
{
    MonitorCommandValues v;
    v.videoInput = 4;
    v.externalVideoInput = 2;
    const struct {
        int number;
        int own, external;
        std::string frame;
    } cases[] = {
        {30, 4, 2, std::string("\x07\xFF\x4D\x43\x43\x02\x24\x98\x34\x33", 10)},
        {31, 4, 2, std::string("\x07\xFF\x4D\x43\x43\x02\x24\x98\x32\x35", 10)},
        {31, 4, 11, std::string("\x07\xFF\x4D\x43\x43\x02\x24\x98\x62\x05", 10)},
        // Monitors that name their inputs: input 4 is "F1", input 2 "C1".
        {32, 4, 2, std::string("\x07\xFF\x4D\x43\x43\x03\x23\x98\x46\x31\xF0", 11)},
        {33, 4, 2, std::string("\x07\xFF\x4D\x43\x43\x03\x23\x98\x43\x31\xF3", 11)},
        // No source configured, or one without a name: nothing is sent.
        {31, 4, -1, std::string()},
        {33, 4, 9, std::string()},
        {30, 16, 2, std::string()},
    };
    for (const auto& c : cases) {
        v.videoInput = c.own;
        v.externalVideoInput = c.external;
        EXPECT_EQ(Hex(Bytes(MonitorCommandFrame(c.number, v))), Hex(c.frame))
            << "command " << c.number << " inputs " << c.own << "/" << c.external;
    }
}

class MonitorCommandPortTest : public sensortest::SerialPortFixture {
protected:
    void SetUp() override
    {
        SerialPortFixture::SetUp();
        SetupParameters.sensor_port[kMonitorPortSlot] = 3;
        SetupParameters.Screentype = 1;
        SetupParameters.BackDay = 200;
        MonitorCommands.BackMin = 10;
    }
    // MonitorCommands is global, so the values changed by the test are put back here.
    void TearDown() override
    {
        MonitorCommands.BackMin = 0;
        MonitorCommands.UserBrilliance = 255;
        SerialPortFixture::TearDown();
    }
};

// One call for command 2 writes two frames, 18 bytes: the day level 200 (C8), then the floor from
// BackMin, 10 (0A). No output thread is started, so the bytes must be written directly.
TEST_F(MonitorCommandPortTest, WrittenToTheMonitorPortWithoutItsThreadAndDayBringsItsFloor)
{
    // A closed port takes nothing.
    EXPECT_FALSE(QueueMonitorCommand(2));
    OpenPort(3);
    ASSERT_TRUE(MonitorPortOpen());
    ASSERT_TRUE(QueueMonitorCommand(2));
    const std::string day("\x07\xFF\x42\x52\x54\x01\x10\xC8\x37", 9);
    const std::string floor("\x07\xFF\x42\x52\x49\x01\x1B\x0A\xF5", 9);
    EXPECT_EQ(Hex(ReadPort(3, 18)), Hex(day + floor));
    // Command 5 depends on the screen type 1 from SetUp; 82 is 52 in the frame, and no floor
    // follows.
    MonitorCommands.UserBrilliance = 82;
    ASSERT_TRUE(QueueMonitorCommand(5));
    EXPECT_EQ(Hex(ReadPort(3, 9)), Hex(std::string("\x07\xFF\x42\x52\x54\x01\x10\x52\xAD", 9)));
}

} // namespace
