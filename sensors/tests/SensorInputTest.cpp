// The readers of the main cycle: serial ports through their byte sources, LAN text inputs and the
// network receive queues, and what the result flags change.
#include "sensors/SensorInput.h"
#include "devtools/testsupport/TestSupport.h"
#include "net450/Manage450Win.h"
#include "net450/SensorIecSlots.h"
#include "net450/T450Receiver.h"
#include "platform/vcl/IniFile.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/LanTextInput.h"
#include "sensors/MainOutput.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorLog.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceByteSource.h"
#include "sensors/SentenceContext.h"
#include "sensors/SentenceSource.h"
#include "sensors/tests/BytePort.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace sensortest;

namespace {

// Drives the input readers from fake sources and judges them by the globals they leave behind,
// mainly the heading in OwnShipState. Text goes into a BytePort, a LAN text buffer or a receiver
// queue, a read call runs, and the sentence reaches the heading through the slot configured for
// that source. The fixture binds the heading slot to source 0 after its InputState has reset the
// globals, so a test that uses another source must configure the slot again. The last two tests
// skip the readers: one applies result flags directly, the other loads settings from an INI file.
class SensorInputTest : public ::testing::Test {
protected:
    SensorInputTest() { ConfigureSlot(kSlotHeading1, 1, kIdHdt); }
    InputState state;
};

// A cycle reads what the port holds, 1024 bytes a read, up to 16 reads; the rest waits for the next cycle.
// Characters the driver lost are counted for the port and logged once.
TEST_F(SensorInputTest, SerialPortReadsWhatItHoldsUpToItsBound)
{
    BytePort port;
    SetSentenceByteSource(0, &port);
    std::string text;
    // A sentence here has 18 characters, so 84 of them make 1512 and the closing one brings the
    // text to 1530: one read of 1024 and one of 506. The heading of 20 shows that the second read
    // was parsed too.
    while (text.size() < 1500)
        text += Sentence("HEHDT,10.0,T");
    text += Sentence("HEHDT,20.0,T");
    port.pending = text;
    ReadSentenceInputs();
    EXPECT_FLOAT_EQ(OwnShipState.heading, 20.0f);
    EXPECT_TRUE(port.pending.empty());
    EXPECT_EQ(port.reads, 2);
    ReadSentenceInputs(); // nothing waiting: nothing read
    EXPECT_EQ(port.reads, 2);

    // 20 blocks of 1024 wait and the bound is 16 reads, so 4 blocks stay in the port. The text has
    // no start character and therefore forms no sentence.
    port.pending = std::string(20 * 1024, 'x');
    ReadSentenceInputs();
    EXPECT_EQ(port.reads, 2 + 16);
    EXPECT_EQ(port.pending.size(), 4u * 1024);

    // The history is emptied first because the comparison below is with the whole log. Two cycles
    // report an overrun: the count goes to 2 while the log holds one line.
    ClearSensorLogHistory();
    for (int i = 0; i < 2; ++i) {
        port.errors = kCommRxOverflow;
        ReadSentenceInputs();
    }
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.InputLost[0], 2u);
    EXPECT_EQ(SensorLogHistory(),
              std::vector<std::string>{"<ReadComPort> COM1: received characters were lost"});
    // The port is a local and dies before the fixture does, so it is detached while it still
    // exists.
    SetSentenceByteSource(0, nullptr);
}

TEST_F(SensorInputTest, MonitorPortsGoToTheMonitorHandling)
{
    BytePort monitor, forward;
    SetSentenceByteSource(5, &monitor);
    SetSentenceByteSource(6, &forward);
    // Port settings count from 1 and sources from 0: setting 6 is source 5, and forward port 7 is
    // source 6. The hook is given the 0-based numbers.
    ConfigureSlot(kSlotBridgeMonitor, 6, 0);
    SensorInputSettings.monitor_forward_port = 7;
    std::vector<std::pair<int, bool>> calls;
    DispatcherHandlers.InputHooks.handleMonitorReply = [&](int port, bool fromForward, const char* bytes,
                                                           int count) {
        calls.emplace_back(port, fromForward);
        EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(count)), Sentence("HEHDT,1.0,T"));
    };
    monitor.pending = forward.pending = Sentence("HEHDT,1.0,T");
    ConfigureSlot(kSlotHeading1, 6, kIdHdt); // would be a heading if it reached the dispatcher
    ReadSentenceInputs();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(5, false));
    EXPECT_EQ(calls[1], std::make_pair(6, true));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 0.0f);
}

