// The capture thread over capture files: replay of the shared captures into the ring, the filter, the
// frames passed over, recording, and the failures reported to the window.
#include "net450/PCapReceiveThread.h"

#include "devtools/testsupport/TestSupport.h"
#include "net450/PcapBinding.h"
#include "net450/tests/CaptureTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace net450test;
using Frame = std::vector<std::uint8_t>;

// Feeds capture files through a real TPCapReceiveThread and checks the messages, status texts and
// ring contents that come out. A test writes or picks a file, replays it until the capture reports
// itself closed, then reads the ring with Drain and compares the frames with those it put in. The
// watcher collects what the thread sends to the window, so its record has to be cleared between
// runs. Most tests need the shared captures and skip when these are absent.
const char* const kAnyUdp = "ip and udp";
// Each port is tied to its own group address, so a frame that mixes the port of one group with the
// address of the other does not match.
const char* const kTwoGroupsFilter =
    "ip and udp and ( ( dst port 60002 and dst host 239.192.0.2 ) or ( dst port "
    "60004 and dst host 239.192.0.4 ) )";

// The capture calls take paths as byte strings; encodeName gives the form the file system uses.
std::string Local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

struct CaptureThreadTest : testing::Test {
    void SetUp() override
    {
        // A skip here still runs TearDown, with both pointers empty.
        if (!LoadWinPcap())
            GTEST_SKIP() << "the packet-capture library is not installed";
        thread = std::make_unique<TPCapReceiveThread>(&window);
        watcher = std::make_unique<CaptureWatcher>(*thread);
    }
    void TearDown() override
    {
        // The watcher was built on the thread and goes before it. The library is unloaded last,
        // since a capture thread still running could call into it.
        watcher.reset();
        thread.reset();
        UnloadWinPcap();
    }
    // Writes the records to a capture file of the test's folder.
    QString File(const char* name, const std::vector<CaptureRecord>& records)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteCaptureFile(path, records));
        return path;
    }
    // Replays a file and waits until the capture has ended.
    void Replay(const QString& path, const char* filter, CaptureMode mode = 0, const std::string& record = {})
    {
        // Clears the record of the previous run, so that the counts after a replay belong to that
        // replay alone.
        watcher->Clear();
        thread->StartCaptureFromFile(Local(path), filter, mode, record);
        ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_CLOSED));
    }

    // Receives the thread's reports. It is declared before the thread and so is destroyed after
    // it.
    QObject window;
    QTemporaryDir dir;
    std::unique_ptr<TPCapReceiveThread> thread;
    std::unique_ptr<CaptureWatcher> watcher;
};

TEST_F(CaptureThreadTest, EverySharedCaptureReplaysIntoTheRing)
{
    const QStringList files = SharedCaptureFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "shared captures not present";
    int total = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(QFileInfo(file).fileName().toStdString());
        std::vector<CaptureRecord> records;
        ASSERT_TRUE(ReadCaptureFile(file, records));
        // Whole frames of at most 1460 bytes enter; larger or truncated ones are passed over.
        std::vector<CaptureRecord> expected;
        // A record whose stored bytes are fewer than its length on the wire was cut short when
        // captured. Both conditions must hold, so a small frame that was cut is left out as well.
        for (const CaptureRecord& r : records)
            if (r.wireLength <= 1460 && r.bytes.size() >= r.wireLength)
                expected.push_back(r);
        Replay(file, kAnyUdp);
        EXPECT_EQ(watcher->messages.front(), WM_CAPTURE_OPENED);
        EXPECT_EQ(watcher->messages.back(), WM_CAPTURE_CLOSED);
        // One message hands the whole batch over.
        EXPECT_EQ(watcher->Count(WM_CAPTURE_PACKETS), expected.empty() ? 0 : 1);
        EXPECT_EQ(watcher->Count(WM_CAPTURE_RECORDING), 0);
        EXPECT_TRUE(watcher->statuses.isEmpty());
        // Starts at -1, so a drain that never sets it cannot pass for one that lost nothing.
        int dropped = -1;
        const std::vector<CapturedFrame> frames = Drain(*thread, &dropped);
        EXPECT_EQ(dropped, 0);
        ASSERT_EQ(frames.size(), expected.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Frame& want = expected[i].bytes;
            const CapturedFrame& got = frames[i];
            // The destination port is in bytes 2 and 3 of the UDP header, high byte first, and the
            // payload begins after the 8 bytes of that header.
            const int udp = UdpOffset(want);
            ASSERT_EQ(got.length, static_cast<int>(want.size()));
            EXPECT_EQ(got.port, want[udp + 2] << 8 | want[udp + 3]);
            EXPECT_EQ(got.payloadOffset, udp + 8);
            const std::string payload(want.begin() + udp + 8, want.end());
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.data) + got.payloadOffset,
                                  static_cast<std::size_t>(got.length - got.payloadOffset)),
                      payload);
            // A zero follows the last byte, outside the reported length, so a slot must have room
            // for one byte more than its largest frame.
            EXPECT_EQ(got.data[got.length], 0);
        }
        total += static_cast<int>(frames.size());
    }
    // One file holds only a frame cut short; another a frame over 1460 bytes beside one that fits.
    EXPECT_EQ(total, files.size() - 1);
}

