/*
 * Plays the console end of a loopback UDP link. The constructor binds a socket and starts a thread
 * that records each datagram from this computer and answers "HELLO" with the state text. Each
 * recorded datagram also sets the port Send() writes to, so nothing can be sent before one
 * arrives. The lock guards the lines and the peer's port, which the thread shares with callers;
 * socket and state are set before the thread starts.
 */
#include "devtools/consoledevice/ConsoleDevice.h"
#include "platform/devices/LoopbackAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace consoledevice {

namespace {

// Bounds how long an idle thread takes to notice stop_, and so how long the destructor waits.
constexpr int kPollMs = 20;

} // namespace

ConsoleDevice::ConsoleDevice(std::string state) : state_(std::move(state))
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    // Port 0 lets the system choose a free port, which getsockname then reads back.
    sockaddr_in own = devices::LoopbackAddress(0);
    socklen_t size = sizeof own;
    if (::bind(s, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&own), &size) != 0) {
        ::close(s);
        return;
    }
    socket_ = s;
    port_ = ntohs(own.sin_port);
    thread_ = std::thread([this] { Run(); });
}

ConsoleDevice::~ConsoleDevice()
{
    // The thread must have ended before the socket it polls is closed. It was never started if the
    // constructor returned early.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (socket_ >= 0)
        ::close(socket_);
}

bool ConsoleDevice::Send(const std::string& line)
{
    std::uint16_t peer;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (!havePeer_)
            return false;
        // Copied out so that the lock is not held during sendto.
        peer = peerPort_;
    }
    const sockaddr_in to = devices::LoopbackAddress(peer);
    return ::sendto(socket_, line.data(), line.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                    sizeof to) == static_cast<ssize_t>(line.size());
}

std::vector<std::string> ConsoleDevice::Lines() const
{
    const std::lock_guard<std::mutex> hold(lock_);
    return lines_;
}

std::vector<std::string> ConsoleDevice::LinesStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : Lines())
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

void ConsoleDevice::Run()
{
    char buffer[2048];
    while (!stop_) {
        pollfd p{socket_, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t n =
            ::recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        // Only the display on this computer is heard.
        if (n < 0 || from.sin_addr.s_addr != htonl(INADDR_LOOPBACK))
            continue;
        const std::string line(buffer, static_cast<std::size_t>(n));
        {
            const std::lock_guard<std::mutex> hold(lock_);
            havePeer_ = true;
            peerPort_ = ntohs(from.sin_port);
            lines_.push_back(line);
        }
        // Send() takes the lock itself, so it may only be called after the block above has
        // released it.
        if (line == "HELLO" && !state_.empty())
            Send(state_);
    }
}

} // namespace consoledevice