TEST_F(SensorInputTest, LanInputsShareA128ReadBudgetAndDropTheRest)
{
    ConfigureSlot(kSlotHeading1, 13, kIdHdt); // LAN input 1
    std::string text;
    // Sentences of 18 characters fill the text to 133128, while 129 reads of 1024 reach only
    // 132096. The closing sentence with heading 40 lies wholly beyond them, so a heading of 30
    // shows that it was not parsed.
    while (text.size() < 130 * 1024)
        text += Sentence("HEHDT,30.0,T");
    const std::string last = Sentence("HEHDT,40.0,T");
    AppendLanText(0, text.data(), text.size());
    AppendLanText(0, last.data(), last.size());
    AppendLanText(1, "$HEHDT", 6);
    ReadSentenceInputs();
    EXPECT_FLOAT_EQ(OwnShipState.heading, 30.0f); // the tail beyond 129 reads was dropped
    // The cycle leaves the buffers empty and the read position at 0, which is where the direct
    // ReadLanInput calls below start from. The unfinished text of the second input is gone from
    // its buffer as well.
    EXPECT_TRUE(LanTextInput[0].text.empty());
    EXPECT_EQ(LanTextInput[0].readPosition, 0u);
    EXPECT_TRUE(LanTextInput[1].text.empty());

    AppendLanText(0, last.data(), last.size());
    // The result is false although this call stores a new heading, so false must not be taken to
    // mean that nothing was read.
    EXPECT_FALSE(ReadLanInput(0));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 40.0f);
    EXPECT_FALSE(ReadLanInput(0)); // everything read
    // With the position one past the size, subtracting it from the size would wrap around to a
    // huge length.
    LanTextInput[0].readPosition = LanTextInput[0].text.size() + 1;
    EXPECT_FALSE(ReadLanInput(0)); // cut short: nothing until the cycle resets it
    EXPECT_FALSE(ReadLanInput(6));
}

TEST_F(SensorInputTest, NetworkQueuesAreReadOnlyWhenReceptionIsReady)
{
    // Setting 19 selects the network queues, and iec_queue_data then names the queue by its
    // 0-based index: 1 is the queue added second, for HE0002.
    ConfigureSlot(kSlotHeading1, 19, kIdHdt);
    SensorIecSlots.iec_queue_data[kSlotHeading1] = 1;
    T450Receiver receiver;
    ASSERT_TRUE(receiver.AddQueue(60002, "HE0001"));
    ASSERT_TRUE(receiver.AddQueue(60002, "HE0002"));
    // One datagram per source; the tag block names the source.
    const auto send = [&](const char* source, const std::string& sentence) {
        // The tag block has its own checksum, the XOR of the characters between the backslash and
        // the star, just as a sentence has one over its body.
        const std::string block = std::string("s:") + source + ",n:1";
        unsigned sum = 0;
        for (char c : block)
            sum ^= static_cast<unsigned char>(c);
        char tag[64];
        std::snprintf(tag, sizeof tag, "\\%s*%02X\\", block.c_str(), sum);
        // Length 6 takes in the terminating zero of the literal: the datagram header is the five
        // letters and a zero byte.
        std::string datagram = std::string("UdPbC", 6) + tag + sentence;
        const int length = static_cast<int>(datagram.size());
        receiver.ProcessDatagram(60002, datagram.data(), length, 0, false);
    };
    send("HE0001", Sentence("HEHDT,50.0,T")); // the queue of another slot
    send("HE0002", Sentence("HEHDT,60.0,T"));
    EXPECT_FALSE(ReadIec450Queues()); // no window yet
    TManage450Win window;
    window.Timer1Sec->stop();
    window.receiver = &receiver;
    window.queueCount = 2;
    EXPECT_FALSE(ReadIec450Queues()); // not ready
    // The call that found the window not ready must leave the datagram queued, because it is read
    // once ready is set.
    EXPECT_TRUE(receiver.QueueHasData(1));
    window.ready = true;
    EXPECT_FALSE(ReadIec450Queues());
    // Both queues end up empty, yet the heading is 60 and not 50: the slot takes its sentence from
    // queue 1, to which it is bound.
    EXPECT_FLOAT_EQ(OwnShipState.heading, 60.0f);
    EXPECT_FALSE(receiver.QueueHasData(0));
    EXPECT_FALSE(receiver.QueueHasData(1));
}

