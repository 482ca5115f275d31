// Bytes received from the bridge monitor and from a second monitor controller.
#include "sensors/MonitorReply.h"

#include "sensors/DispatcherHandlers.h"
#include "sensors/MonitorCommands.h"
#include "sensors/OutputThreads.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SerialPortTable.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Rebuilds frames byte by byte from two serial directions and acts on those whose check bytes
// agree. HandleMonitorReply keeps one reception per port; a finished controller command goes
// through RelayCommand to the monitor, and a finished monitor answer goes through TakeReply, which
// learns the model and may pass the answer back. Both directions update the shared
// MonitorCommands. InstallMonitorReplyHandling has to run before the input hook delivers bytes
// here.
constexpr std::uint8_t kCommandStart = 0x07;
constexpr std::uint8_t kAcknowledge = 0x06;
constexpr std::uint8_t kNotAcknowledged = 0x15;
// Position of the header check, behind the six header bytes 0 to 5; data starts at 7.
constexpr int kHeaderEnd = 6;
// With 74 data bytes the data check lands at position 81, still inside the buffer that ends at
// kLastPosition.
constexpr int kMaxData = 74;
constexpr int kLastPosition = 82;
constexpr int kPresenceSeconds = 30;

// One port's frame in reception.
struct FrameReception {
    bool inFrame = false;
    int position = 0;
    // Runs over the header first and starts again from 0 for the data.
    std::uint8_t sum = 0;
    std::array<std::uint8_t, kLastPosition + 1> bytes{};
};
// Kept between calls, so a frame split over several reads is still completed.
std::array<FrameReception, kComPortCount> receptions;

bool OpenWithHandle(int port)
{
    return port >= 1 && port <= kComPortCount && SerialPorts.open[port - 1] &&
           SerialPorts.handle[port - 1].load() != nullptr;
}

bool CodeIs(const std::uint8_t* frame, const char* code)
{
    return std::memcmp(frame + 2, code, 3) == 0;
}

// A controller's command goes to the monitor; a BRT command sets the back light it asks for.
void RelayCommand(const std::uint8_t* frame, int length)
{
    if (MonitorComOutThread* monitor = MonitorComOutThreadInstance())
        monitor->QueueCommand(frame, length, 1);
    // The length is tested first because without data, byte 7 is not part of this frame and may be
    // left from an earlier one.
    if (CodeIs(frame, "BRT") && frame[5] > 0)
        MonitorCommands.MonitorBacklight = frame[7];
}

// The monitor's answer: the model once, then back to the controller when it answers the controller's
// command (or is an unasked back-light report).
void TakeReply(const std::uint8_t* frame, int length)
{
    const int n = frame[5];
    // Only an acknowledged answer names the model, and a model once learned stays until
    // ResetMonitorReplies.
    if (MonitorCommands.reply.MonitorModel.empty() && frame[0] == kAcknowledge && CodeIs(frame, "TYP")) {
        MonitorCommands.reply.MonitorModel.assign(reinterpret_cast<const char*>(frame + 7),
                                                  static_cast<std::size_t>(n));
        // A prefix match: further characters after the first ten do not matter.
        MonitorCommands.reply.MonitorIsHD24T21MEC =
            MonitorCommands.reply.MonitorModel.size() > 9 &&
            MonitorCommands.reply.MonitorModel.compare(0, 10, "HD24T21MEC") == 0;
    }
    MonitorComOutThread* monitor = MonitorComOutThreadInstance();
    MonFwdComOutThread* forward = MonFwdComOutThreadInstance();
    // Without a working forward port and both threads the answer ends here, so MonitorBacklight is
    // not taken from it either.
    if (!OpenWithHandle(SensorInputSettings.monitor_forward_port) || monitor == nullptr || forward == nullptr)
        return;
    TMonitorComData asked;
    if (monitor->TakeLastCommand(asked)) {
        // Compares address and code but skips the start byte, which differs between a command (07)
        // and its answer (06 or 15). An answer that does not match the taken command is not
        // forwarded, not even a BRT report.
        if (std::memcmp(asked.data + 1, frame + 1, 4) == 0)
            forward->QueueCommand(frame, length);
    } else if (CodeIs(frame, "BRT")) {
        forward->QueueCommand(frame, length);
    }
    if (frame[0] == kAcknowledge && CodeIs(frame, "BRT") && n > 0)
        MonitorCommands.MonitorBacklight = frame[7];
}

bool StartsFrame(std::uint8_t b, bool fromForward)
{
    return fromForward ? b == kCommandStart : b == kAcknowledge || b == kNotAcknowledged;
}

} // namespace

int HandleMonitorReply(int port, bool fromForward, const char* bytes, int count)
{
    // The port is an index from 0 here, whereas OpenWithHandle takes a number from 1.
    if (port < 0 || port >= kComPortCount || bytes == nullptr || count <= 0)
        return 0;
    // Any bytes from the monitor prove its presence, even before a frame is complete.
    if (!fromForward)
        MarkSensorData(kAgeBridgeMonitor, kPresenceSeconds);
    else if (!OpenWithHandle(ComPortOfSlot(kMonitorPortSlot)) || MonitorComOutThreadInstance() == nullptr)
        return 0;
    FrameReception& r = receptions[static_cast<std::size_t>(port)];
    for (int i = 0; i < count; ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (!r.inFrame) {
            if (!StartsFrame(b, fromForward))
                continue;
            r.inFrame = true;
            r.position = 0;
            r.sum = 0;
        }
        r.bytes[static_cast<std::size_t>(r.position)] = b;
        // Until byte 5 has arrived this is a leftover of the previous frame; it is used only from
        // position 6 on.
        const int n = r.bytes[5];
        bool complete = false;
        if (r.position < kHeaderEnd) {
            r.sum = static_cast<std::uint8_t>(r.sum + b);
        } else if (r.position == kHeaderEnd) {
            const std::uint8_t address = r.bytes[1];
            // The length limit protects the buffer, as the following positions are counted from n.
            const bool good = StartsFrame(r.bytes[0], fromForward) && (address <= 15 || address == 0xFF) &&
                              n <= kMaxData && b == static_cast<std::uint8_t>(~r.sum);
            if (!good) {
                r.inFrame = false;
                continue;
            }
            r.sum = 0;
            complete = n == 0;
        } else if (r.position < n + 7) {
            // With n = 1, position 7 is data and position 8 the check, which gives a length of 9.
            r.sum = static_cast<std::uint8_t>(r.sum + b);
        } else {
            if (b != static_cast<std::uint8_t>(~r.sum)) {
                r.inFrame = false;
                continue;
            }
            complete = true;
        }
        if (complete) {
            const int length = n == 0 ? 7 : n + 8;
            if (fromForward)
                RelayCommand(r.bytes.data(), length);
            else
                TakeReply(r.bytes.data(), length);
            r.inFrame = false;
            continue;
        }
        if (++r.position > kLastPosition)
            r.inFrame = false;
    }
    return 0;
}

void ResetMonitorReplies()
{
    // MonitorBacklight is left as it stands; only receptions and model are forgotten.
    receptions = {};
    MonitorCommands.reply.MonitorModel.clear();
    MonitorCommands.reply.MonitorIsHD24T21MEC = false;
}

void InstallMonitorReplyHandling()
{
    DispatcherHandlers.InputHooks.handleMonitorReply = [](int port, bool fromForward, const char* bytes,
                                                          int count) {
        HandleMonitorReply(port, fromForward, bytes, count);
    };
}
