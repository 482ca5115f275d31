// NAVTEX sentences: the field checks of NRX and NRM, the receiver's mask table, and messages collected
// from their NRX parts into the store through the dispatcher.
#include "sensors/NavtexSentences.h"
#include "common/DayCountDate.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/NavtexStore.h"
#include "sensors/SensorSlot.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/SetupParameters.h"

#include <QDate>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sensortest;

// Part 1 must carry the station code, and later parts must leave it out. The numbers have fixed
// widths (three digits for total and part), and the date is given whole or not at all: day and
// month without a year are refused, while a part 1 with neither time nor date passes.
TEST(NavtexSentencesTest, NrxFieldChecks)
{
    const struct {
        const char* sentence;
        bool valid;
    } cases[] = {
        {"$CRNRX,007,001,00,IE69,1,135600,27,06,2001,241,3,A,==========", true},
        {"$CRNRX,007,002,00,,,,,,,,,,text_of_the_second_part", true}, // no code, frequency, status
        {"$CRNRX,007,001,00,,1,135600,27,06,2001,241,3,A,text_without_code", false},
        {"$CRNRX,007,002,00,IE69,,,,,,,,,the_code_belongs_to_part_1", false},
        {"$CRNRX,007,001,00,IE69,1,135600,27,06,,241,3,A,day_and_month_only", false},
        {"$CRNRX,007,001,00,IE69,1,,,,,,,A,no_time_no_date", true},
        {"$CRNRX,1000,001,00,IE69,1,135600,27,06,2001,241,3,A,total", false},
        {"$CRNRX,002,003,00,,,,,,,,,,above_the_total", false},
        {"$CRNRX,07,001,00,IE69,1,135600,27,06,2001,241,3,A,two_digit_total", false},
        {"$CRNRX,007,001,00,IE-9,1,135600,27,06,2001,241,3,A,minus_in_third_place", true},
        {"$CRNRX,007,001,00,I169,1,135600,27,06,2001,241,3,A,digit_in_second_place", false},
        {"$CRNRX,007,001,00,IE69,1,245600,27,06,2001,241,3,A,hour_24", false},
        {"$CRNRX,007,001,00,IE69,1,135660,27,06,2001,241,3,A,second_60", false},
        {"$CRNRX,007,001,00,IE69,1,1356,27,06,2001,241,3,A,short_time", false},
        {"$CRNRX,007,001,00,IE69,1,135600,32,06,2001,241,3,A,day_32", false},
        {"$CRNRX,007,001,00,IE69,1,135600,27,13,2001,241,3,A,month_13", false},
        {"$CRNRX,007,001,00,IE69,1,135600,27,06,01,241,3,A,year_01", false},
        {"$CRNRX,007,001,00,IE69,1,135600,27,06,2001,2.4.1,3,A,two_points", false},
        {"$CRNRX,007,001,00,IE69,1,135600,27,06,2001,241,3,X,status_X", false},
        {"$CRNRX,007,001,100,IE69,1,135600,27,06,2001,241,3,A,id_100", false},
        {"$CRNRX,007,001,00,IE69,1,135600,27,06,2001,241,3,A", false}, // twelve fields
        {"$CRNRX,001,001,00,,,,,,", false},                            // shorter than 25 characters
        {"$CRNRX,007,002,00,,,,,,,,,,a_body_that_makes_the_sentence_longer_than_seventy_seven_chars", false},
        {"$CRNRX,007,002,00,,,,,,,,,,bad~character", false},
        {nullptr, false},
    };
    // The last row passes a null pointer, which must be refused without being read.
    for (const auto& c : cases)
        EXPECT_EQ(ParseNrx(c.sentence), c.valid) << (c.sentence ? c.sentence : "null");
}

