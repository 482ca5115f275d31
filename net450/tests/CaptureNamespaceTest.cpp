// Live capture on the loopback adapter of a private network namespace: the test program runs itself again
// under `unshare -rn`, and only there sends multicast datagrams and captures them.
#include "net450/PCapReceiveThread.h"

#include "devtools/testsupport/TestSupport.h"
#include "net450/PcapBinding.h"
#include "net450/tests/CaptureTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

namespace {

using namespace net450test;

// Set for the run inside the namespace: the parent's network namespace, which the child must not be in.
const char* const kParentNamespace = "CORVI3_NET450_PARENT_NETNS";

const char* const kTwoGroups = "ip and udp and ( ( dst port 60002 and dst host 239.192.0.2 ) or ( dst port "
                               "60004 and dst host 239.192.0.4 ) )";

QString LinkTarget(const char* path)
{
    char target[256] = {};
    const ssize_t n = readlink(path, target, sizeof target - 1);
    return n > 0 ? QString::fromLocal8Bit(target, static_cast<int>(n)) : QString();
}

TEST(CaptureNamespaceTest, LiveCaptureInAPrivateNetworkNamespace)
{
    if (qEnvironmentVariableIsSet(kParentNamespace))
        GTEST_SKIP() << "already inside the namespace";
    QProcess probe;
    probe.start("unshare", {"-rn", "true"});
    if (!probe.waitForFinished(testsupport::kWorkWaitMs) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "unshare -rn does not work here, so the live capture test has no private network "
                        "namespace to run in: "
                     << probe.readAllStandardError().toStdString() << probe.errorString().toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child runs its own tests whole, not one shard of them.
    env.remove("GTEST_TOTAL_SHARDS");
    env.remove("GTEST_SHARD_INDEX");
    env.remove("GTEST_OUTPUT");
    env.insert(kParentNamespace, LinkTarget("/proc/self/ns/net"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("unshare", {"-rn", LinkTarget("/proc/self/exe"), "--gtest_filter=CaptureInNamespace.*"});
    ASSERT_TRUE(child.waitForFinished(testsupport::kWorkWaitMs));
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (output.contains("[  SKIPPED ]"))
        GTEST_SKIP() << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests.")) << output.toStdString();
}

// Runs only inside the namespace the test above makes.
struct CaptureInNamespace : testing::Test {
    void SetUp() override
    {
        const QString parent = qEnvironmentVariable(kParentNamespace);
        if (parent.isEmpty())
            GTEST_SKIP() << "runs inside the namespace of CaptureNamespaceTest";
        // Never touch the network of the machine itself.
        ASSERT_NE(LinkTarget("/proc/self/ns/net"), parent);
        ASSERT_TRUE(SetInterfaceUp("lo"));
        if (!LoadWinPcap())
            GTEST_SKIP() << "the packet-capture library is not installed";
        const int raw = socket(AF_PACKET, SOCK_RAW, htons(ETH_P_ALL));
        if (raw < 0)
            GTEST_SKIP() << "packet sockets are refused here, even in a private namespace: "
                         << std::strerror(errno);
        close(raw);
        thread = std::make_unique<TPCapReceiveThread>(&window);
        watcher = std::make_unique<CaptureWatcher>(*thread);
    }
    void TearDown() override
    {
        watcher.reset();
        thread.reset();
        UnloadWinPcap();
    }
    static bool SetInterfaceUp(const char* name)
    {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
        bool ok = ioctl(s, SIOCGIFFLAGS, &request) == 0;
        request.ifr_flags |= IFF_UP;
        ok = ok && ioctl(s, SIOCSIFFLAGS, &request) == 0;
        close(s);
        return ok;
    }
    static bool Running(const char* name)
    {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
        const bool running = ioctl(s, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_RUNNING) != 0;
        close(s);
        return running;
    }
    // Sends one datagram to a group and port out of the adapter with the local address.
    static void Send(const char* group, int port, const std::string& payload, const char* via = "127.0.0.1")
    {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        in_addr local{};
        inet_pton(AF_INET, via, &local);
        ASSERT_EQ(setsockopt(s, IPPROTO_IP, IP_MULTICAST_IF, &local, sizeof local), 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, group, &to.sin_addr);
        EXPECT_EQ(sendto(s, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
                  static_cast<ssize_t>(payload.size()));
        close(s);
    }
    static std::string Payload(const CapturedFrame& f)
    {
        return std::string(reinterpret_cast<const char*>(f.data) + f.payloadOffset,
                           static_cast<std::size_t>(f.length - f.payloadOffset));
    }

    QObject window;
    std::unique_ptr<TPCapReceiveThread> thread;
    std::unique_ptr<CaptureWatcher> watcher;
};

TEST_F(CaptureInNamespace, AdaptersAreChosenByTheirAddress)
{
    std::vector<std::string> addresses;
    ListAdapterAddresses(addresses);
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), "127.0.0.1"), addresses.end());
    EXPECT_EQ(AdapterNameForAddress("127.0.0.1"), "lo");
    EXPECT_EQ(AdapterNameForAddress("10.9.9.9"), "");
    EXPECT_EQ(AdapterNameForAddress(""), "");

    // Two more adapters, made in this namespace only.
    const QStringList commands[] = {
        {"link", "add", "a0", "type", "veth", "peer", "name", "a1"},
        {"link", "add", "b0", "type", "veth", "peer", "name", "b1"},
        {"addr", "add", "10.0.0.5/24", "dev", "a0"},
        {"addr", "add", "192.168.1.2/24", "dev", "b0"},
        {"link", "set", "a0", "up"},
        {"link", "set", "a1", "up"},
        {"link", "set", "b0", "up"},
        {"link", "set", "b1", "up"},
    };
    for (const QStringList& arguments : commands) {
        QProcess ip;
        ip.start("ip", arguments);
        if (!ip.waitForFinished(testsupport::kWorkWaitMs) || ip.exitCode() != 0) {
            std::cout << "no virtual adapters here (" << ip.readAllStandardError().toStdString()
                      << "): the choice among several adapters is not checked\n";
            return;
        }
    }
    // The library puts adapters with a carrier first; a new pair gets its carrier a moment after it is up.
    ASSERT_TRUE(testsupport::WaitUntil([] { return Running("a0") && Running("b0"); }));
    ListAdapterAddresses(addresses);
    const std::vector<std::string> expected = {"10.0.0.5", "192.168.1.2", "127.0.0.1"};
    EXPECT_EQ(addresses, expected);
    EXPECT_EQ(FirstAdapterAddress(), "10.0.0.5");
    EXPECT_EQ(AdapterNameForAddress("192.168.1.2"), "b0");

    // "0.0.0.0" captures on the first adapter with an address.
    thread->StartCapture("0.0.0.0", kTwoGroups, 0, "");
    ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_OPENED));
    EXPECT_TRUE(watcher->statuses.isEmpty());
    Send("239.192.0.4", 60004, "loopback");
    Send("239.192.0.4", 60004, "first adapter", "10.0.0.5");
    ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_PACKETS));
    const std::vector<CapturedFrame> frames = Drain(*thread);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(Payload(frames[0]), "first adapter");
    thread->RequestStop();
    ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_CLOSED));
}