TEST_F(CaptureThreadTest, TheGroupFilterLetsOnlyTheConfiguredGroupsThrough)
{
    const Frame base = SharedFrame("iec-61162-450-nmea.pcap");
    if (base.empty())
        GTEST_SKIP() << "shared captures not present";
    // The fourth case joins the address of one allowed group to the port of the other: it would
    // pass a filter that tested ports and addresses separately. The last is ordinary traffic to a
    // single host.
    struct Case {
        const char* group;
        int port;
        bool passes;
    } cases[] = {
        {"239.192.0.4", 60004, true},  {"239.192.0.4", 60005, false}, {"239.192.0.5", 60004, false},
        {"239.192.0.2", 60004, false}, {"239.192.0.2", 60002, true},  {"192.168.0.2", 4321, false},
    };
    std::vector<CaptureRecord> records;
    std::vector<int> wantedPorts;
    for (const Case& c : cases) {
        Frame f = base;
        Readdress(f, c.group, c.port);
        // The stored length and the wire length are equal, so only the filter can keep a frame
        // out.
        records.push_back({f, static_cast<std::uint32_t>(f.size())});
        if (c.passes)
            wantedPorts.push_back(c.port);
    }
    Replay(File("groups.pcap", records), kTwoGroupsFilter);
    std::vector<int> ports;
    for (const CapturedFrame& f : Drain(*thread))
        ports.push_back(f.port);
    // Compares order as well as content: 60004 comes first because its frame was written first.
    EXPECT_EQ(ports, wantedPorts);
    EXPECT_EQ(watcher->Count(WM_CAPTURE_PACKETS), 1);
}

TEST_F(CaptureThreadTest, LargeAndCutFramesArePassedOverWithoutAMessage)
{
    const Frame base = SharedFrame("iec-61162-450-nmea.pcap");
    if (base.empty())
        GTEST_SKIP() << "shared captures not present";
    // 1460 bytes is the largest frame taken and 1461 the smallest refused. Padding with zeros
    // changes only the captured size; the lengths inside the IP and UDP headers stay as they were.
    Frame fits = base;
    fits.resize(1460, 0);
    Frame large = base;
    large.resize(1461, 0);
    // One byte is missing at the end while the record below still gives the full wire length,
    // which marks it as truncated.
    const Frame cut(base.begin(), base.end() - 1);
    const std::vector<CaptureRecord> records = {
        {large, 1461},
        {fits, 1460},
        {cut, static_cast<std::uint32_t>(base.size())},
    };
    Replay(File("sizes.pcap", records), kAnyUdp);
    const std::vector<CapturedFrame> frames = Drain(*thread);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].length, 1460);
    EXPECT_EQ(watcher->Count(WM_CAPTURE_PACKETS), 1);
}

TEST_F(CaptureThreadTest, AFloodOfFramesQueuesOneMessageUntilTheWindowTakesTheBatch)
{
    const Frame base = SharedFrame("iec-61162-450-nmea.pcap");
    if (base.empty())
        GTEST_SKIP() << "shared captures not present";
    // More frames than the ring holds, faster than any window takes them.
    constexpr int kFrames = 10000;
    const std::vector<CaptureRecord> flood(kFrames, {base, static_cast<std::uint32_t>(base.size())});
    const QString path = File("flood.pcap", flood);
    Replay(path, kAnyUdp);
    // The watcher records the message but does not read the ring, so the batch stays untaken
    // throughout the replay and no second message may follow.
    EXPECT_EQ(watcher->Count(WM_CAPTURE_PACKETS), 1) << "one message waits, whatever the number of frames";
    int dropped = 0;
    const std::vector<CapturedFrame> frames = Drain(*thread, &dropped);
    // The ring holds one frame fewer than it has slots. The frames that find no room are counted
    // as dropped, so taken and dropped together make 10000.
    EXPECT_EQ(static_cast<int>(frames.size()), CaptureRing::kSlots - 1);
    EXPECT_EQ(dropped, kFrames - (CaptureRing::kSlots - 1));
    // Once the window has taken the batch, the next frames post again.
    Replay(File("one.pcap", {{base, static_cast<std::uint32_t>(base.size())}}), kAnyUdp);
    // Depends on the Drain above: without it the first batch would still be waiting and this
    // replay would have no reason to post.
    EXPECT_EQ(watcher->Count(WM_CAPTURE_PACKETS), 1);
    EXPECT_EQ(Drain(*thread).size(), 1u);
}

