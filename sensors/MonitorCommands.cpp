// The numbered commands of the bridge monitor.
#include "sensors/MonitorCommands.h"

#include "sensors/MonitorReply.h"
#include "sensors/OutputThreads.h"
#include "sensors/SerialPortTable.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

// Turns command numbers into checked byte frames and sends them to the bridge monitor.
// QueueMonitorCommand takes a snapshot of the settings, has MonitorCommandFrame build the bytes
// from it, and passes them to the output thread or straight to the port. An empty frame means
// there is nothing to send. This shared state is also written by the calibration read and by the
// handling of the monitor's answers.
MonitorCommandState MonitorCommands;

namespace {

// A command number, not a brightness: it is the case label below that sends BackMin.
constexpr int kBacklightFloor = 37;
constexpr int kColourSchemeOffset = 20;

// Each check byte is the inverted low byte of a sum. For "BZZ" with data FF the header 07 FF 42 5A
// 5A 01 sums to FD, so its check is 02, and the data check is 00. The code needs three characters,
// and the data must fit a one-byte length.
std::vector<std::uint8_t> Frame(const char* code, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> f = {0x07,
                                   0xFF,
                                   static_cast<std::uint8_t>(code[0]),
                                   static_cast<std::uint8_t>(code[1]),
                                   static_cast<std::uint8_t>(code[2]),
                                   static_cast<std::uint8_t>(data.size())};
    std::uint8_t sum = 0;
    for (std::uint8_t b : f)
        sum = static_cast<std::uint8_t>(sum + b);
    f.push_back(static_cast<std::uint8_t>(~sum));
    // Without data there is no data check either; the frame ends after seven bytes, as
    // HandleMonitorReply also expects of frames it receives.
    if (data.empty())
        return f;
    std::uint8_t dataSum = 0;
    for (std::uint8_t b : data) {
        f.push_back(b);
        dataSum = static_cast<std::uint8_t>(dataSum + b);
    }
    f.push_back(static_cast<std::uint8_t>(~dataSum));
    return f;
}

// A setting byte after its selector, as two lower-case hexadecimal digits.
std::vector<std::uint8_t> Hex(std::uint8_t selector, int value, const char* lead = "")
{
    char text[8];
    // A contrast of 82 with the lead "A" becomes the selector followed by the characters A, 5, 2.
    // The buffer leaves room for a lead of up to five characters.
    std::snprintf(text, sizeof text, "%s%02x", lead, value & 0xFF);
    std::vector<std::uint8_t> data{selector};
    for (const char* c = text; *c; ++c)
        data.push_back(static_cast<std::uint8_t>(*c));
    return data;
}

// The video input selection: the input as one hexadecimal digit, or by its two-character name.
std::vector<std::uint8_t> VideoInput(int input, bool named)
{
    static const char* const kNames[] = {"A1", "B1", "C1", "A2", "F1", "B2", "B3", "C2", "C3"};
    if (named) {
        if (input < 0 || input >= static_cast<int>(std::size(kNames)))
            return {};
        return Frame("MCC", {0x98, static_cast<std::uint8_t>(kNames[input][0]),
                             static_cast<std::uint8_t>(kNames[input][1])});
    }
    // One hexadecimal digit covers 0 to 15, so input 10 goes out as 'a'. The default of -1 for no
    // external source ends here with an empty frame.
    if (input < 0 || input > 15)
        return {};
    return Frame("MCC", {0x98, static_cast<std::uint8_t>("0123456789abcdef"[input])});
}

int MonitorPort()
{
    // Port numbers count from 1 but the table from 0, so the range must be tested before the
    // lookup. The result 0 stands for no usable port.
    const int port = ComPortOfSlot(kMonitorPortSlot);
    return port >= 1 && port <= kComPortCount && SerialPorts.open[port - 1] ? port : 0;
}

} // namespace

