// The network input window's input side: the once-a-second state machine, opening and stopping the capture,
// the receive queues from the sensor slots and the frames moved from the capture ring into the receiver.
#include "net450/Manage450Win.h"

#include "net450/ExceptionName.h"
#include "net450/NetworkConfig.h"
#include "net450/ReceiverQueueMap.h"
#include "net450/SensorIecSlots.h"

#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cstring>

namespace {

// Seconds until the next attempt to open the input after `failures` failed ones.
int OpenBackOff(int failures)
{
    // Counts 0 to 9 wait ten seconds, 10 to 19 a minute, 20 to 29 an hour, and from 30 on a day.
    // OnCaptureOpened and Reconfigure set the count back to 0 and with it the shortest wait.
    if (failures < 10)
        return 10;
    if (failures < 20)
        return 60;
    if (failures < 30)
        return 3600;
    return 86400;
}

} // namespace

// The constructor connects the capture thread's messages here through a queued connection, so the
// handlers run from the window's event loop and may touch widgets. Unknown messages are ignored.
void TManage450Win::Dispatch(unsigned message)
{
    switch (message) {
    case WM_CAPTURE_PACKETS:
        return OnCapturePackets();
    case WM_CAPTURE_NO_DATA:
        return OnCaptureNoData();
    case WM_CAPTURE_OPENED:
        return OnCaptureOpened();
    case WM_CAPTURE_CLOSED:
        return OnCaptureClosed();
    case WM_CAPTURE_RECORDING:
        return OnCaptureRecording();
    default:
        return;
    }
}

void TManage450Win::OnCapturePackets()
{
    // PacketsSeen is raised only on the change from quiet to busy. Timer1SecTimer consumes it and
    // then shows "Active".
    if (QuietSeen) {
        QuietSeen = false;
        PacketsSeen = true;
    }
    DrainCapture();
}

void TManage450Win::OnCaptureNoData()
{
    // Frames still waiting are handed on even though the line is quiet. The failover countdown
    // restarts only when quiet begins; restarting it on every such message could keep it from ever
    // running out.
    const bool wasQuiet = QuietSeen;
    DrainCapture();
    if (!wasQuiet) {
        QuietSeen = true;
        FailoverCountdown = FailoverStart();
    }
}

void TManage450Win::OnCaptureOpened()
{
    // The input counts as open from here, but ready stays as it is: Timer1SecTimer sets it on its
    // next tick.
    InputOpen = true;
    QuietSeen = true;
    FailoverCountdown = FailoverStart();
    FailureCount = 0;
    SetStatus("Input connected", false);
}

void TManage450Win::OnCaptureClosed()
{
    InputOpen = false;
    ready = false;
    ActiveShown = false;
    QuietSeen = true;
    // Timer1SecTimer counts 2, 1, 0 and opens the input again on the second tick.
    OpenCountdown = 2;
    // A negative value switches the recording countdown off, so a closed input does not later
    // restart itself through it.
    RecordSecondsLeft = -1;
    FailoverCountdown = FailoverStart();
    SetStatus("Input disconnected", false);
}

void TManage450Win::OnCaptureRecording()
{
    SetStatus("Logging input to file", false);
    // Counted down by Timer1SecTimer, which returns to a capture without a file when it reaches 0.
    RecordSecondsLeft = 60;
}

void TManage450Win::FailureReported()
{
    ++FailureCount;
    RecordSecondsLeft = -1;
    // With a backup address, every failure swaps the address for the next attempt. Without one the
    // flag stays put.
    if (!NetConfig.backup_iec_ip.empty())
        UseBackup = !UseBackup;
}

void TManage450Win::DrainCapture()
{
    if (!Thread)
        return;
    CapturedFrame frame;
    int dropped = 0;
    // The ring is emptied completely on each call. The payload is passed in place and its length
    // excludes the headers: a frame of 100 bytes with offset 42 hands over 58. A missing and a bad
    // checksum are reported to the receiver as one condition.
    while (Thread->GetFrame(frame, dropped)) {
        // The ring keeps a zero byte after every frame: the payload is a terminated text.
        Receiver.ProcessDatagram(frame.port, reinterpret_cast<char*>(frame.data + frame.payloadOffset),
                                 frame.length - frame.payloadOffset, dropped,
                                 frame.checksumMissing != 0 || frame.checksumBad != 0);
    }
}

