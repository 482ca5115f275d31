// Reading the sentence sources once per main cycle.
#include "sensors/SensorInput.h"

#include "net450/Manage450Win.h"
#include "net450/T450Receiver.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/LanTextInput.h"
#include "sensors/MainOutput.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorLog.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceByteSource.h"
#include "sensors/SentenceContext.h"
#include "sensors/SentenceDispatcher.h"
#include "sensors/SentenceSource.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <cstring>
#include <string>

void SetSentenceByteSource(int port, ISentenceByteSource* source)
{
    if (port >= 0 && port < kComPortCount)
        DispatcherHandlers.SentenceByteSources[port] = source;
}

namespace {
constexpr std::uint32_t kContactErrors =
    kCommRxOverflow | kCommOverrun | kCommParity | kCommFraming | kCommBreak;
constexpr int kLanRepeatBudget = 128;
constexpr int kQueueReadLength = 1023;
} // namespace

void ApplyInputResultFlags(int flags)
{
    if ((flags & kResultPositionFix) && PositionSensors.PositionSourceChoice != kChoiceDeadRecon) {
        mainWindowState.NewFixReceived = true;
        mainWindowState.LivePositionReceived = true;
        if (mainWindowState.DeadReckoningPanelShown) {
            mainWindowState.DeadReckoningActive = false;
            mainWindowState.DeadReckoningPanelShown = false;
            if (DispatcherHandlers.InputHooks.hideDeadReckoningPanel)
                DispatcherHandlers.InputHooks.hideDeadReckoningPanel();
        }
    }
    if (flags & kResultTargetChanged) {
        mainWindowState.TargetsChanged = true;
        // The targets are drawn anew over the unchanged chart picture.
        mainWindowState.ChartScreenRefreshPending = true;
    }
    if ((flags & kResultHeadingStored) && mainWindowState.InitialsLoaded) {
        const MainOutputLinks links = GetMainOutputLinks();
        if (links.tcpClientsPresent && links.tcpClientsPresent())
            SendHeadingToTcpClients(OwnShipState.heading);
    }
}

namespace {

// Reads of kMaxReadCount bytes a port may take in one cycle: 16 KB every 100 ms is far above what a
// 115,200-baud line brings, and still leaves the other ports and the rest of the cycle their time.
constexpr int kReadsPerPortCycle = 16;
constexpr std::uint32_t kLostInputErrors = kCommRxOverflow | kCommOverrun;

// The driver or the UART lost received characters: counted per port, the first loss of a port logged.
void NoteLostInput(int port, std::uint32_t errors)
{
    if ((errors & kLostInputErrors) == 0)
        return;
    if (DispatcherHandlers.SentenceCounts.InputLost[port]++ == 0)
        SensorLog("<ReadComPort> COM" + std::to_string(port + 1) + ": received characters were lost");
}

// One read of at most n bytes into the port's receive buffer, routed as its port is configured; the count
// read.
int ReadAndRoute(int port, ISentenceByteSource* device, int n)
{
    SentenceAssembler& a = DispatcherHandlers.SentenceAssemblers[port];
    int count = 0;
    {
        std::mutex* lock = device->WriteLock();
        if (lock)
            lock->lock();
        count = device->ReadBytes(a.receiveBuffer, n);
        if (lock)
            lock->unlock();
    }
    if (count < 0)
        count = 0;
    if (count > n)
        count = n;
    a.receiveCount = count;
    a.receiveBuffer[count] = '\0';
    if (count == 0)
        return 0;

    if (SensorInputSettings.monitor_forward_port == port + 1) {
        if (DispatcherHandlers.InputHooks.handleMonitorReply)
            DispatcherHandlers.InputHooks.handleMonitorReply(port, true, a.receiveBuffer, count);
        return count;
    }
    if (SlotSourceIs(kSlotBridgeMonitor, port)) {
        if (DispatcherHandlers.InputHooks.handleMonitorReply)
            DispatcherHandlers.InputHooks.handleMonitorReply(port, false, a.receiveBuffer, count);
        return count;
    }
    ApplyInputResultFlags(ParseSentenceStream(port, kNoQueue));
    return count;
}

int ReadCountOf(const CommStatus& status)
{
    return status.waiting > 1023 ? kMaxReadCount : (status.waiting < 0 ? 0 : status.waiting);
}

} // namespace

