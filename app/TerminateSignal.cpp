// The self-pipe of SIGTERM.
#include "app/TerminateSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Turns SIGTERM into a callback run from the Qt event loop. The handler's byte makes the read end
// readable, which wakes the notifier, and Read empties the pipe and runs the callback. The pipe
// belongs to the whole process, with -1 marking it as not open.
int signalPipe[2] = {-1, -1};
struct sigaction previousAction {};

// Async-signal-safe: one write, errno kept.
void OnTerminateSignal(int)
{
    const int saved = errno;
    const char byte = 't';
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminateSignalWatcher::TerminateSignalWatcher(std::function<void()> onTerminate)
    : onTerminate_(std::move(onTerminate))
{
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = ::sigaction(SIGTERM, &action, &previousAction) == 0;
}

TerminateSignalWatcher::~TerminateSignalWatcher()
{
    // The earlier action returns before the pipe closes, so a late signal cannot make the handler
    // write to a closed descriptor.
    if (installed_)
        ::sigaction(SIGTERM, &previousAction, nullptr);
    delete notifier_;
    if (signalPipe[0] >= 0) {
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
}

void TerminateSignalWatcher::Read()
{
    char bytes[16];
    bool signalled = false;
    // The non-blocking read fails once the pipe is empty, which ends the loop; several waiting
    // bytes give one callback.
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0)
        signalled = true;
    if (signalled && onTerminate_)
        onTerminate_();
}
