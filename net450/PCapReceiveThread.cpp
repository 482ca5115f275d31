// The capture thread of the IEC 61162-450 input.
#include "net450/PCapReceiveThread.h"

#include "common/PrintfText.h"
#include "net450/ExceptionName.h"
#include "net450/PcapBinding.h"
#include "platform/sys/Thread.h"
#include "platform/win/Cp1252.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <poll.h>

namespace {

constexpr int kSnapshotLength = 65536;
constexpr int kReadTimeoutMs = 100;
constexpr int kEthernetLinkType = 1;

std::string Format(const char* format, const std::string& a, const std::string& b = {})
{
    return PrintfText(format, a.c_str(), b.c_str());
}

// A capture run's early end: the report's text and flags.
struct RunFailure {
    std::string text;
    bool log = true;
    bool failure = true;
};

} // namespace

// What a capture run opens; closed after the run whatever happened.
struct TPCapReceiveThread::Handles {
    pcap_t* capture = nullptr;
    pcap_dumper_t* writer = nullptr;
    // The recording is written aside and takes its name when complete.
    std::string writingName;
    std::string recordName;
    // A live adapter to wait on between non-blocking reads; -1 for files, which never wait.
    int selectable = -1;
};

TPCapReceiveThread::TPCapReceiveThread(QObject* window) : window_(window)
{
    thread_ = StartThread("PCapReceive", ThreadPriority::Lowest, [this] { Execute(); });
}

TPCapReceiveThread::~TPCapReceiveThread()
{
    Terminate();
    WaitFor();
}

