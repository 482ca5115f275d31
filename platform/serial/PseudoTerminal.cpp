// Pseudo-terminal pair.
#include "platform/serial/PseudoTerminal.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// Makes a linked terminal pair whose master end plays the device while other code opens the slave
// by its path. If no pair can be made, both descriptors stay -1 and Read, Write and SlaveBaudRate
// return empty, false and 0. The master is non-blocking, so waiting happens in poll with a time
// limit.
PseudoTerminal::PseudoTerminal()
{
    int master = -1;
    int slave = -1;
    char name[PATH_MAX] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return;
    termios raw{};
    // Raw mode turns off echo, line editing and newline translation, which would alter binary data
    // or send it back.
    if (::tcgetattr(slave, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    master_ = master;
    slave_ = slave;
    slavePath_ = name;
}

PseudoTerminal::~PseudoTerminal()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

std::string PseudoTerminal::Read(std::size_t count, int quietMs)
{
    std::string bytes;
    // The quiet time restarts with each chunk, so a steady sender can hold this well past quietMs;
    // bytes read before a timeout are still returned.
    while (master_ >= 0 && bytes.size() < count) {
        pollfd p{master_, POLLIN, 0};
        const int r = ::poll(&p, 1, quietMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (n > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    return bytes;
}

bool PseudoTerminal::Write(std::string_view bytes)
{
    std::size_t done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{master_, POLLOUT, 0};
            // After 2 s without room the result is false, though the first `done` bytes have
            // already gone out.
            if (::poll(&p, 1, 2000) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return master_ >= 0;
}

int PseudoTerminal::SlaveBaudRate() const
{
    termios settings{};
    if (slave_ < 0 || ::tcgetattr(slave_, &settings) != 0)
        return 0;
    // The speed comes back as a Bxxx code, not a number; rates outside this list give 0.
    switch (::cfgetospeed(&settings)) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}