void TManage450Win::LoadReceiverQueues()
{
    try {
        // -1 marks a slot without a queue. All slots are reset first, so an index from the former
        // configuration cannot point into the new queues.
        std::fill(std::begin(SensorIecSlots.iec_queue_data), std::end(SensorIecSlots.iec_queue_data), -1);
        Receiver.RemoveQueues();
        // The distinct (port, SFI) pairs in queue order; every qualifying slot gets its pair's index.
        const std::vector<QueueSource> sources = MapReceiverQueues();
        // The queues must be added in exactly this order, since the slots already hold positions
        // in this list as their queue numbers.
        for (const QueueSource& source : sources)
            if (!Receiver.AddQueue(source.first, source.second.c_str())) {
                std::fill(std::begin(SensorIecSlots.iec_queue_data), std::end(SensorIecSlots.iec_queue_data),
                          -1);
                SetStatus("Failed to add receiver queues from config.", true);
                return;
            }
        // Cross-check: a slot with a port and an SFI of exactly six characters must have received
        // a queue. The bound of 7 lets strnlen tell six characters from more without reading
        // further.
        for (int slot = 0; slot < 30; ++slot)
            if (SensorIecSlots.SensorIecPort[slot] != 0 &&
                strnlen(SensorIecSlots.SensorIecSfi[slot], 7) == 6 &&
                SensorIecSlots.iec_queue_data[slot] < 0) {
                SetStatus("Receiver queue SF sensor mapping failure.", true);
                return;
            }
        // Reached only when every queue was added and every slot checked, so the early returns
        // above leave the previous count standing.
        queueCount = Receiver.QueueCount();
    } catch (const std::exception&) {
        Receiver.RemoveQueues();
    }
}

// The work is spread over later timer ticks: the cleared ConfigLoaded makes Timer1SecTimer read
// the settings and rebuild the queues, and the countdown then opens the input with a fresh filter.
void TManage450Win::Reconfigure()
{
    try {
        ConfigLoaded = false;
        StopInput();
        OpenCountdown = 2;
        FailureCount = 0;
    } catch (const std::exception& e) {
        SetStatus("Error QXE-605: " + ExceptionClassName(e), true);
    }
}

bool TManage450Win::StartInput(CaptureMode mode, const std::string& fileName)
{
    bool started = false;
    if (!Thread) {
        SetStatus("Error QXE-102: Receive thread not running", true);
    } else {
        try {
            // An empty filter means there is nothing to receive yet. It counts as a failed start,
            // so the waits between attempts grow.
            const std::string filter = CaptureFilter(mode);
            if (filter.empty()) {
                SetStatus("Configure a sensor for SF input fully to start reception", false);
            } else {
                // Set before the capture starts, so that the first packets register as a change
                // from quiet to busy.
                QuietSeen = true;
                const bool backup = UseBackup && !NetConfig.backup_iec_ip.empty();
                Thread->StartCapture(backup ? NetConfig.backup_iec_ip : NetConfig.iec_ip, filter, mode,
                                     fileName);
                // True only means that the thread took the request. Success is reported later
                // through OnCaptureOpened.
                started = true;
            }
        } catch (const std::exception& e) {
            SetStatus("Error QXE-100: " + ExceptionClassName(e), true);
        }
    }
    if (!started) {
        ++FailureCount;
        if (!NetConfig.backup_iec_ip.empty())
            UseBackup = !UseBackup;
    }
    return started;
}

// Recording and the set-up program ask for the wide filter, the display program's normal capture
// for the narrow one.
std::string TManage450Win::CaptureFilter(CaptureMode mode) const
{
    return Receiver.CaptureFilterText(mode == 1 || host_.setupCopy);
}

// Replays a file through the same thread and filter as live input. Unlike StartInput, a refusal
// here neither raises FailureCount nor changes the address.
bool TManage450Win::ReplayCapture(const std::string& sourceFile)
{
    const std::string filter = CaptureFilter(0);
    if (!Thread || filter.empty())
        return false;
    QuietSeen = true;
    Thread->StartCaptureFromFile(sourceFile, filter, 0, std::string());
    return true;
}

// This only asks the thread to stop. InputOpen stays true until OnCaptureClosed runs.
void TManage450Win::StopInput()
{
    if (!Thread) {
        SetStatus("Error QXE-107: Receive thread not running", true);
        return;
    }
    try {
        Thread->RequestStop();
    } catch (const std::exception& e) {
        SetStatus("Error QXE-106: " + ExceptionClassName(e), true);
    }
}