void ReadComPort(int port)
{
    if (port < 0 || port >= kComPortCount)
        return;
    ISentenceByteSource* device = DispatcherHandlers.SentenceByteSources[port];
    if (device == nullptr)
        return;
    CommStatus status = device->GetCommStatus();
    int n = ReadCountOf(status);

    // The alarm contact input carries no sentences: any byte or line error is one press of the remote
    // silence input.
    if (SetupParameters.port_alarm == port && SetupParameters.alarm_com_type == 0) {
        if ((status.errors & kContactErrors) != 0 || n > 0) {
            if (SetupParameters.remote_silence) {
                if (DispatcherHandlers.SensorAlerts.silenceAll)
                    DispatcherHandlers.SensorAlerts.silenceAll();
            } else if (DispatcherHandlers.SensorAlerts.alertKey) {
                DispatcherHandlers.SensorAlerts.alertKey(true, true, 0);
            }
        }
        device->PurgeInput();
        return;
    }
    // What the port holds is read in this cycle, up to the bound; what lies beyond it waits in the driver
    // for the next cycle. Only a full read asks the port again.
    NoteLostInput(port, status.errors);
    for (int reads = 0; n > 0 && reads < kReadsPerPortCycle; ++reads) {
        if (ReadAndRoute(port, device, n) < kMaxReadCount)
            return;
        status = device->GetCommStatus();
        NoteLostInput(port, status.errors);
        n = ReadCountOf(status);
    }
}

bool ReadLanInput(int input)
{
    if (input < 0 || input >= kLanInputCount)
        return false;
    LanTextInputRecord& in = LanTextInput[input];
    const std::size_t length = in.text.size();
    if (length == 0 || in.readPosition > length)
        return false;
    std::size_t n = length - in.readPosition;
    if (n > static_cast<std::size_t>(kMaxReadCount))
        n = kMaxReadCount;
    const int source = kSourceLan1 + input;
    SentenceAssembler& a = DispatcherHandlers.SentenceAssemblers[source];
    std::memcpy(a.receiveBuffer, in.text.data() + in.readPosition, n);
    a.receiveBuffer[n] = '\0';
    a.receiveCount = static_cast<int>(n);
    in.readPosition += n;
    ApplyInputResultFlags(ParseSentenceStream(source, kNoQueue));
    return in.readPosition < length;
}

bool ReadIec450Queues()
{
    const Iec450Reception* window = Manage450Win;
    if (window == nullptr || window->receiver == nullptr || window->queueCount <= 0 || !window->ready)
        return false;
    bool full = false;
    SentenceAssembler& a = DispatcherHandlers.SentenceAssemblers[kSourceNetwork];
    for (int i = 0; i < window->queueCount; ++i) {
        if (!window->receiver->QueueHasData(i))
            continue;
        int length = kQueueReadLength;
        if (!window->receiver->ReadQueue(i, a.receiveBuffer, length) || length <= 0)
            continue;
        if (length > kQueueReadLength)
            length = kQueueReadLength;
        if (length >= kQueueReadLength)
            full = true;
        a.receiveCount = length;
        ApplyInputResultFlags(ParseSentenceStream(kSourceNetwork, i));
    }
    return full;
}

void ReadSentenceInputs()
{
    for (int port = 0; port < kComPortCount; ++port)
        if (DispatcherHandlers.SentenceByteSources[port] != nullptr)
            ReadComPort(port);
    int repeats = 0;
    for (int input = 0; input < kLanInputCount; ++input) {
        bool more = ReadLanInput(input);
        while (more && repeats < kLanRepeatBudget) {
            ++repeats;
            more = ReadLanInput(input);
        }
        LanTextInput[input].text.clear();
        LanTextInput[input].readPosition = 0;
    }
    ReadIec450Queues();
}