TEST_F(CaptureThreadTest, RecordingWritesEveryFilteredFrameToACaptureFile)
{
    const QStringList files = SharedCaptureFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "shared captures not present";
    // All the shared frames in one file, the large and the cut one included, and one the filter refuses.
    std::vector<CaptureRecord> all;
    for (const QString& file : files) {
        std::vector<CaptureRecord> records;
        ASSERT_TRUE(ReadCaptureFile(file, records));
        all.insert(all.end(), records.begin(), records.end());
    }
    // The list without the refused frame is kept apart, as it is what the recording must contain.
    std::vector<CaptureRecord> source = all;
    Frame refused = all.front().bytes;
    // The protocol byte is at offset 9 of the IP header, which follows 14 bytes of Ethernet
    // header: 14 + 9 = 23.
    refused[23] = 6; // TCP
    source.push_back({refused, static_cast<std::uint32_t>(refused.size())});
    const QString record = dir.filePath("recorded.pcap");
    Replay(File("source.pcap", source), kAnyUdp, 1, Local(record));
    ASSERT_GE(watcher->messages.size(), 2u);
    // The recording message comes second, after the capture has opened and before any packets are
    // announced.
    EXPECT_EQ(watcher->messages[0], WM_CAPTURE_OPENED);
    EXPECT_EQ(watcher->messages[1], WM_CAPTURE_RECORDING);
    EXPECT_EQ(watcher->Count(WM_CAPTURE_PACKETS), 1);
    // Recording does not replace capturing: the same frames still reach the ring.
    EXPECT_FALSE(Drain(*thread).empty());

    std::vector<CaptureRecord> back;
    ASSERT_TRUE(ReadCaptureFile(record, back));
    // The size limit belongs to the ring and not to the recording, so the large and the cut frame
    // are in the file and only the TCP frame is missing.
    ASSERT_EQ(back.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(back[i].bytes, all[i].bytes) << i;
        // The cut frame must keep its original wire length; written with its stored size it would
        // read back as a complete frame.
        EXPECT_EQ(back[i].wireLength, all[i].wireLength) << i;
    }
    // Written aside and renamed: nothing is left under the writing name.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.part"}, QDir::Files).size(), 0);
}

TEST_F(CaptureThreadTest, RecordingModeWithoutAFileNameOnlyCaptures)
{
    const QStringList files = SharedCaptureFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "shared captures not present";
    // The mode asks for a recording but the name is empty. That counts as no recording, not as an
    // error, and the frame arrives as usual.
    Replay(files.filter("iec-61162-450-nmea.pcap").front(), kAnyUdp, 1, "");
    EXPECT_EQ(watcher->Count(WM_CAPTURE_RECORDING), 0);
    EXPECT_EQ(watcher->Count(WM_CAPTURE_PACKETS), 1);
    EXPECT_EQ(Drain(*thread).size(), 1u);
}