// The rows build on each other: the entry count is the running size of the table, so a row moved
// or added shifts the counts after it. Being valid and being stored are separate results, as the
// first two rows return true and store nothing.
TEST(NavtexSentencesTest, NrmChecksAndTheMaskTable)
{
    // The table is global, so entries left by earlier code would spoil the counts.
    NavtexReceiverMasks.clear();
    const struct {
        const char* sentence;
        bool valid;
        std::size_t entries; // of the table afterwards
    } cases[] = {
        {"$CRNRM,0,1,0000000F,0000000F,R", true, 0}, // function 0 changes nothing
        {"$CRNRM,1,1,0000000F,0000000F,C", true, 0}, // a configuration command changes nothing
        {"$CRNRM,1,1,0000000f,0000000F,R", false, 0},
        {"$CRNRM,1,1,000000F,0000000F,R", false, 0},
        {"$CRNRM,1,0,0000000F,0000000F,R", false, 0},
        {"$CRNRM,1,1,0000000F,0000000F", false, 0},
        {"$CRNRM,1,1,0000000F,0000000F,R", true, 1},
        {"$CRNRM,1,1,00000FFF,0000000F,R", true, 1}, // the same key updates its entry
        {"$CRNRM,1,2,0000000F,00000001,R", true, 2},
        {"$CRNRM,3,2,0000000F,00000001,R", true, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseNrm(c.sentence), c.valid) << c.sentence;
        EXPECT_EQ(NavtexReceiverMasks.size(), c.entries) << c.sentence;
    }
    // The key is the function digit followed by the frequency digit. Two accepted sentences had
    // function 1 and frequency 1, so 11 exists once and holds the area mask of the later one,
    // 00000FFF.
    ASSERT_EQ(NavtexReceiverMasks.count("11"), 1u);
    EXPECT_EQ(NavtexReceiverMasks["11"].areaMask, "00000FFF");
    EXPECT_EQ(NavtexReceiverMasks["12"].typeMask, "00000001");
    EXPECT_EQ(NavtexReceiverMasks["32"].function, 3);
    EXPECT_EQ(NavtexReceiverMasks["32"].frequency, 2);
    EXPECT_FALSE(ParseNrm(nullptr));
    NavtexReceiverMasks.clear();
}

// Messages from the NAVTEX receiver on source 1 (COM2), with today's date so that repeats are recognised.
class NavtexCollectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The slot is set to 2 for sentences fed as source 1; the tests feed source 3 as a foreign
        // one.
        ConfigureSlot(kSlotNavtex, 2, 0);
        SetupParameters.show_navtex = true;
        // The store and the parts being collected outlive a test, so both are emptied here and
        // again in TearDown. A message left half collected would otherwise reach into the next
        // test.
        ClearNavtexMessages();
        ResetNavtexCollection();
        // A repeat is recognised only while the stored copy is recent, so a fixed date would make
        // each repeat count as a new message. The text fills the three NRX fields day, month and
        // year.
        const QDate today = QDate::currentDate();
        date = QString::asprintf("%02d,%02d,%04d", today.day(), today.month(), today.year()).toStdString();
    }
    void TearDown() override
    {
        ClearNavtexMessages();
        ResetNavtexCollection();
    }
    // Builds one NRX part. Only part 1 carries code, date and bad character count; for later parts
    // the arguments code and bad have no effect. Frequency 2 and the time 10:15 are fixed, so
    // messages differ only in what the caller passes.
    std::string Part(int total, int number, int id, const std::string& text, const char* code = "IA12",
                     int bad = 3)
    {
        // Only the header goes through this buffer; the text is appended afterwards, so its length
        // is not limited by it.
        char head[96];
        if (number == 1)
            std::snprintf(head, sizeof head, "CRNRX,%03d,%03d,%02d,%s,2,101500,%s,241,%d,A,", total, number,
                          id, code, date.c_str(), bad);
        else
            std::snprintf(head, sizeof head, "CRNRX,%03d,%03d,%02d,,,,,,,,,,", total, number, id);
        return Sentence(head + text);
    }
    // A slot counts as used when its text is not empty.
    static int StoredCount()
    {
        int n = 0;
        for (int i = 0; i < kNavtexRingSize; ++i)
            n += !DispatcherHandlers.NavtexStore.NavtexMessages[i].text.empty();
        return n;
    }
    sensortest::InputState state;
    std::string date;
};

TEST_F(NavtexCollectionTest, PartsInAnyOrderMakeOneMessageAfterTheLast)
{
    SetupParameters.show_navtex = true;
    ConfigureSlot(kSlotNavtex, 2, 0);
    Feed(1, Part(3, 1, 5, "WZ_1234^0D^0AGALE"));
    // The last part arrives before the second: having part 3 of 3 does not complete the message,
    // all three must be there.
    Feed(1, Part(3, 3, 5, "_END"));
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_FALSE(DispatcherHandlers.NavtexStore.NavtexNewMessage);
    Feed(1, Part(3, 2, 5, "_58-54.4N_010-39.5E^2C_AND_59-00N_011-00E"));
    ASSERT_EQ(StoredCount(), 1);
    const navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[0];
    // The parts are joined by number, not by arrival. ^0D disappears, ^0A becomes the line break,
    // ^2C the comma and each underscore a space.
    EXPECT_EQ(m.text, "WZ 1234\nGALE 58-54.4N 010-39.5E, AND 59-00N 011-00E END");
    EXPECT_STREQ(m.code, "IA12");
    EXPECT_EQ(m.frequency, 2);
    EXPECT_EQ(m.badChars, 3);
    EXPECT_EQ(m.seqId, 5);
    EXPECT_EQ(m.positions.size(), 2u);
    // The message's own position is the first one found in its text.
    EXPECT_EQ(m.position, m.positions[0]);
    EXPECT_EQ(m.screenPoint.x, -100);
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexLatest, 0);
    EXPECT_TRUE(DispatcherHandlers.NavtexStore.NavtexNewMessage);
    // The received time: today 10:15.
    DateTimeParts parts;
    ASSERT_TRUE(DecodeDayCountDate(m.received, parts));
    // Hour and minute are packed into one number: 10 * 100 + 15 = 1015.
    EXPECT_EQ(parts.hour * 100 + parts.minute, 1015);
    // Storing also releases the staging record, whose code goes back to the dashes.
    EXPECT_STREQ(DispatcherHandlers.NavtexStore.NavtexMessages[kNavtexStaging].code, "---");
}