TEST_F(CaptureInNamespace, MulticastDatagramsAreCapturedThroughTheGroupFilter)
{
    thread->StartCapture("127.0.0.1", kTwoGroups, 0, "");
    ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_OPENED));
    // The adapter is quiet: one message for the quiet spell.
    ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_NO_DATA));

    // A member of the group, as a listening station would be.
    const int member = socket(AF_INET, SOCK_DGRAM, 0);
    ip_mreq join{};
    inet_pton(AF_INET, "239.192.0.4", &join.imr_multiaddr);
    inet_pton(AF_INET, "127.0.0.1", &join.imr_interface);
    EXPECT_EQ(setsockopt(member, IPPROTO_IP, IP_ADD_MEMBERSHIP, &join, sizeof join), 0);

    // The refused ones go first: were they let through, they would come before the others.
    Send("239.192.0.4", 60005, "wrong port");
    Send("239.192.0.5", 60004, "wrong group");
    Send("239.192.0.4", 60004, "navigation");
    Send("239.192.0.2", 60002, "targets");
    // The window takes the frames in batches, one message for each.
    ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_PACKETS));
    std::vector<CapturedFrame> frames;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        for (const CapturedFrame& f : Drain(*thread))
            frames.push_back(f);
        return frames.size() >= 2;
    }));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].port, 60004);
    EXPECT_EQ(Payload(frames[0]), "navigation");
    EXPECT_EQ(frames[1].port, 60002);
    EXPECT_EQ(Payload(frames[1]), "targets");
    // The frames re-armed the quiet-spell message.
    ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_NO_DATA, 2));
    EXPECT_EQ(watcher->Count(WM_CAPTURE_NO_DATA), 2);

    // A new start during the capture ends it and opens the new source, here recording one group only.
    QTemporaryDir dir;
    const std::string record = QFile::encodeName(dir.filePath("live.pcap")).toStdString();
    watcher->Clear();
    thread->StartCapture("127.0.0.1", "ip and udp and ( ( dst port 60002 and dst host 239.192.0.2 ) )", 1,
                         record);
    ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_RECORDING));
    const std::vector<unsigned> start = {WM_CAPTURE_CLOSED, WM_CAPTURE_OPENED, WM_CAPTURE_RECORDING};
    EXPECT_EQ(std::vector<unsigned>(watcher->messages.begin(), watcher->messages.begin() + 3), start);
    Send("239.192.0.4", 60004, "navigation");
    Send("239.192.0.2", 60002, "targets again");
    ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_PACKETS));
    frames = Drain(*thread);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Payload(frames[0]), "targets again");
    thread->RequestStop();
    ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_CLOSED, 2));
    EXPECT_EQ(watcher->failures, 0);

    std::vector<CaptureRecord> recorded;
    ASSERT_TRUE(ReadCaptureFile(QString::fromStdString(record), recorded));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].bytes,
              std::vector<std::uint8_t>(frames[0].data, frames[0].data + frames[0].length));
    close(member);
}

} // namespace
