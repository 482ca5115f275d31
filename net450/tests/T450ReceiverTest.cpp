// Datagram processing of the receiver: header, lines, acceptance, groups, delivery, counters and the
// rejected items; and its queues, capture filter, scan table and result texts.
#include "net450/T450Receiver.h"
#include "net450/tests/Net450TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace net450test;

namespace {

constexpr int kPort = 60002;

const std::string kHdt1 = Nmea("HEHDT,10.0,T");
const std::string kHdt2 = Nmea("HEHDT,20.0,T");

// No line end is added, so the result can be compared directly with the text of a rejected item.
std::string Line(const std::string& params, const std::string& sentence)
{
    return Tag(params) + sentence;
}

// A receiver with one queue for HE0001 on 60002, recording rejected items.
class T450ReceiverTest : public ::testing::Test {
protected:
    T450ReceiverTest()
    {
        EXPECT_TRUE(r->AddQueue(kPort, "HE0001"));
        r->StartRejectedCapture();
    }
    ReceiverCounters Counters() const
    {
        ReceiverCounters c;
        r->GetCounters(c);
        return c;
    }
    // Reading empties the receiver's list, so a second call returns just what was rejected since
    // the first; the tests rely on this between their steps.
    std::vector<nmea_rejected> Rejected()
    {
        std::vector<nmea_rejected> items;
        nmea_rejected item;
        while (r->PopRejected(item))
            items.push_back(item);
        return items;
    }
    std::unique_ptr<T450Receiver> r = std::make_unique<T450Receiver>();
};

TEST_F(T450ReceiverTest, HeaderAndChecksumOfTheDatagram)
{
    // The length 6 takes in the literal's terminating zero byte, which completes the header; no
    // line follows it. The last argument, 3, is what the dropped count must show.
    Feed(*r, kPort, std::string("UdPbC", 6), false, 3);
    ReceiverCounters c = Counters();
    EXPECT_EQ(c[kCountDropped], 3u);
    for (int i = 1; i < kReceiverCountTotal; ++i)
        EXPECT_EQ(c[i], 0u) << "a datagram without lines changes nothing else: " << i;

    // The true marks the UDP checksum as bad. The line itself would be accepted, so the empty
    // queue afterwards is due to the checksum alone.
    Feed(*r, kPort, Datagram({Line("s:HE0001,n:1", kHdt1)}), true);
    Feed(*r, kPort, "RrUdP" + std::string(1, '\0') + "binary");
    Feed(*r, kPort, "UdPb");
    Feed(*r, kPort, kHdt1 + "\r\n");
    c = Counters();
    EXPECT_EQ(c[kCountUdpChecksum], 1u);
    EXPECT_EQ(c[kCountUdpHeader], 3u);
    EXPECT_FALSE(r->QueueHasData(0)) << "the lines of a datagram with a bad checksum are not read";
    const std::vector<nmea_rejected> items = Rejected();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].code, 4);
    EXPECT_EQ(items[0].text.size(), Datagram({Line("s:HE0001,n:1", kHdt1)}).size()) << "the whole payload";
    EXPECT_EQ(items[1].code, 3);
    EXPECT_EQ(items[1].port, kPort);
}

