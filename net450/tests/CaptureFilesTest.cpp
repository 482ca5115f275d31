// The shared capture files through the receiver: every datagram is forwarded into the queue or refused
// and counted under its reason.
#include "devtools/testsupport/TestSupport.h"
#include "net450/T450Receiver.h"
#include "net450/tests/Net450TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace net450test;

namespace {

const char kFolder[] = "net450/fkie";

struct FileCase {
    const char* file;
    int datagrams;
    int count;  // the fault count the file raises, -1 none
    int raised; // by how much
    int code;   // result code of its rejected items, -1 none
};

// The navigation data capture: one datagram of eight sentences from IN0001 on port 60104.
const char kMulti[] = "iec-61162-450-nmea-multisentence.pcap";

const FileCase kFiles[] = {
    // Sent from the capturing host: its UDP checksum was left to the network card and is wrong here.
    {kMulti, 1, kCountUdpChecksum, 1, 4},
    // "+000.05" is no decimal of the sentence rules: the rate of turn is refused.
    {"iec-61162-450-nmea.pcap", 1, kCountNmeaSyntax, 1, 10},
    {"iec-61162-450-nmea-multitag.pcap", 1, kCountNmeaSyntax, 1, 10},
    {"iec-61162-450-nmea-wrong-tag-chcksm.pcap", 1, kCountTagChecksum, 1, 5},
    {"iec-61162-450-nmea-tag-too-long.pcap", 1, kCountTagSyntax, 1, 6},
    {"iec-61162-450-nmea-sentence-too-long.pcap", 1, kCountNmeaSyntax, 1, 10},
    {"iec-61162-450-binary-type1.pcap", 2, kCountUdpHeader, 2, 3}, // binary file transfer
    {"iec-61162-450-binary-type2.pcap", 1, kCountUdpHeader, 1, 3},
    {"nmea-0183.pcap", 1, kCountUdpHeader, 1, 3}, // plain sentences without the datagram header
    {"nmea-0183-wrong-chcksm.pcap", 1, kCountUdpHeader, 1, 3},
    {"nmea-0183-sentence-too-long.pcap", 1, kCountUdpHeader, 1, 3},
};

const std::vector<std::string> kMultiFormatters = {"GLL", "HCR", "ROT", "VBC", "VBW", "VTG", "VDR", "OSD"};

// A receiver as the network window sets it up for the navigation data source, scanning every source.
std::unique_ptr<T450Receiver> ScanningReceiver()
{
    auto r = std::make_unique<T450Receiver>();
    EXPECT_TRUE(r->AddQueue(60104, "IN0001"));
    r->StartScan();
    r->StartRejectedCapture();
    return r;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

TEST(CaptureFilesTest, EveryDatagramIsForwardedOrCountedUnderItsReason)
{
    CORVI_REQUIRE_SHARED(folder, kFolder);
    for (const FileCase& f : kFiles) {
        const std::string path = QDir(folder).filePath(f.file).toStdString();
        const std::vector<UdpDatagram> datagrams = ReadPcapUdp(path);
        ASSERT_EQ(static_cast<int>(datagrams.size()), f.datagrams) << f.file;
        auto r = ScanningReceiver();
        for (const UdpDatagram& d : datagrams)
            Feed(*r, d.dstPort, d.payload, d.checksumBad);
        ReceiverCounters c;
        r->GetCounters(c);
        for (int i = 0; i < kCountIgnored; ++i)
            EXPECT_EQ(c[i], i == f.count ? static_cast<unsigned>(f.raised) : 0u) << f.file << " count " << i;
        nmea_rejected item;
        int items = 0;
        while (r->PopRejected(item)) {
            ++items;
            EXPECT_EQ(item.code, f.code) << f.file;
            EXPECT_FALSE(item.text.empty()) << f.file;
        }
        EXPECT_EQ(items, f.raised) << f.file;
        EXPECT_FALSE(r->QueueHasData(0)) << f.file;
    }
}

TEST(CaptureFilesTest, TheNavigationSentencesAreQueuedWhenTheChecksumWasVerifiedElsewhere)
{
    CORVI_REQUIRE_SHARED(path, QString(kFolder) + "/" + kMulti);
    const std::vector<UdpDatagram> datagrams = ReadPcapUdp(path.toStdString());
    ASSERT_EQ(datagrams.size(), 1u);
    EXPECT_EQ(datagrams[0].dstPort, 60104);
    EXPECT_EQ(datagrams[0].payload.size(), 568u);
    auto r = ScanningReceiver();
    Feed(*r, datagrams[0].dstPort, datagrams[0].payload, false);
    ReceiverCounters c;
    r->GetCounters(c);
    for (int i = 0; i < kCountIgnored; ++i)
        EXPECT_EQ(c[i], 0u) << "count " << i;
    EXPECT_EQ(c[kCountForwarded], 1u);
    const std::vector<std::string> queued = Lines(Drain(*r, 0));
    ASSERT_EQ(queued.size(), kMultiFormatters.size());
    for (std::size_t i = 0; i < queued.size(); ++i)
        EXPECT_EQ(queued[i].substr(3, 3), kMultiFormatters[i]) << queued[i];
    EXPECT_EQ(queued[2], "$INROT,-0.00,A*3C");
    std::vector<nmea_message> scan;
    r->GetScanTable(scan);
    EXPECT_EQ(scan.size(), kMultiFormatters.size());
    for (const nmea_message& m : scan) {
        EXPECT_STREQ(m.tag.source, "IN0001");
        EXPECT_GE(m.tag.lineCount, 881);
        EXPECT_LE(m.tag.lineCount, 888);
    }
}

// The tag blocks of a datagram's lines as an outside reader sees them: how many lines carry a block whose
// checksum does not match.
int LinesWithWrongTagChecksum(const std::string& payload)
{
    if (payload.compare(0, 6, std::string("UdPbC", 6)) != 0)
        return 0;
    int wrong = 0;
    for (const std::string& line : Lines(payload.substr(6, payload.find('\0', 6) - 6))) {
        bool bad = false;
        for (std::size_t at = 0; at < line.size() && line[at] == '\\';) {
            const std::size_t close = line.find('\\', at + 1);
            const std::size_t star = line.rfind('*', close);
            if (close == std::string::npos || star == std::string::npos || star < at || close - star != 3)
                break;
            bad = bad || Hex2(Xor(line.substr(at + 1, star - at - 1))) != line.substr(star + 1, 2);
            at = close + 1;
        }
        wrong += bad ? 1 : 0;
    }
    return wrong;
}

// tshark reads the same captures: the ports, payloads and UDP checksum verdicts agree, the tag checksums it
// carries agree with what the receiver counted, and every accepted sentence is in its payloads.
TEST(CaptureFilesTest, AcceptedSentencesAgreeWithTshark)
{
    CORVI_REQUIRE_SHARED(folder, kFolder);
    const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    if (tshark.isEmpty())
        GTEST_SKIP() << "tshark is not installed";
    // One reader per file, all at once: each takes a while to start.
    std::vector<std::unique_ptr<QProcess>> readers;
    for (const FileCase& f : kFiles) {
        readers.push_back(std::make_unique<QProcess>());
        readers.back()->start(tshark,
                              {QStringLiteral("-r"), QDir(folder).filePath(f.file), QStringLiteral("-o"),
                               QStringLiteral("udp.check_checksum:TRUE"), QStringLiteral("-T"),
                               QStringLiteral("fields"), QStringLiteral("-e"), QStringLiteral("udp.dstport"),
                               QStringLiteral("-e"), QStringLiteral("udp.checksum.status"),
                               QStringLiteral("-e"), QStringLiteral("udp.payload")});
    }
    for (std::size_t n = 0; n < std::size(kFiles); ++n) {
        const FileCase& f = kFiles[n];
        const QString path = QDir(folder).filePath(f.file);
        QProcess& p = *readers[n];
        ASSERT_TRUE(p.waitForFinished(testsupport::kWorkWaitMs)) << f.file;
        if (p.exitCode() != 0)
            GTEST_SKIP() << "this tshark does not read these fields: "
                         << p.readAllStandardError().toStdString();
        struct Theirs {
            int port;
            bool checksumGood;
            std::string payload;
        };
        std::vector<Theirs> theirs;
        for (const QByteArray& row : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = row.trimmed().split('\t');
            if (fields.size() == 3)
                theirs.push_back({fields[0].toInt(), fields[1] == "1",
                                  QByteArray::fromHex(QByteArray(fields[2]).replace(":", "")).toStdString()});
        }
        const std::vector<UdpDatagram> ours = ReadPcapUdp(path.toStdString());
        ASSERT_EQ(theirs.size(), ours.size()) << f.file;
        int wrongTags = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(theirs[i].port, ours[i].dstPort) << f.file;
            EXPECT_EQ(theirs[i].payload, ours[i].payload) << f.file;
            EXPECT_EQ(theirs[i].checksumGood, !ours[i].checksumBad) << f.file;
            wrongTags += LinesWithWrongTagChecksum(theirs[i].payload);
        }
        auto r = ScanningReceiver();
        for (const UdpDatagram& d : ours)
            Feed(*r, d.dstPort, d.payload, false);
        ReceiverCounters c;
        r->GetCounters(c);
        EXPECT_EQ(c[kCountTagChecksum], static_cast<unsigned>(wrongTags)) << f.file;
        for (const std::string& sentence : Lines(Drain(*r, 0))) {
            bool found = false;
            for (const Theirs& t : theirs)
                found = found || t.payload.find(sentence + "\r\n") != std::string::npos;
            EXPECT_TRUE(found) << sentence;
        }
    }
}

} // namespace