TEST_F(SensorInputTest, ResultFlagsEndDeadReckoningAndRepeatTheHeading)
{
    int hidden = 0;
    bool clients = false;
    std::vector<std::string> sent;
    // The hook and link lambdas refer to locals of this test; the fixture's reset replaces them
    // before the next test starts.
    DispatcherHandlers.InputHooks.hideDeadReckoningPanel = [&] { ++hidden; };
    MainOutputLinks links;
    links.tcpClientsPresent = [&] { return clients; };
    links.sendToTcpClients = [&](const std::string& text) { sent.push_back(text); };
    SetMainOutputLinks(links);

    mainWindowState.DeadReckoningActive = mainWindowState.DeadReckoningPanelShown = true;
    PositionSensors.PositionSourceChoice = kChoiceDeadRecon;
    // While dead reckoning is the chosen source, a fix flag must leave it running; otherwise a
    // sensor that still reports would end the chosen mode.
    ApplyInputResultFlags(kResultPositionFix);
    EXPECT_FALSE(mainWindowState.LivePositionReceived);
    EXPECT_TRUE(mainWindowState.DeadReckoningActive);

    PositionSensors.PositionSourceChoice = kChoicePosition2;
    // The common reset does not touch this flag. Without clearing it here, a value left by an
    // earlier test could satisfy the check below.
    mainWindowState.ChartScreenRefreshPending = false;
    ApplyInputResultFlags(kResultPositionFix | kResultTargetChanged);
    EXPECT_TRUE(mainWindowState.LivePositionReceived);
    EXPECT_TRUE(mainWindowState.NewFixReceived);
    EXPECT_FALSE(mainWindowState.DeadReckoningActive);
    EXPECT_FALSE(mainWindowState.DeadReckoningPanelShown);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(mainWindowState.TargetsChanged);
    EXPECT_TRUE(mainWindowState.ChartScreenRefreshPending) << "targets are drawn anew at the next tick";

    Feed(0, Sentence("HEHDT,12.3,T")); // heading stored, but not loaded and no clients
    mainWindowState.InitialsLoaded = true;
    ApplyInputResultFlags(kResultHeadingStored); // loaded, no clients
    EXPECT_TRUE(sent.empty());
    clients = true;
    ApplyInputResultFlags(kResultHeadingStored);
    ASSERT_EQ(sent.size(), 1u);
    // The heading goes out under talker EI with three digits before the point, so 12.3 becomes
    // 012.3 and the checksum is computed anew.
    EXPECT_EQ(sent[0], Sentence("EIHDT,012.3,T"));
}

} // namespace

namespace {

TEST(SensorInputSettingsTest, ReadFromTheMainIniFile)
{
    InputState state;
    testsupport::TempProgramFolder home;
    const QString path = home.file("Corvana.ini");
    {
        IniFile ini(path);
        ini.WriteInteger("Setup", "ins_port", 5);
        ini.WriteInteger("Setup", "monitor_forward_port", 7);
        ini.WriteBool("Options", "ais_alarm_watch", false);
        ini.WriteBool("Options", "ais_multiport_input", true);
        // Two blanks in a row must not produce an empty element, and %1 must come through
        // unchanged as the third one.
        ini.WriteString("Setup", "clock_command", "/usr/local/sbin/set-utc  --time %1");
    }
    LoadSensorInputSettings(path);
    EXPECT_EQ(SensorInputSettings.ins_port, 5);
    EXPECT_EQ(SensorInputSettings.monitor_forward_port, 7);
    EXPECT_FALSE(SensorInputSettings.ais_alarm_watch);
    EXPECT_TRUE(SensorInputSettings.ais_multiport_input);
    // This key was not written, so the value is still the one from the reset.
    EXPECT_FALSE(SensorInputSettings.alarm_receive_ack_silence);
    const std::vector<std::string> expected = {"/usr/local/sbin/set-utc", "--time", "%1"};
    EXPECT_EQ(SensorInputSettings.clock_command, expected);

    // Missing keys keep what is there; an empty command switches the clock setting off again.
    LoadSensorInputSettings(home.file("missing.ini"));
    EXPECT_FALSE(SensorInputSettings.ais_alarm_watch);
    EXPECT_EQ(SensorInputSettings.clock_command, expected);
    // A key that is present but empty is not the same as a missing one: it replaces the stored
    // list with an empty list.
    IniFile(path).WriteString("Setup", "clock_command", "");
    LoadSensorInputSettings(path);
    EXPECT_TRUE(SensorInputSettings.clock_command.empty());
}

} // namespace