TEST_F(T450ReceiverTest, LinesAreCountedUnderTheirReason)
{
    // Forwarded does not mean delivered: a line with a faulty sentence checksum or without a line
    // count raises the forwarded count as well as that of its fault, yet reaches no queue. In the
    // last case the sentence calls itself part 1 of 2 while its tag block announces a group of
    // one, which is a content fault.
    struct Case {
        std::string line;
        int count;    // the receiver count that rises, -1 none
        int code;     // the rejected item's code, -1 none
        int datagram; // forwarded or ignored
    } cases[] = {
        {kHdt1, kCountTagFraming, 7, kCountIgnored},
        {Line("s:HE0002,n:1", kHdt1), -1, -1, kCountIgnored},            // nobody's source
        {Line("s:HE0001", kHdt1), kCountTagContent, 9, kCountForwarded}, // no "n:"
        {Line("s:HE0001,n:1,d:VR0001", kHdt1), -1, -1, kCountForwarded}, // for another station
        {"\\s:HE0001,n:1*00\\" + kHdt1, kCountTagChecksum, 5, kCountIgnored},
        {Line("s:HE0001,n:1", "$HEHDT,10.0,T*00"), kCountNmeaChecksum, 11, kCountForwarded},
        {Line("s:HE0001,n:1", Nmea("HEHDT,360.0,T")), kCountNmeaSyntax, 10, kCountForwarded},
        {Line("s:HE0001,n:1,g:1-1-5", Nmea("AIVDM,2,1,3,A,13aG?P0,0", '!')), kCountTagContent, 9,
         kCountForwarded},
    };
    for (const Case& c : cases) {
        // The counters run on from case to case, so the rise over one datagram is compared and not
        // the totals.
        const ReceiverCounters before = Counters();
        Feed(*r, kPort, Datagram({c.line}));
        const ReceiverCounters after = Counters();
        for (int i = 0; i < kReceiverCountTotal; ++i) {
            const unsigned expected = (i == c.count || i == c.datagram) ? 1u : 0u;
            EXPECT_EQ(after[i] - before[i], expected) << c.line << " count " << i;
        }
        const std::vector<nmea_rejected> items = Rejected();
        if (c.code < 0) {
            EXPECT_TRUE(items.empty()) << c.line;
        } else {
            ASSERT_EQ(items.size(), 1u) << c.line;
            EXPECT_EQ(items[0].code, c.code) << c.line;
            EXPECT_EQ(items[0].text, c.line) << "the raw line, tag blocks included";
        }
        EXPECT_FALSE(r->QueueHasData(0)) << c.line;
    }
}

TEST_F(T450ReceiverTest, AcceptedSentencesReachTheQueueWithTheirLineEnd)
{
    // EI9999 is the receiver's default SFI, so the second line is addressed to the own station and
    // is accepted like one without a destination.
    Feed(*r, kPort,
         Datagram({Line("s:HE0001,n:1", kHdt1), Line("s:HE0001,n:2,d:EI9999", Nmea("HEROT,1.0,A"))}));
    Feed(*r, kPort + 1, Datagram({Line("s:HE0001,n:3", kHdt2)}));                          // another group
    // Put together by hand so that the last line ends without CR LF; the sentence still comes out
    // of the queue with one.
    Feed(*r, kPort, "UdPbC" + std::string(1, '\0') + Line("s:HE0001,n:4,g:1-1-7", kHdt2)); // no CR LF
    EXPECT_EQ(Drain(*r, 0), kHdt2 + "\r\n" + Nmea("HEROT,1.0,A") + "\r\n")
        << "a 1-1 group is no group; the newer heading replaced the older in its place";
    // These counts go by datagram, not by sentence. Three datagrams held four sentences: the two
    // for 60002 count as forwarded, the first of them once for its two sentences, and the one for
    // 60003 counts as ignored.
    const ReceiverCounters c = Counters();
    EXPECT_EQ(c[kCountForwarded], 2u);
    EXPECT_EQ(c[kCountIgnored], 1u);
    EXPECT_TRUE(Rejected().empty());
}

TEST_F(T450ReceiverTest, ALineCountWithLeadingZerosIsAccepted)
{
    Feed(*r, kPort, Datagram({Line("s:HE0001,n:00001", kHdt1)}));
    EXPECT_EQ(Drain(*r, 0), kHdt1 + "\r\n");
    EXPECT_EQ(Counters()[kCountForwarded], 1u);
    EXPECT_TRUE(Rejected().empty());
}

TEST_F(T450ReceiverTest, TheOwnSfiTellsDestinationsApart)
{
    // From here on EI0001 is the own station and the former default EI9999 another one, whose
    // sentences are passed over without a rejected item.
    r->SetOwnSfi("EI0001");
    EXPECT_STREQ(r->OwnSfi(), "EI0001");
    Feed(*r, kPort, Datagram({Line("s:HE0001,n:1,d:EI9999", kHdt1), Line("s:HE0001,n:2,d:EI0001", kHdt2)}));
    EXPECT_EQ(Drain(*r, 0), kHdt2 + "\r\n");
    // A sentence from the own SFI is processed like any other.
    ASSERT_TRUE(r->AddQueue(kPort, "EI0001"));
    Feed(*r, kPort, Datagram({Line("s:EI0001,n:3", kHdt1)}));
    EXPECT_EQ(Drain(*r, 1), kHdt1 + "\r\n");
    EXPECT_TRUE(Rejected().empty());
}