TEST_F(CaptureThreadTest, FailedRunsReportToTheWindowAndSendNoMessage)
{
    const Frame base = SharedFrame("iec-61162-450-nmea.pcap");
    if (base.empty())
        GTEST_SKIP() << "shared captures not present";
    // A good file for the cases that have to get past opening before they fail.
    const std::string source = Local(File("one.pcap", {{base, static_cast<std::uint32_t>(base.size())}}));
    const std::string missing = Local(dir.filePath("no-such.pcap"));
    const std::string unwritable = Local(dir.filePath("no-folder/rec.pcap"));
    struct Case {
        std::function<void(TPCapReceiveThread&)> start;
        std::string text;
        // Whether the report is flagged for the log. The recording error is the one case here that
        // is not.
        bool log;
    } cases[] = {
        {[](TPCapReceiveThread& t) { t.StartCapture("", kAnyUdp, 0, ""); },
         "Error QXE-RECV-103: No connection IP address specified", true},
        // A documentation address no adapter carries.
        {[](TPCapReceiveThread& t) { t.StartCapture("203.0.113.77", kAnyUdp, 0, ""); },
         "Error QXE-RECV-104: No netword device found for IP 203.0.113.77", true},
        {[&](TPCapReceiveThread& t) { t.StartCaptureFromFile(missing, kAnyUdp, 0, ""); },
         "Error QXE-RECV-105: Unable to open adapter '" + missing + "'", true},
        {[&](TPCapReceiveThread& t) { t.StartCaptureFromFile(source, "", 0, ""); },
         "Error QXE-RECV-107: No packet filter specified.", true},
        {[&](TPCapReceiveThread& t) { t.StartCaptureFromFile(source, "ip and udp and ( dst port", 0, ""); },
         "Error QXE-RECV-108: Packet filter syntax error.", true},
        {[&](TPCapReceiveThread& t) { t.StartCaptureFromFile(source, kAnyUdp, 1, unwritable); },
         "Error QXE-RECV-111: Error opening pcap file (", false},
    };
    for (const Case& c : cases) {
        // Without this the reports of the previous case would add to the counts, which expect
        // exactly one.
        watcher->Clear();
        c.start(*thread);
        ASSERT_TRUE(watcher->WaitForFailure()) << c.text;
        ASSERT_EQ(watcher->statuses.size(), 1) << c.text;
        // Only the beginning is compared, because the recording error goes on with details after
        // the bracket.
        EXPECT_TRUE(watcher->statuses[0].startsWith(QString::fromStdString(c.text)))
            << watcher->statuses[0].toStdString();
        EXPECT_EQ(watcher->logged[0], c.log) << c.text;
        EXPECT_EQ(watcher->failures, 1) << c.text;
        // This covers the opened message too. The unwritable recording has a good source and a
        // good filter, yet the run may not announce itself before the recording file is open.
        EXPECT_TRUE(watcher->messages.empty()) << c.text;
    }
    // The recording does not create a missing folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no-folder")));
    // After the failures the same thread captures again.
    watcher->Clear();
    // A failed run must leave the thread object usable, without building a new one.
    thread->StartCaptureFromFile(source, kAnyUdp, 0, "");
    ASSERT_TRUE(watcher->WaitFor(WM_CAPTURE_CLOSED));
    EXPECT_EQ(Drain(*thread).size(), 1u);
}

TEST_F(CaptureThreadTest, WithoutTheLibraryEveryRunFails)
{
    const Frame base = SharedFrame("iec-61162-450-nmea.pcap");
    // There is no skip for absent captures: the run is expected to fail for want of the library,
    // whatever the file holds.
    const std::string source = Local(File("one.pcap", {{base, static_cast<std::uint32_t>(base.size())}}));
    // Not loaded at all, then a library that lacks the entry points.
    const std::function<void()> unbind[] = {
        [] { UnloadWinPcap(); },
        [] { EXPECT_FALSE(LoadWinPcapFrom({"libz.so.1"})); },
    };
    for (const auto& u : unbind) {
        u();
        EXPECT_FALSE(WinPcapLoaded());
        // The address helpers are called without the library as well and must return these
        // fallback values instead of calling through unset functions.
        EXPECT_EQ(FirstAdapterAddress(), "0.0.0.0");
        EXPECT_EQ(AdapterNameForAddress("127.0.0.1"), "");
        watcher->Clear();
        thread->StartCaptureFromFile(source, kAnyUdp, 0, "");
        ASSERT_TRUE(watcher->WaitForFailure());
        ASSERT_EQ(watcher->statuses.size(), 1);
        EXPECT_EQ(watcher->statuses[0], "Error QXE-RECV-112: WinPCap is not installed");
        EXPECT_TRUE(watcher->logged[0]);
        EXPECT_TRUE(watcher->messages.empty());
    }
}

TEST_F(CaptureThreadTest, AThreadWaitingOnItsReportEndsWhenTerminated)
{
    // No events are served here, so the report never reaches the window; ending the thread must not wait
    // for it.
    thread->StartCapture("", kAnyUdp, 0, "");
    // An empty address makes the run fail at once, so the thread has a report to deliver while
    // this one serves no events. If ending it waited for delivery, the two would wait on each
    // other, and the fault would show as a test that hangs, not as a failed check.
    thread.reset();
    SUCCEED();
}

} // namespace
