/*
 * Keeps a local picture of the keypad device and answers the driver entries from it. Incoming
 * datagrams are split into lines, and each line updates one field or queue of State. The reading
 * entries poll the link first, so they see the newest state, while the writing entries send a line
 * at once. State.lock guards the picture and is not held while polling or sending.
 * OpenKeypadDriver has to succeed before the entries are of use.
 */
#include "platform/devices/KeypadDriver.h"

#include "platform/devices/DeviceLink.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

namespace devices {

namespace {

constexpr int kAnswerWaitMs = 1000;
// Both flags lie above the low byte, so they can be combined with a status without touching its
// bits.
constexpr int kKeyWaiting = 0x200;
constexpr int kKeyboardBusy = 0x400;

struct Keyboard {
    int status = 0;
    bool busy = false;
    // The mask the program last set; the device does not report it.
    int led = 0;
    std::deque<int> keys;
};

struct DriverState {
    std::mutex lock;
    int panelStatus = 0;
    std::deque<int> commands;
    Keyboard keyboards[2];
    int cameraStatus = 0;
    int cameraError = 0;
    std::string fovpt;
    // Set by each FOVPT line and cleared when the text is read, so one report is delivered once.
    bool fovptFresh = false;
};

DeviceLink LinkKeypadDriver;
DriverState State;

int Number(const std::string& text)
{
    // Base 0 accepts decimal, hex and octal: "0x1F" gives 31 and "010" gives 8. Text without a
    // number gives 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 0));
}

void TakeKeypadDriver(const std::string& line)
{
    const auto space = line.find(' ');
    const std::string word = line.substr(0, space);
    // A word without a space has an empty rest, so "PANEL" alone sets the status to 0. Unknown
    // words fall through and are ignored.
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    const std::lock_guard<std::mutex> hold(State.lock);
    if (word == "PANEL")
        State.panelStatus = Number(rest);
    else if (word == "CMD")
        State.commands.push_back(Number(rest));
    else if (word == "KB1" || word == "KB2")
        State.keyboards[word[2] - '1'].status = Number(rest);
    else if (word == "KEY1" || word == "KEY2")
        State.keyboards[word[3] - '1'].keys.push_back(Number(rest));
    else if (word == "BUSY1" || word == "BUSY2")
        State.keyboards[word[4] - '1'].busy = Number(rest) != 0;
    else if (word == "CAM")
        State.cameraStatus = Number(rest);
    else if (word == "CAMERR")
        State.cameraError = Number(rest);
    else if (word == "FOVPT") {
        // Cut to 63 characters, so that the text and its terminator fit the 64-byte buffer of the
        // caller.
        State.fovpt = rest.substr(0, kFovPtBufferSize - 1);
        State.fovptFresh = true;
    }
}

// A datagram may carry several lines (the answer to "HELLO" carries the whole state).
void TakeDatagram(const std::string& datagram)
{
    std::size_t start = 0;
    while (start < datagram.size()) {
        std::size_t end = datagram.find('\n', start);
        if (end == std::string::npos)
            end = datagram.size();
        // Skips empty lines. The last line needs no newline, since the end of the datagram closes
        // it.
        if (end > start)
            TakeKeypadDriver(datagram.substr(start, end - start));
        start = end + 1;
    }
}

void Update()
{
    LinkKeypadDriver.Poll(TakeDatagram);
}

// Reads the state after taking in what the driver sent.
template <class Read> int Polled(Read read)
{
    // Must run before the lock is taken: the line handler locks State.lock itself and would
    // deadlock.
    Update();
    const std::lock_guard<std::mutex> hold(State.lock);
    return read(State);
}

// The oldest queued word, taken off the queue; 0 when there is none.
int TakeFirst(std::deque<int>& queue)
{
    // The caller holds State.lock. A queued word of 0 looks the same as an empty queue.
    if (queue.empty())
        return 0;
    const int word = queue.front();
    queue.pop_front();
    return word;
}

void PutKeypadDriver(const std::string& line)
{
    LinkKeypadDriver.Send(line);
}

int PanelStat()
{
    return Polled([](DriverState& s) { return s.panelStatus; });
}

int PanelCmd()
{
    return Polled([](DriverState& s) { return TakeFirst(s.commands); });
}

void PanelPut(const char* text)
{
    PutKeypadDriver(std::string("PUT ") + (text ? text : ""));
}

int KeyboardStat(int n)
{
    return Polled([n](DriverState& s) {
        const Keyboard& k = s.keyboards[n];
        // The device's bits above the low byte are masked off so that they cannot pass for the
        // flags. Status 0x141 with a key waiting and not busy gives 0x41 | 0x200 = 0x241.
        return (k.status & 0xFF) | (k.keys.empty() ? 0 : kKeyWaiting) | (k.busy ? kKeyboardBusy : 0);
    });
}

int KeyboardKey(int n)
{
    return Polled([n](DriverState& s) { return TakeFirst(s.keyboards[n].keys); });
}

void KeyboardLed(int n, int mask)
{
    {
        // The lock covers just the stored mask and is released before the send.
        const std::lock_guard<std::mutex> hold(State.lock);
        State.keyboards[n].led = mask;
    }
    PutKeypadDriver("LED" + std::to_string(n + 1) + " " + std::to_string(mask));
}

int KeyboardLedOf(int n)
{
    const std::lock_guard<std::mutex> hold(State.lock);
    return State.keyboards[n].led;
}

int CameraStat()
{
    return Polled([](DriverState& s) { return s.cameraStatus; });
}

int CameraError()
{
    return Polled([](DriverState& s) { return s.cameraError; });
}

int CameraFovPt(char* buffer)
{
    return Polled([buffer](DriverState& s) {
        // Returns 0 and leaves the buffer as it was when there is no buffer or no new report; a
        // null buffer does not use the report up.
        if (!buffer || !s.fovptFresh)
            return 0;
        s.fovptFresh = false;
        std::memcpy(buffer, s.fovpt.c_str(), s.fovpt.size() + 1);
        return 1;
    });
}

} // namespace

bool OpenKeypadDriver(std::uint16_t devicePort, KeypadDriverEntries* entries)
{
    CloseKeypadDriver();
    if (!LinkKeypadDriver.Open(devicePort))
        return false;
    // The device answers to the port a datagram came from, so the program has to speak first.
    PutKeypadDriver("HELLO");
    if (!LinkKeypadDriver.WaitForDatagram(kAnswerWaitMs)) {
        LinkKeypadDriver.Close();
        return false;
    }
    // Takes in the answer before the entries are handed out, so the first readings already reflect
    // it.
    Update();
    KeypadDriverEntries e;
    e.VFKBGetStat = PanelStat;
    e.VFKBGetCmd = PanelCmd;
    e.VFKBPutString = PanelPut;
    // The entries take no keyboard number, so captureless lambdas fix it: index 0 for the first
    // keyboard, 1 for the second.
    e.VKKBGetStat = [] { return KeyboardStat(0); };
    e.VKKBGetKB = [] { return KeyboardKey(0); };
    e.VKKBPutLedCmd = [](int mask) { KeyboardLed(0, mask); };
    e.VKKBGetLED = [] { return KeyboardLedOf(0); };
    e.VKKB2GetStat = [] { return KeyboardStat(1); };
    e.VKKB2GetKB = [] { return KeyboardKey(1); };
    e.VKKB2PutLedCmd = [](int mask) { KeyboardLed(1, mask); };
    e.VKKB2GetLED = [] { return KeyboardLedOf(1); };
    e.VNN3GetStat = CameraStat;
    e.VNN3GetError = CameraError;
    e.VNN3PutCmd = [](int command) { PutKeypadDriver("CAMCMD " + std::to_string(command)); };
    e.VNN3GetFOVPT = CameraFovPt;
    e.VNN3PutTP = [](const char* text) { PutKeypadDriver(std::string("TP ") + (text ? text : "")); };
    e.VNN3PutCurOBJ = [](const char* a, const char* b) {
        // A tab separates the texts, since either may contain spaces. Null is sent as empty text.
        PutKeypadDriver(std::string("OBJ ") + (a ? a : "") + "\t" + (b ? b : ""));
    };
    e.VNN3SetResetPan = [](int on) { PutKeypadDriver("RESETPAN " + std::to_string(on)); };
    *entries = e;
    return true;
}

void CloseKeypadDriver()
{
    LinkKeypadDriver.Close();
    const std::lock_guard<std::mutex> hold(State.lock);
    State.panelStatus = 0;
    State.commands.clear();
    // Also drops queued keys and the lamp masks, so nothing from this session shows up after the
    // next open.
    for (Keyboard& k : State.keyboards)
        k = Keyboard{};
    State.cameraStatus = State.cameraError = 0;
    State.fovpt.clear();
    State.fovptFresh = false;
}

} // namespace devices
