// The device link hears only its device: a datagram from another port on the computer is dropped.
#include "platform/devices/DeviceLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bound loopback UDP socket, as a device or a stranger.
struct Endpoint {
    Endpoint()
    {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
    }
    ~Endpoint() { ::close(fd); }
    int fd = -1;
    std::uint16_t port = 0;
};

TEST(DeviceLinkTest, OnlyTheDeviceIsHeard)
{
    Endpoint device, stranger;
    devices::DeviceLink link;
    EXPECT_FALSE(link.Open(0)) << "no port, no link";
    ASSERT_TRUE(link.Open(device.port));

    // The link's port, as the device sees it; a stranger on the computer sends there too.
    link.Send("HELLO");
    sockaddr_in linkAddress{};
    socklen_t size = sizeof linkAddress;
    char buffer[64];
    ASSERT_GT(
        ::recvfrom(device.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&linkAddress), &size), 0);
    const std::string forged = "CMD 1";
    ::sendto(stranger.fd, forged.data(), forged.size(), 0, reinterpret_cast<sockaddr*>(&linkAddress), size);
    const std::string real = "CMD 2";
    ::sendto(device.fd, real.data(), real.size(), 0, reinterpret_cast<sockaddr*>(&linkAddress), size);

    std::vector<std::string> heard;
    for (int i = 0; i < 50 && (heard.empty() || heard.back() != real); ++i) {
        link.WaitForDatagram(5000);
        link.Poll([&](const std::string& line) { heard.push_back(line); });
    }
    EXPECT_EQ(heard, std::vector<std::string>{real});
}

} // namespace
