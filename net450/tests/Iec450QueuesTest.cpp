// The network receive queues as the sentence readers take them: whole sentences below the length given.
#include "net450/Iec450Queues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Iec450QueuesTest, ReadQueueHandsOverWholeSentencesBelowTheLength)
{
    T450Receiver r(2);
    const std::string s(50, 'x');
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(r.Enqueue(1, s));
    char buffer[1100];
    struct Case {
        int length;
        bool result;
        int delivered;
    } cases[] = {
        {82, false, 0},   // too short a length
        {151, true, 150}, // three sentences stay below 151
        {150, true, 100}, // 150 would not stay below: two
        {1023, false, 0}, // the queue is empty by now
    };
    for (const Case& c : cases) {
        int length = c.length;
        std::fill(std::begin(buffer), std::end(buffer), 'z');
        EXPECT_EQ(r.ReadQueue(1, buffer, length), c.result) << c.length;
        EXPECT_EQ(length, c.delivered) << c.length;
        EXPECT_EQ(buffer[c.delivered], '\0') << c.length;
    }
    int length = 100;
    EXPECT_FALSE(r.ReadQueue(2, buffer, length));
    EXPECT_FALSE(r.ReadQueue(-1, buffer, length));
    EXPECT_FALSE(r.Enqueue(2, s));
    EXPECT_FALSE(r.QueueHasData(0));
}

TEST(Iec450QueuesTest, ASentenceThatCanNeverFitDoesNotBlockTheQueue)
{
    T450Receiver r(1);
    r.Enqueue(0, std::string(300, 'a'));
    r.Enqueue(0, "$HEHDT,1.0,T*00\r\n");
    char buffer[128];
    int length = 100;
    EXPECT_TRUE(r.ReadQueue(0, buffer, length));
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), "$HEHDT,1.0,T*00\r\n");
}

TEST(Iec450QueuesTest, SlotsStartWithoutQueue)
{
    for (int q : iec_queue_data)
        EXPECT_EQ(q, -1);
}

} // namespace