TEST_F(T450ReceiverTest, GroupsAreDeliveredWhenComplete)
{
    // The number n serves both as line count and as position in the group. TXT sentences do not
    // replace one another in a queue as headings do, so the members can all be seen on delivery.
    const auto member = [](int n, int total, int id, const std::string& text) {
        return Line("s:HE0001,n:" + std::to_string(n) + ",g:" + std::to_string(n) + "-" +
                        std::to_string(total) + "-" + std::to_string(id),
                    Nmea("HETXT,01,01,01," + text));
    };
    const auto txt = [](const std::string& text) { return Nmea("HETXT,01,01,01," + text) + "\r\n"; };
    Feed(*r, kPort, Datagram({member(1, 3, 4, "a")}));
    // Member 3 arrives before member 2. Delivery waits until the gap is closed and then follows
    // the member numbers, not the arrival: a, b, c.
    Feed(*r, kPort, Datagram({member(3, 3, 4, "c")}));
    EXPECT_FALSE(r->QueueHasData(0));
    Feed(*r, kPort, Datagram({member(2, 3, 4, "b")}));
    EXPECT_EQ(Drain(*r, 0), txt("a") + txt("b") + txt("c"));

    // A repeated member: the group stays open until the missing one arrives.
    Feed(*r, kPort, Datagram({member(1, 2, 5, "d"), member(1, 2, 5, "d")}));
    // Two lines have come for a group of two, but both are member 1, so the number of lines does
    // not complete it. The repeat is delivered only once and raises no content count.
    EXPECT_FALSE(r->QueueHasData(0));
    Feed(*r, kPort, Datagram({member(2, 2, 5, "e")}));
    EXPECT_EQ(Drain(*r, 0), txt("d") + txt("e"));
    EXPECT_EQ(Counters()[kCountTagContent], 0u);
}

TEST_F(T450ReceiverTest, AnInterruptedGroupIsDropped)
{
    const auto member = [](int n, int id, const std::string& source = "HE0001") {
        return Line("s:" + source + ",n:" + std::to_string(n) + ",g:" + std::to_string(n) + "-3-" +
                        std::to_string(id),
                    Nmea("HETXT,01,01,01,m" + std::to_string(n)));
    };
    // Other port and other source leave it open.
    Feed(*r, kPort, Datagram({member(1, 4), member(2, 4)}));
    // Neither datagram touches group 4: this one has the same source but comes on 60003, the next
    // comes on 60002 from another source. An open group belongs to port and source together.
    Feed(*r, kPort + 1, Datagram({Line("s:HE0001,n:1", kHdt1)}));
    Feed(*r, kPort, Datagram({Line("s:HE0002,n:1", kHdt1)}));
    EXPECT_EQ(Counters()[kCountTagContent], 0u);
    // An ungrouped sentence of the same source on the same port drops it and is delivered.
    Feed(*r, kPort, Datagram({Line("s:HE0001,n:9", kHdt1)}));
    EXPECT_EQ(Counters()[kCountTagContent], 2u);
    std::vector<nmea_rejected> items = Rejected();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].code, kResultIncompleteGroup);
    EXPECT_EQ(items[0].text, member(1, 4));
    EXPECT_EQ(items[1].text, member(2, 4));
    EXPECT_EQ(Drain(*r, 0), kHdt1 + "\r\n");

    // The start of another group drops the open one and opens the new one.
    Feed(*r, kPort, Datagram({member(1, 6), member(2, 6), member(1, 7)}));
    // Group 4 gave 2 and group 6 gives another 2, one for each member held. Member 1 of group 7 is
    // kept and not counted.
    EXPECT_EQ(Counters()[kCountTagContent], 4u);
    Feed(*r, kPort, Datagram({member(2, 7), member(3, 7)}));
    EXPECT_EQ(Drain(*r, 0), Nmea("HETXT,01,01,01,m1") + "\r\n" + Nmea("HETXT,01,01,01,m2") + "\r\n" +
                                Nmea("HETXT,01,01,01,m3") + "\r\n");
}

