/*
 * Carries text datagrams between the program and one device port over a non-blocking UDP socket.
 * Open publishes the socket and port, Send and Poll use them, and Close resets them. One mutex
 * guards both fields, and it is released before any wait or callback.
 */
#include "platform/devices/DeviceLink.h"
#include "platform/devices/LoopbackAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devices {

namespace {

constexpr std::size_t kMaxDatagram = 2048;

} // namespace

DeviceLink::~DeviceLink()
{
    Close();
}

bool DeviceLink::Open(std::uint16_t devicePort)
{
    Close();
    if (devicePort == 0)
        return false;
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    // Port 0 lets the system pick a free port, to which the device then answers.
    const sockaddr_in own = LoopbackAddress(0);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0) {
        ::close(s);
        return false;
    }
    // Socket and port are set under one lock, so another thread cannot see one without the other.
    const std::lock_guard<std::mutex> hold(lock_);
    socket_ = s;
    devicePort_ = devicePort;
    return true;
}

void DeviceLink::Close()
{
    const std::lock_guard<std::mutex> hold(lock_);
    if (socket_ >= 0)
        ::close(socket_);
    // The -1 marks the link as closed, which makes a repeated Close harmless.
    socket_ = -1;
    devicePort_ = 0;
}

bool DeviceLink::IsOpen() const
{
    const std::lock_guard<std::mutex> hold(lock_);
    return socket_ >= 0;
}

void DeviceLink::Send(const std::string& line)
{
    const std::lock_guard<std::mutex> hold(lock_);
    if (socket_ < 0)
        return;
    const sockaddr_in to = LoopbackAddress(devicePort_);
    ::sendto(socket_, line.data(), line.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
}

// The caller must hold lock_. Datagrams from other senders are dropped and the loop goes on until
// the queue is empty. An empty datagram from the device still counts as a line.
bool DeviceLink::ReadOne(std::string* line)
{
    char buffer[kMaxDatagram];
    for (;;) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t n = ::recvfrom(socket_, buffer, sizeof buffer, MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 0)
            return false;
        // Only the device itself is heard.
        if (from.sin_addr.s_addr == htonl(INADDR_LOOPBACK) && ntohs(from.sin_port) == devicePort_) {
            line->assign(buffer, static_cast<std::size_t>(n));
            return true;
        }
    }
}

void DeviceLink::Poll(const std::function<void(const std::string&)>& take)
{
    std::string line;
    for (;;) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            if (socket_ < 0 || !ReadOne(&line))
                return;
        }
        // Called without the lock, so the callback may itself use the link, for example to Send.
        take(line);
    }
}

bool DeviceLink::WaitForDatagram(int ms)
{
    int s;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        s = socket_;
    }
    if (s < 0)
        return false;
    // Waits on a copy of the descriptor, so other threads can send meanwhile.
    pollfd p{s, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

} // namespace devices