TEST_F(NavtexCollectionTest, ABetterRepeatReplacesTheTextAndKeepsTheNotes)
{
    Feed(1, Part(1, 1, 1, "FIRST_COPY", "IA12", 9));
    ASSERT_EQ(StoredCount(), 1);
    // Notes are part of the message text itself, below a dashed line and their heading, so
    // replacing the text has to carry them over.
    DispatcherHandlers.NavtexStore.NavtexMessages[0].text +=
        "\n------------------------------\nOperator Notes:\nseen (today)\n";
    DispatcherHandlers.NavtexStore.NavtexMessages[0].read = true;
    Feed(1, Part(1, 1, 2, "WORSE_COPY", "IA12", 9)); // as many bad characters: dropped
    EXPECT_EQ(StoredCount(), 1);
    // Searching backwards from position 0 can match only at the start, so this pair asks how the
    // text begins: with the decoded space, not with the underscore that was sent.
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[0].text.rfind("FIRST_COPY", 0),
              std::string::npos);
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[0].text.rfind("FIRST COPY", 0), 0u);
    // 2 bad characters against 9 replace the text. The notes return from their heading onwards,
    // without the dashed line, and the read mark stays.
    Feed(1, Part(1, 1, 3, "BETTER_COPY", "IA12", 2));
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[0].text,
              "BETTER COPY\nOperator Notes:\nseen (today)\n");
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[0].badChars, 2);
    EXPECT_TRUE(DispatcherHandlers.NavtexStore.NavtexMessages[0].read);
    // The same code from another frequency, or a kept copy, makes a new message.
    DispatcherHandlers.NavtexStore.NavtexMessages[0].kept = true;
    // With 1 bad character against 2 this copy would replace the stored one if that were not kept.
    // Only the kept case is tried here, since Part always sends frequency 2.
    Feed(1, Part(1, 1, 4, "KEPT_COPY_REPEATED", "IA12", 1));
    EXPECT_EQ(StoredCount(), 2);
}

TEST_F(NavtexCollectionTest, AnInterruptedMessageIsLostAndBadPartsAreIgnored)
{
    Feed(1, Part(2, 1, 7, "LOST_FIRST_PART"));
    // A complete message of one part, stored at once; it takes the place of the message still
    // waiting for its second part.
    Feed(1, Part(1, 1, 8, "INTERRUPTING", "IB01"));
    Feed(1, Part(2, 2, 7, "LOST_SECOND_PART")); // starts a new collection: part 1 is gone
    ASSERT_EQ(StoredCount(), 1);
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[0].text, "INTERRUPTING");
    // A station letter outside A-Z ignores the first part, so its message never completes.
    Feed(1, Part(2, 1, 9, "BAD_STATION", "1A01"));
    // With its first part ignored, this part waits alone and nothing is stored.
    Feed(1, Part(2, 2, 9, "REST"));
    EXPECT_EQ(StoredCount(), 1);
    // A wrong checksum, and NRX from another source, change nothing.
    std::string wrong = Part(1, 1, 10, "WRONG_SUM", "IC01");
    // Picks a replacement that surely differs from the character there; a fixed one could equal it
    // and leave the sentence sound.
    wrong[wrong.size() - 3] = wrong[wrong.size() - 3] == '0' ? '1' : '0';
    Feed(1, wrong);
    // Each refused sentence has a code not stored before, so accepting it would raise the count
    // instead of passing as a dropped repeat.
    Feed(3, Part(1, 1, 11, "OTHER_SOURCE", "ID01"));
    EXPECT_EQ(StoredCount(), 1);
}

} // namespace
