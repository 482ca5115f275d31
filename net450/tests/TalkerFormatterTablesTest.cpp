// Talker and formatter codes and their classifications.
#include "net450/TalkerFormatterTables.h"
#include "net450/ReceiverQueueMap.h"
#include "net450/SensorIecSlots.h"

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(TalkerFormatterTables, TablesHaveTheirFixedEnds)
{
    // A talker entry is three characters long, '?' and two letters, so the first 9 characters are
    // three entries and the last 6 are two.
    EXPECT_EQ(std::strncmp(TalkerTable, "?AG?AP?AI", 9), 0);
    EXPECT_EQ(std::strcmp(TalkerTable + std::strlen(TalkerTable) - 6, "?ZV?WI"), 0);
    // A formatter entry takes six characters: the start character, two '?' in the talker's place
    // and three letters. So 18 characters are three entries and 12 are two.
    EXPECT_EQ(std::strncmp(FormatterTable, "$??AAM$??ABK!??ABM", 18), 0);
    EXPECT_EQ(std::strcmp(FormatterTable + std::strlen(FormatterTable) - 12, "$??ARC$??NSR"), 0);
}

TEST(TalkerFormatterTables, TalkerCodesFollowTheTableOrder)
{
    // A code is the entry's position in the table, counted from 1; 0 means that the talker was not
    // found.
    EXPECT_EQ(TalkerCode('A', 'G'), 1);
    EXPECT_EQ(TalkerCode('G', 'P'), 23);
    EXPECT_EQ(TalkerCode('G', 'N'), 25);
    EXPECT_EQ(TalkerCode('U', '0'), 44);
    EXPECT_EQ(TalkerCode('W', 'I'), 65);
    EXPECT_EQ(TalkerCode('Q', 'Q'), 0);
    // A key straddling two entries is never a match.
    EXPECT_EQ(TalkerCode('G', '?'), 0);
    EXPECT_EQ(TalkerCode('G', 'A'), 22);
}

TEST(TalkerFormatterTables, FormatterCodesNeedTheirStartCharacter)
{
    EXPECT_EQ(FormatterCode('$', "GGA"), 34);
    EXPECT_EQ(FormatterCode('!', "VDO"), 91);
    EXPECT_EQ(FormatterCode('!', "VDM"), 90);
    // The same letters have code 90 with '!', but the start character is part of the key, so '$'
    // finds nothing.
    EXPECT_EQ(FormatterCode('$', "VDM"), 0);
    EXPECT_EQ(FormatterCode('$', "TTD"), 0);
    EXPECT_EQ(FormatterCode('!', "TTD"), 84);
    EXPECT_EQ(FormatterCode('$', "ALF"), 112);
    EXPECT_EQ(FormatterCode('$', "NSR"), 114);
    EXPECT_EQ(FormatterCode('$', "ABC"), 0);
    EXPECT_EQ(FormatterCode('$', "GG"), 0);
}

TEST(TalkerFormatterTables, ReplaceableFormattersAndCategories)
{
    const int replaceable[] = {20, 23, 26, 31, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 58, 59, 60,
                               64, 67, 68, 69, 70, 71, 73, 74, 79, 89, 92, 94, 95, 98, 99, 106};
    // Counting the replaceable codes from -1 to 1000 and then checking the listed ones covers both
    // directions: no listed code is missing, and no other code in that range is replaceable.
    int count = 0;
    for (int code = -1; code <= 1000; ++code)
        count += IsReplaceableFormatter(code);
    EXPECT_EQ(count, int(std::size(replaceable)));
    for (int code : replaceable)
        EXPECT_TRUE(IsReplaceableFormatter(code)) << code;
    EXPECT_FALSE(IsReplaceableFormatter(kProprietaryCode));

    // Category 0 covers more than unknown formatters: ABC has no code at all, while ALF has code
    // 112 and still falls into 0.
    struct Case {
        const char* formatter;
        char start;
        int category;
    } cases[] = {{"GGA", '$', 1}, {"ZDA", '$', 1}, {"HDT", '$', 2}, {"VHW", '$', 3},
                 {"VDM", '!', 4}, {"TTD", '!', 5}, {"MWV", '$', 6}, {"XDR", '$', 7},
                 {"WPL", '$', 9}, {"NSR", '$', 9}, {"ALF", '$', 0}, {"ABC", '$', 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatterCategory(FormatterCode(c.start, c.formatter)), c.category) << c.formatter;
    EXPECT_EQ(FormatterCategory(kProprietaryCode), 8);
    EXPECT_EQ(FormatterCategory(kQueryCode), 0);
}

TEST(TalkerFormatterTables, PortTexts)
{
    // Outside 60001 to 60016 the text is not the number printed: 60017 and 0 give 00000, but 999
    // gives 99999.
    EXPECT_STREQ(TransmissionGroupPortText(60016), "60016");
    EXPECT_STREQ(TransmissionGroupPortText(60001), "60001");
    EXPECT_STREQ(TransmissionGroupPortText(60017), "00000");
    EXPECT_STREQ(TransmissionGroupPortText(999), "99999");
    EXPECT_STREQ(TransmissionGroupPortText(0), "00000");
}

TEST(ReceiverQueueMap, OneQueuePerDistinctSourceSorted)
{
    // The slots are global state, so they are cleared before use and again at the end, with a new
    // mapping, to leave no queues behind for other tests.
    std::memset(SensorIecSlots.SensorIecPort, 0, sizeof SensorIecSlots.SensorIecPort);
    std::memset(SensorIecSlots.SensorIecSfi, 0, sizeof SensorIecSlots.SensorIecSfi);
    auto set = [](int slot, int port, const char* sfi) {
        SensorIecSlots.SensorIecPort[slot] = port;
        std::snprintf(SensorIecSlots.SensorIecSfi[slot], sizeof SensorIecSlots.SensorIecSfi[slot], "%s", sfi);
    };
    set(0, 60004, "GP0001");
    set(2, 60004, "GP0001");
    set(4, 60002, "HE0001");
    set(5, 60004, "GP01"); // not six characters: no queue
    const auto sources = MapReceiverQueues();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0], QueueSource(60002, "HE0001"));
    EXPECT_EQ(sources[1], QueueSource(60004, "GP0001"));
    // A slot gets the index of its source in the sorted list: 60002 sorts first, so slot 4 gets 0,
    // and slots 0 and 2 share 1. Slots without a usable source get -1.
    EXPECT_EQ(SensorIecSlots.iec_queue_data[0], 1);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[2], 1);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[4], 0);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[5], -1);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[1], -1);
    std::memset(SensorIecSlots.SensorIecPort, 0, sizeof SensorIecSlots.SensorIecPort);
    std::memset(SensorIecSlots.SensorIecSfi, 0, sizeof SensorIecSlots.SensorIecSfi);
    MapReceiverQueues();
}

} // namespace