std::vector<std::uint8_t> MonitorCommandFrame(int number, const MonitorCommandValues& v)
{
    // Command 2 becomes 22 and then carries scheme 0, 3 carries 1 and 4 carries 2. This must
    // happen before the switch, which would otherwise send back-light values.
    if (v.screenType == 2 && number >= 2 && number <= 4)
        number += kColourSchemeOffset;
    switch (number) {
    case 0:
        return Frame("BZZ", {0xFF});
    case 1:
        return Frame("BZZ", {0x00});
    case 2:
        return Frame("BRT", {v.backDay});
    case 3:
        return Frame("BRT", {v.backDusk});
    case 4:
        return Frame("BRT", {v.backNight});
    case 5:
        if (v.screenType != 1)
            return {};
        return Frame("BRT", {v.userBrilliance});
    case 12:
        return Frame("MCC", Hex(0x81, v.brightness));
    case 13:
        return Frame("MCC", Hex(0x82, v.contrast, "A"));
    case 14:
        // The settings 0 to 9 go out as one ASCII digit, so 1 is sent as 0x31.
        return Frame("MCC", {0xB3, static_cast<std::uint8_t>('0' + v.colourTemperature)});
    case 15:
        return Frame("MCC", Hex(0xB4, v.redLevel));
    case 16:
        return Frame("MCC", Hex(0xB5, v.greenLevel));
    case 17:
        return Frame("MCC", Hex(0xB6, v.blueLevel));
    case 18:
        return Frame("MCC", {0xD7, '('});
    case 19: // status poll
        if (v.statusPollSwi)
            return Frame("SWI", {});
        return Frame("MCC", {0x81, '?'});
    case 22:
    case 23:
    case 24:
        return Frame("ECD", {static_cast<std::uint8_t>(number - 22)});
    case 30:
    case 32:
        return VideoInput(v.videoInput, number == 32);
    case 31:
    case 33:
        return VideoInput(v.externalVideoInput, number == 33);
    case 36:
        return Frame("TYP", {});
    case kBacklightFloor:
        // The clamp keeps a figure from the calibration file within seven bits: 200 is sent as
        // 127.
        return Frame("BRI", {static_cast<std::uint8_t>(std::clamp(v.backMin, 0, 127))});
    default:
        return {};
    }
}

MonitorCommandValues CurrentMonitorCommandValues()
{
    const TSetupParameters& s = SetupParameters;
    MonitorCommandValues v;
    v.screenType = s.Screentype;
    v.backDay = s.BackDay;
    v.backDusk = s.BackDusk;
    v.backNight = s.BackNight;
    v.brightness = s.Brightness;
    v.contrast = s.Contrast;
    v.colourTemperature = s.Coltemp;
    v.redLevel = s.RedLevel;
    v.greenLevel = s.GreenLevel;
    v.blueLevel = s.BlueLevel;
    v.userBrilliance = MonitorCommands.UserBrilliance;
    v.backMin = MonitorCommands.BackMin;
    v.statusPollSwi = MonitorCommands.reply.MonitorIsHD24T21MEC;
    v.videoInput = MainIniValues.MainWindowIni.ecdisVideoSource;
    // Any selection outside the four sources leaves the input at -1, which produces no frame.
    if (MonitorCommands.SelectedVideoSource >= 0 && MonitorCommands.SelectedVideoSource < 4)
        v.externalVideoInput = MainIniValues.MainWindowIni.otherVideoSource[MonitorCommands.SelectedVideoSource];
    return v;
}

bool MonitorPortOpen()
{
    return MonitorPort() != 0;
}

bool QueueMonitorCommand(int number)
{
    const int port = MonitorPort();
    if (port == 0)
        return false;
    const MonitorCommandValues values = CurrentMonitorCommandValues();
    const std::vector<std::uint8_t> frame = MonitorCommandFrame(number, values);
    if (frame.empty())
        return false;
    bool sent = false;
    // The last argument is 0 for the program's own commands, while RelayCommand passes 1. The
    // direct write takes the port as an index from 0, hence the minus one.
    if (MonitorComOutThread* thread = MonitorComOutThreadInstance())
        sent = thread->QueueCommand(frame.data(), static_cast<int>(frame.size()), 0);
    else
        sent = WriteComPort(port - 1, reinterpret_cast<const char*>(frame.data()), frame.size());
    // The back light of a colour mode comes with its floor; the scheme commands of screen type 2 do not.
    if (values.screenType != 2 && number >= 2 && number <= 4)
        QueueMonitorCommand(kBacklightFloor);
    return sent;
}