TEST_F(T450ReceiverTest, AGroupThatNeverCompletesIsBounded)
{
    r->StopRejectedCapture();
    // As many members as "n:" can number, of a group announcing far more: the next one starts afresh.
    for (int n = 1; n <= 1000; ++n)
        Feed(*r, kPort, Datagram({Line("s:HE0001,n:1,g:" + std::to_string(n) + "-9999999-1", kHdt1)}));
    // Members 1 to 999 are held. Member 1000 makes the receiver drop those 999 and is itself held
    // as the start of a new group, so it is not counted.
    EXPECT_EQ(Counters()[kCountTagContent], 999u);
    EXPECT_FALSE(r->QueueHasData(0));
}

TEST_F(T450ReceiverTest, AFullQueueLosesTheSentenceOnlyForItself)
{
    ASSERT_TRUE(r->AddQueue(kPort, "HE0001")); // a second queue for the same source
    // The texts 0 to 1022 give 1023 different sentences that do not replace each other. That many
    // fit into a queue, so no overflow is counted up to here.
    for (int i = 0; i < 1023; ++i)
        Feed(*r, kPort, Datagram({Line("s:HE0001,n:1", Nmea("HETXT,01,01,01," + std::to_string(i)))}));
    EXPECT_EQ(Counters()[kCountOutputOverflow], 0u);
    char buffer[1023];
    int length = sizeof buffer;
    // Reading takes sentences out of queue 1 alone. The next sentence then fits there but not into
    // queue 0, which gives one overflow for the two queues.
    ASSERT_TRUE(r->ReadQueue(1, buffer, length)); // room in the second queue only
    Feed(*r, kPort, Datagram({Line("s:HE0001,n:1", Nmea("HETXT,01,01,01,x"))}));
    EXPECT_EQ(Counters()[kCountOutputOverflow], 1u);
    EXPECT_TRUE(Rejected().empty()) << "an overflow records no rejected item";
    const std::string second = Drain(*r, 1);
    EXPECT_NE(second.find(Nmea("HETXT,01,01,01,x")), std::string::npos);
}

TEST_F(T450ReceiverTest, ScanTableKeepsTheLatestSentenceOfEverySource)
{
    r->StartScan();
    Feed(*r, 60005,
         Datagram({Line("s:GP0009,n:1", Nmea("GPHDT,1.0,T")), Line("s:GP0009,n:2", Nmea("GPHDT,2.0,T")),
                   Line("s:AI0001,n:3", Nmea("AIVDM,1,1,,A,13aG?P0,0", '!'))}));
    std::vector<nmea_message> table;
    r->GetScanTable(table);
    // Three sentences from two sources leave two entries, though no queue exists for either
    // source. GP0009 keeps its 2.0 heading, and AI0001 comes first although it arrived last.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_STREQ(table[0].text, Nmea("AIVDM,1,1,,A,13aG?P0,0", '!').c_str()) << "no CR LF";
    EXPECT_STREQ(table[1].text, Nmea("GPHDT,2.0,T").c_str());
    EXPECT_EQ(table[1].port, 60005);
    EXPECT_FALSE(r->QueueHasData(0));
    EXPECT_EQ(Counters()[kCountIgnored], 1u);
    r->StopScan();
    r->ClearScanTable();
    r->GetScanTable(table);
    EXPECT_TRUE(table.empty());
}

