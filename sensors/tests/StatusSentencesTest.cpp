// The INS navigation status (NSR), the heartbeat (HBT) and the count that lets them run out.
#include "sensors/StatusSentences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StatusSentencesTest, NavigationStatusIsCheckedFieldByField)
{
    struct Case {
        const char* sentence;
        bool accepted;
    } cases[] = {
        {"$INNSR,P,A,F,V,D,N,N,A,P,A,W,P,A", true}, // the shortest valid one: 32 characters
        {"$INNSR,N,N,N,N,N,N,N,N,N,N,M,N,N,extra", true},
        {"$INNSR,P,A,F,V,D,N,N,A,P,A,W,P", false},    // twelve fields
        {"$INNSR,PP,A,F,V,D,N,N,A,P,A,W,P,A", false}, // two characters
        {"$INNSR,p,A,F,V,D,N,N,A,P,A,W,P,A", false},  // lower case
        {"$INNSR,P,P,F,V,D,N,N,A,P,A,W,P,A", false},  // integrity letter in a plausibility field
        {"$INNSR,P,A,F,V,D,N,N,A,P,A,A,P,A", false},  // field 11 takes W, E, M or N
        {"$INNSR,P,A,F,V,D,N,N,A,P,A,W,P,", false},   // an empty field
        {"$INNSR,P,A,F,V,D,N,N,A,P,A,W,P,A*", false}, // a reserved character
        {nullptr, false},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that the 70 or the letters of an accepted sentence cannot
        // carry over into a rejected one.
        NavigationStatusRecord r;
        // 17 is a marker: the check after the parse shows that ParseNsr leaves the heartbeat
        // countdown as it was, for accepted and rejected sentences alike.
        r.heartbeatCountdown = 17;
        EXPECT_EQ(ParseNsr(c.sentence, r), c.accepted) << (c.sentence ? c.sentence : "null");
        EXPECT_EQ(r.integrityCountdown, c.accepted ? 70 : -1) << (c.sentence ? c.sentence : "null");
        EXPECT_EQ(r.heartbeatCountdown, 17);
        if (!c.accepted) {
            EXPECT_EQ(std::string(r.letters, 13), std::string(13, 'N'));
        }
    }
    NavigationStatusRecord r;
    ASSERT_TRUE(ParseNsr("$INNSR,P,A,F,V,D,N,N,A,P,A,W,P,A", r));
    // The letters are stored in another order than they are sent. F and V of fields 3 and 4 come
    // first, while D and N of fields 5 and 6 land at places 9 and 10.
    EXPECT_EQ(std::string(r.letters, 13), "FVNAPAPADNWPA"); // fields 3 4 7 8 1 2 9 10 5 6 11 12 13
}

TEST(StatusSentencesTest, HeartbeatGivesOnlyWhatItCarries)
{
    // An accepted sentence with an empty field leaves that output at its start value. A fraction
    // rounds up (30.2 gives 31, 30 stays 30), and an interval too large for an int is held at
    // 2147483647.
    struct Case {
        const char* sentence;
        bool accepted;
        char status;
        int interval;
    } cases[] = {
        {"$INHBT,,,", true, '-', -5},
        {"$INHBT,30.2,A,7", true, 'A', 31},
        {"$INHBT,30,V,0", true, 'V', 30},
        {"$INHBT,,A,", true, 'A', -5},
        {"$INHBT,-30,A,7", false, '-', -5},
        {"$INHBT,+30,A,7", false, '-', -5},
        {"$INHBT,30.2.1,A,7", false, '-', -5},
        {"$INHBT,30,AV,7", false, '-', -5},
        {"$INHBT,30,X,7", false, '-', -5},
        {"$INHBT,30,A,10", false, '-', -5},
        {"$INHBT,999999999999,A,7", true, 'A', 2147483647},
        {"$INHBT,30,A", false, '-', -5},
        {"$INHBT,,", false, '-', -5},
        {nullptr, false, '-', -5},
    };
    for (const Case& c : cases) {
        char status = '-';
        int interval = -5;
        // A refusal must leave both outputs alone, even when an earlier field was good: with
        // "30,X,7" the interval stays -5.
        EXPECT_EQ(ParseHbt(c.sentence, status, interval), c.accepted) << (c.sentence ? c.sentence : "null");
        EXPECT_EQ(status, c.status) << (c.sentence ? c.sentence : "null");
        EXPECT_EQ(interval, c.interval) << (c.sentence ? c.sentence : "null");
    }
}

} // namespace
