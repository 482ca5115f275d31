// The capture thread of the IEC 61162-450 input: captures the configured transmission groups from an
// adapter (or a capture file), checks each frame's UDP checksum, fills the ring the network window empties,
// records to a capture file on request and tells the window what happens.
#pragma once

#include "net450/CaptureRing.h"
#include "platform/sys/Event.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

// 0: live capture; 1: live capture recorded to a capture file.
using CaptureMode = int;

// What the capture thread posts to the window (the numbers the window's message map routes by).
constexpr unsigned WM_CAPTURE_PACKETS = 33134;   // frames were put (also when the ring was full); one
                                                 // waits at a time, the window drains the ring on it
constexpr unsigned WM_CAPTURE_NO_DATA = 33135;   // a read timed out; once per quiet spell
constexpr unsigned WM_CAPTURE_OPENED = 33136;    // source open and filtered, capture begins
constexpr unsigned WM_CAPTURE_CLOSED = 33137;    // the capture loop has ended
constexpr unsigned WM_CAPTURE_RECORDING = 33138; // right after OPENED, when the capture file is open

class TPCapReceiveThread : public QObject {
    Q_OBJECT
public:
    // The thread starts at once and idles until StartCapture. `window` receives the synchronous reports;
    // without one they are dropped. Create it on the window's thread.
    explicit TPCapReceiveThread(QObject* window);
    // Terminates and waits for the thread.
    ~TPCapReceiveThread() override;

    // Window thread. Ends a running capture and starts a new one on the adapter carrying `address`
    // ("0.0.0.0": the first adapter with an address), with the filter expression; mode 1 records to
    // `fileName` (nothing is recorded when it is empty).
    void StartCapture(const std::string& address, const std::string& filter, CaptureMode mode,
                      const std::string& fileName);
    // The same with a capture file as the source: its frames pass the filter, the checks and the ring as
    // live ones do, and the capture ends at the end of the file.
    void StartCaptureFromFile(const std::string& sourceFile, const std::string& filter, CaptureMode mode,
                              const std::string& fileName);
    // Ends the running capture; the thread then waits for the next StartCapture.
    void RequestStop();

    // Window thread: the oldest waiting frame and the frames dropped since the last call. The window has
    // taken up the packets message: a frame put from now on posts the next one.
    bool GetFrame(CapturedFrame& slot, int& dropped)
    {
        packetsPosted_ = false;
        return ring_.Get(slot, dropped);
    }
    // Capture thread: a frame into the ring.
    void PutFrame(const std::uint8_t* frame, int length) { ring_.Put(frame, length); }

    // The thread framework's controls: ask to end, wait for the end.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    void WaitFor();
    bool Capturing() const { return capturing_; }

signals:
    // One of the WM_CAPTURE_* numbers; emitted on the capture thread, so a window connects it queued.
    void CaptureMessage(unsigned message);
    // Emitted on the window thread while the capture thread waits (see ReportToWindow): the status text
    // for the window, and whether it goes to the log file.
    void StatusReport(const QString& text, bool log);
    // The capture run failed: the window counts a failure (and may switch address).
    void FailureReport();

private:
    struct Parameters {
        std::string address;
        std::string filter;
        CaptureMode mode = 0;
        std::string fileName;
        std::string sourceFile;
    };
    struct Handles;

    void Execute();
    void CaptureRun(Handles& h);
    void CloseRun(Handles& h);
    void Start(Parameters parameters);
    void Post(unsigned message) { emit CaptureMessage(message); }
    // Posts the packets message unless one is still waiting: a flood of frames hands over batches, and the
    // window's queue holds one such message however many frames come.
    void PostPackets()
    {
        if (!packetsPosted_.exchange(true))
            Post(WM_CAPTURE_PACKETS);
    }
    // Stores the report and hands it to the window thread, waiting until it has been shown.
    void Report(const std::string& text, bool log, bool failure);
    void ReportToWindow();
    // Runs `call` on the window thread while this thread waits; gives up when asked to terminate.
    void Synchronize(const std::function<void()>& call);

    QPointer<QObject> window_;
    CaptureRing ring_;
    CriticalSection lock_; // the parameters
    Parameters parameters_;
    Event wake_{true, false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> capturing_{false};
    std::atomic<bool> packetsPosted_{false};
    std::atomic<bool> terminated_{false};
    std::string reportText_;
    bool reportLog_ = false;
    bool reportFailure_ = false;
    std::thread thread_;
};