TEST(T450ReceiverQueuesTest, AddingQueues)
{
    T450Receiver r;
    EXPECT_STREQ(r.OwnSfi(), "EI9999");
    EXPECT_FALSE(r.RemoveQueues());
    EXPECT_FALSE(r.AddQueue(59999, "HE0001"));
    EXPECT_FALSE(r.AddQueue(60001, "HE001"));
    EXPECT_FALSE(r.AddQueue(60001, nullptr));
    EXPECT_EQ(r.QueueCount(), 0);
    ASSERT_TRUE(r.AddQueue(60001, "HE0001"));
    Feed(r, 60001, Datagram({Line("s:HE0001,n:1", kHdt1)}));
    EXPECT_TRUE(r.QueueHasData(0));
    ASSERT_TRUE(r.AddQueue(60020, "HE0002"));
    EXPECT_FALSE(r.QueueHasData(0)) << "adding a queue empties them all";
    // Queue 0 on 60001 does have a transmission group, yet the one port without it makes the whole
    // filter text empty.
    EXPECT_EQ(r.CaptureFilterText(false), "") << "60020 is no transmission group";

    char buffer[100];
    int length = 82;
    Feed(r, 60001, Datagram({Line("s:HE0001,n:1", kHdt1)}));
    // A sentence of 18 characters is waiting, but a buffer length of 82 is refused all the same,
    // and length comes back as 0.
    EXPECT_FALSE(r.ReadQueue(0, buffer, length));
    EXPECT_EQ(length, 0);
    length = 50;
    EXPECT_FALSE(r.ReadQueue(-1, buffer, length));
    EXPECT_FALSE(r.ReadQueue(2, buffer, length));
    EXPECT_EQ(length, 50) << "untouched for an index outside the queues";
    EXPECT_FALSE(r.QueueHasData(2));
    EXPECT_TRUE(r.RemoveQueues());
    EXPECT_EQ(r.QueueCount(), 0);
}

TEST(T450ReceiverQueuesTest, CaptureFilterText)
{
    T450Receiver r;
    EXPECT_EQ(r.CaptureFilterText(false), "");
    r.AddQueue(60004, "HE0001");
    r.AddQueue(60002, "HE0001");
    r.AddQueue(60004, "HE0002");
    // Port 60004 has two queues but is named once, and the ports stand in ascending order, not in
    // the order they were added.
    EXPECT_EQ(r.CaptureFilterText(false), "ip and udp and ( ( dst port 60002 and dst host 239.192.0.2 ) or "
                                          "( dst port 60004 and dst host 239.192.0.4 ) )");
    // With true the text covers 60001 to 60016 whatever queues exist. The last number of the host
    // address is the port less 60000, so 60016 gives 16.
    const std::string all = r.CaptureFilterText(true);
    // Searching backwards from position 0 can match only at the beginning, so this tests the
    // prefix.
    EXPECT_EQ(all.rfind("ip and udp and ( ( dst port 60001 and dst host 239.192.0.1 ) or ", 0), 0u);
    EXPECT_NE(all.find("or ( dst port 60016 and dst host 239.192.0.16 ) )"), std::string::npos);
    r.StartScan();
    EXPECT_EQ(r.CaptureFilterText(false), all);
}

TEST(T450ReceiverQueuesTest, RejectedItemsCountersAndResultTexts)
{
    T450Receiver r;
    r.StartRejectedCapture();
    Feed(r, 60001, "junk");
    r.StopRejectedCapture();
    nmea_rejected item;
    EXPECT_FALSE(r.PopRejected(item)) << "stopping discards the waiting items";
    ReceiverCounters c;
    r.GetCounters(c);
    EXPECT_EQ(c[kCountUdpHeader], 1u);
    r.ClearCounters();
    r.GetCounters(c);
    EXPECT_EQ(c[kCountUdpHeader], 0u);

    EXPECT_EQ(T450Receiver::ResultText(13), "Incomplete tag message group");
    EXPECT_EQ(T450Receiver::ResultText(14), "");
    EXPECT_EQ(T450Receiver::ResultText(0), "No error, forwarded");
    EXPECT_EQ(T450Receiver::ResultText(99), "Unknown error");
    ReceiverCounters counts;
    EXPECT_EQ(T450Receiver::ResultCode(counts), 99);
    // The counts are added one after another without a reset, so the checks show which one wins:
    // ignored (1) over forwarded (0), a sentence syntax fault (10) over both, and a tag checksum
    // fault (5) over the syntax fault.
    counts[kCountForwarded] = 1;
    EXPECT_EQ(T450Receiver::ResultCode(counts), 0);
    counts[kCountIgnored] = 1;
    EXPECT_EQ(T450Receiver::ResultCode(counts), 1);
    counts[kCountNmeaSyntax] = 1;
    EXPECT_EQ(T450Receiver::ResultCode(counts), 10);
    counts[kCountTagChecksum] = 1;
    EXPECT_EQ(T450Receiver::ResultCode(counts), 5);
}

} // namespace