void TManage450Win::Timer1SecTimer()
{
    // Until the host reports its start-up as done, nothing below runs; a host without this
    // callback starts at once.
    if (host_.startUpDone && !host_.startUpDone())
        return;
    if (!StartingShown) {
        ready = false;
        SetStatus("IEC 61162-450 handler starting...", false);
        StartingShown = true;
    }
    if (!ConfigLoaded) {
        ready = false;
        SetStatus("Loading IEC 61162-450 config...", false);
        try {
            if (host_.reloadNetworkConfig)
                host_.reloadNetworkConfig();
            // Only the first six characters count as the own SFI, and a shorter or empty setting
            // is passed on as it is.
            Receiver.SetOwnSfi(NetConfig.system_function_id.substr(0, 6).c_str());
            Receiver.RemoveQueues();
            LoadReceiverQueues();
            SetStatus("Config loaded", false);
            // Set last, so an exception on the way leaves it false and the loading is tried again
            // a second later.
            ConfigLoaded = true;
        } catch (const std::exception& e) {
            SetStatus("Error QXE-802: " + ExceptionClassName(e), true);
        }
    }
    if (NetConfig.iec_ip.empty()) {
        SetStatus("Please configure network settings", false);
        return;
    }
    // A negative value turns trimming off. After each trim the next one is due 86400 ticks, or one
    // day, later.
    if (LogTrimCountdown >= 0 && --LogTrimCountdown == 0) {
        TrimLogFile();
        LogTrimCountdown = 86400;
    }
    const bool wasOpen = InputOpen;
    if (!InputOpen) {
        // After an attempt at count 0 the next tick makes it -1, and the one after sets the wait
        // and takes off the first second. A wait of 10 thus puts attempts 11 ticks apart. The
        // failover countdown is set 60 longer, so it does not run out before that attempt.
        if (OpenCountdown < 0) {
            OpenCountdown = OpenBackOff(FailureCount);
            FailoverCountdown = NetConfig.backup_iec_ip.empty() ? -1 : OpenCountdown + 60;
        }
        if (OpenCountdown >= 0 && --OpenCountdown == 0) {
            SetStatus("Opening input", false);
            ready = false;
            StartInput(0, std::string());
        }
    }
    // The countdown stands still while data flows, that is while the input is both ready and shown
    // as active.
    if ((!ActiveShown || !ready) && FailoverCountdown >= 0 && --FailoverCountdown == 0) {
        ready = false;
        if (Thread)
            Thread->RequestStop();
        UseBackup = !UseBackup;
        SetStatus("QXE-RECV-110: No data, switching input to " +
                      (UseBackup ? NetConfig.backup_iec_ip : NetConfig.iec_ip),
                  true);
        StartInput(0, std::string());
        return;
    }
    if (!wasOpen)
        return;
    // The first tick that finds the input open sets ready, and only from then on may readers use
    // the queues.
    if (!ready) {
        SetStatus("Ready", false);
        ready = true;
    } else if (PacketsSeen) {
        if (!ActiveShown)
            SetStatus("Active", false);
        ActiveShown = true;
        PacketsSeen = false;
    } else if (QuietSeen && ActiveShown) {
        SetStatus("Idle", false);
        ActiveShown = false;
    }
    if (isVisible() && PageControl1->currentIndex() == kTabStatus)
        RefreshStatus(true);
    else if (isVisible() && PageControl1->currentIndex() == kTabScan)
        RefreshScan();
    // OnCaptureRecording sets 60, so the first text shown says 59 seconds left. At 0 the button is
    // released and the input restarted without a file; the next tick makes the value -1 and the
    // countdown rests.
    if (RecordSecondsLeft >= 0) {
        --RecordSecondsLeft;
        if (RecordSecondsLeft > 0) {
            SetStatus(
                QString::asprintf("Logging input to file (%d seconds left)", RecordSecondsLeft).toStdString(),
                false);
        } else if (RecordSecondsLeft == 0) {
            if (sbFileLog->isChecked()) {
                const QSignalBlocker quiet(sbFileLog);
                sbFileLog->setChecked(false);
            }
            StartInput(0, std::string());
        }
    }
}
