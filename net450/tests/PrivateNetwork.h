// Live network input in a private network namespace: the test binary runs chosen tests of itself again
// inside `unshare -rn`, where they bring the loopback adapter up and put frames onto it as the ship's
// network delivers them. The machine's own network is never touched.
#pragma once

#include "devtools/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace net450test {

inline QString LinkTarget(const char* path)
{
    char target[256] = {};
    const ssize_t n = readlink(path, target, sizeof target - 1);
    return n > 0 ? QString::fromLocal8Bit(target, static_cast<int>(n)) : QString();
}

// In the parent: runs the tests of `filter` in a new namespace, telling them the parent's namespace in the
// variable `marker`, and expects `passed` of them to pass. Skips where namespaces cannot be made.
inline void RunInPrivateNetwork(const char* marker, const char* filter, int passed)
{
    if (qEnvironmentVariableIsSet(marker))
        GTEST_SKIP() << "already inside the namespace";
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-rn"), QStringLiteral("true")});
    if (!probe.waitForFinished(testsupport::kWorkWaitMs) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "unshare -rn does not work here: " << probe.readAllStandardError().toStdString()
                     << probe.errorString().toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    env.remove(QStringLiteral("GTEST_OUTPUT"));
    env.insert(QString::fromLatin1(marker), LinkTarget("/proc/self/ns/net"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(QCoreApplication::applicationDirPath());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"), {QStringLiteral("-rn"), LinkTarget("/proc/self/exe"),
                                            QStringLiteral("--gtest_filter=") + QString::fromLatin1(filter)});
    ASSERT_TRUE(child.waitForFinished(testsupport::kWorkWaitMs));
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (output.contains(QStringLiteral("[  SKIPPED ]")))
        GTEST_SKIP() << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] %1 test").arg(passed))) << output.toStdString();
}

// In the child: fails when the namespace is the parent's; skips outside a run of RunInPrivateNetwork.
inline void ExpectPrivateNetwork(const char* marker)
{
    const QString parent = qEnvironmentVariable(marker);
    if (parent.isEmpty())
        GTEST_SKIP() << "runs inside the namespace its parent test makes";
    ASSERT_NE(LinkTarget("/proc/self/ns/net"), parent);
}

// The loopback adapter up and a packet socket onto it; `sender` stays -1 (and the test skips) where packet
// sockets are refused.
inline void OpenLoopback(int& sender)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    ASSERT_EQ(ioctl(s, SIOCGIFFLAGS, &request), 0);
    request.ifr_flags |= IFF_UP;
    ASSERT_EQ(ioctl(s, SIOCSIFFLAGS, &request), 0);
    close(s);
    sender = socket(AF_PACKET, SOCK_RAW, htons(ETH_P_ALL));
    if (sender < 0)
        GTEST_SKIP() << "packet sockets are refused here: " << std::strerror(errno);
}

// The frame onto the loopback adapter.
inline void SendOnLoopback(int sender, const std::vector<std::uint8_t>& frame)
{
    sockaddr_ll to{};
    to.sll_family = AF_PACKET;
    to.sll_ifindex = static_cast<int>(if_nametoindex("lo"));
    to.sll_halen = 6;
    std::copy_n(frame.begin(), 6, to.sll_addr);
    ASSERT_EQ(
        sendto(sender, frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to),
        static_cast<ssize_t>(frame.size()));
}

} // namespace net450test
