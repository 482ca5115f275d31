// SIGTERM, as a system shutdown sends it, ends the program through its event loop: the handler only writes
// a byte into a pipe, and a notifier on the GUI thread reads it and runs the given end.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

class TerminateSignalWatcher : public QObject {
public:
    explicit TerminateSignalWatcher(std::function<void()> onTerminate);
    ~TerminateSignalWatcher() override;
    TerminateSignalWatcher(const TerminateSignalWatcher&) = delete;
    TerminateSignalWatcher& operator=(const TerminateSignalWatcher&) = delete;

private:
    void Read();

    std::function<void()> onTerminate_;
    QSocketNotifier* notifier_ = nullptr;
    bool installed_ = false;
};