void TPCapReceiveThread::WaitFor()
{
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void TPCapReceiveThread::StartCapture(const std::string& address, const std::string& filter, CaptureMode mode,
                                      const std::string& fileName)
{
    Start({address, filter, mode, fileName, {}});
}

void TPCapReceiveThread::StartCaptureFromFile(const std::string& sourceFile, const std::string& filter,
                                              CaptureMode mode, const std::string& fileName)
{
    Start({{}, filter, mode, fileName, sourceFile});
}

void TPCapReceiveThread::Start(Parameters parameters)
{
    {
        std::lock_guard<CriticalSection> hold(lock_);
        parameters_ = std::move(parameters);
    }
    if (capturing_)
        stopRequested_ = true;
    wake_.Set();
}

void TPCapReceiveThread::RequestStop()
{
    stopRequested_ = true;
}

void TPCapReceiveThread::Execute()
{
    try {
        while (!Terminated()) {
            if (wake_.Wait(kReadTimeoutMs) != WAIT_OBJECT_0)
                continue;
            wake_.Reset();
            stopRequested_ = false;
            if (Terminated())
                break;
            Handles h;
            try {
                CaptureRun(h);
            } catch (const std::exception& e) {
                capturing_ = false;
                Report(Format("Error QXE-RECV-101: (%s) %s", ExceptionClassName(e), e.what()), true, true);
            }
            CloseRun(h);
        }
    } catch (const std::exception& e) {
        capturing_ = false;
        Report(Format("Error QXE-RECV-100: (%s) %s", ExceptionClassName(e), e.what()), true, true);
    }
}

void TPCapReceiveThread::CaptureRun(Handles& h)
{
    Parameters p;
    {
        std::lock_guard<CriticalSection> hold(lock_);
        p = parameters_;
    }
    auto fail = [this](const std::string& text, bool log = true) { Report(text, log, true); };
    if (!WinPcapLoaded())
        return fail("Error QXE-RECV-112: WinPCap is not installed");
    const PcapEntryPoints& api = WinPcap();
    char error[PCAP_ERRBUF_SIZE] = {};

    if (p.sourceFile.empty()) {
        if (p.address.empty())
            return fail("Error QXE-RECV-103: No connection IP address specified");
        const std::string address = p.address == "0.0.0.0" ? FirstAdapterAddress() : p.address;
        const std::string adapter = AdapterNameForAddress(address);
        if (adapter.empty())
            return fail(Format("Error QXE-RECV-104: No netword device found for IP %s", address));
        if (Terminated())
            return;
        h.capture = api.open_live(adapter.c_str(), kSnapshotLength, 1, kReadTimeoutMs, error);
        if (!h.capture)
            return fail(Format("Error QXE-RECV-105: Unable to open adapter '%s'", adapter));
        // The library's read time-out does not run while no frame comes on every system; reads are made
        // non-blocking and the adapter is waited on here, so that quiet spells and stop requests are seen.
        if (api.setnonblock(h.capture, 1, error) == 0)
            h.selectable = api.get_selectable_fd(h.capture);
    } else {
        h.capture = api.open_offline(p.sourceFile.c_str(), error);
        if (!h.capture)
            return fail(Format("Error QXE-RECV-105: Unable to open adapter '%s'", p.sourceFile));
    }
    if (api.datalink(h.capture) != kEthernetLinkType)
        return fail("Error QXE-RECV-106: Non-ethernet network detected (unsupported).");
    if (Terminated())
        return;

    if (p.filter.empty())
        return fail("Error QXE-RECV-107: No packet filter specified.");
    bpf_program program{};
    if (api.compile(h.capture, &program, p.filter.c_str(), 1, PCAP_NETMASK_UNKNOWN) < 0)
        return fail("Error QXE-RECV-108: Packet filter syntax error.");
    const int applied = api.setfilter(h.capture, &program);
    api.freecode(&program);
    if (applied < 0)
        return fail("Error QXE-RECV-109: Error setting capture filter.");
    if (Terminated())
        return;

    if (p.mode == 1 && !p.fileName.empty()) {
        h.recordName = p.fileName;
        h.writingName = p.fileName + ".part";
        h.writer = api.dump_open(h.capture, h.writingName.c_str());
        if (!h.writer)
            return fail(Format("Error QXE-RECV-111: Error opening pcap file (%s)", api.geterr(h.capture)),
                        false);
    }
    if (Terminated())
        return;

    Post(WM_CAPTURE_OPENED);
    const bool recording = h.writer && p.mode == 1;
    if (recording)
        Post(WM_CAPTURE_RECORDING);
    capturing_ = true;
    bool quiet = false;
    // A StartCapture that came while this run was being set up ends it too.
    while (!Terminated() && WinPcapLoaded() && !stopRequested_ && !wake_.IsSignalled()) {
        pcap_pkthdr* header = nullptr;
        const u_char* frame = nullptr;
        const int result = api.next_ex(h.capture, &header, &frame);
        if (result < 0 || Terminated())
            break;
        if (result == 0) {
            if (h.selectable >= 0) {
                pollfd adapter{h.selectable, POLLIN, 0};
                if (poll(&adapter, 1, kReadTimeoutMs) != 0)
                    continue;
            }
            if (!quiet)
                Post(WM_CAPTURE_NO_DATA);
            quiet = true;
            continue;
        }
        try {
            if (recording)
                api.dump(reinterpret_cast<u_char*>(h.writer), header, frame);
            if (header->len > static_cast<bpf_u_int32>(kMaxCapturedFrame) || header->caplen < header->len)
                continue;
            quiet = false;
            PutFrame(frame, static_cast<int>(header->caplen));
            PostPackets();
        } catch (const std::exception& e) {
            stopRequested_ = true;
            Report(Format("Error QXE-RECV-102: (%s) %s", ExceptionClassName(e), e.what()), true, false);
            break;
        }
    }
    capturing_ = false;
    // Closed before the message, so that a recording is complete under its name when the window hears of it.
    CloseRun(h);
    Post(WM_CAPTURE_CLOSED);
}

void TPCapReceiveThread::CloseRun(Handles& h)
{
    // The entry points are gone when the library was unloaded under a running capture.
    const PcapEntryPoints& api = WinPcap();
    if (h.writer && api.dump_close) {
        api.dump_close(h.writer);
        h.writer = nullptr;
        // A recording that cannot take its name stays beside it under the writing name.
        std::rename(h.writingName.c_str(), h.recordName.c_str());
    }
    if (h.capture && api.close) {
        api.close(h.capture);
        h.capture = nullptr;
    }
}

void TPCapReceiveThread::Report(const std::string& text, bool log, bool failure)
{
    reportText_ = text;
    reportLog_ = log;
    reportFailure_ = failure;
    Synchronize([this] { ReportToWindow(); });
}

void TPCapReceiveThread::ReportToWindow()
{
    if (Terminated())
        return;
    if (QCoreApplication::closingDown())
        Terminate();
    if (!window_)
        return;
    if (!reportText_.empty()) {
        const QString text = FromCp1252(reportText_);
        const bool log = reportLog_;
        reportText_.clear();
        reportLog_ = false;
        emit StatusReport(text, log);
    }
    if (reportFailure_) {
        reportFailure_ = false;
        emit FailureReport();
    }
}

void TPCapReceiveThread::Synchronize(const std::function<void()>& call)
{
    // The call runs under the state's lock, so once this thread has given up it can no longer start, and
    // while it runs this object cannot go away (its owner waits for this thread first).
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
    };
    auto state = std::make_shared<State>();
    QMetaObject::invokeMethod(
        this,
        [state, call] {
            std::lock_guard<std::mutex> hold(state->mutex);
            if (state->abandoned)
                return;
            call();
            state->finished = true;
            state->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> wait(state->mutex);
    while (!state->finished) {
        if (Terminated()) {
            state->abandoned = true;
            return;
        }
        state->done.wait_for(wait, std::chrono::milliseconds(kReadTimeoutMs));
    }
}
