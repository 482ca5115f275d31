// Alert sentences from other equipment: the remote alert system's ALF, ALC and ARC, and the ACK, ACN
// and HBT of the bridge alert management.
#include "alerts/tests/AlarmTestSupport.h"

#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputSettings.h"
#include "state/MainIniValues.h"

using namespace alerttest;

namespace {

// Checks how alert sentences from outside change the manager's list and what it sends in reply.
// The AlfLoadingTest cases call TAlarm::LoadFromAlf directly, for field checks and text handling.
// The fixture tests hand whole sentences to OnAlf, OnAcn, OnArc, OnAck, OnHbt and OnAlc and then
// read the queues: answers to the bridge go to the alarm port and INS, commands for the remote
// system to the autopilot port. Taking a queue empties it, so tests drain it before the step they
// want to observe.
class ReceivedAlertsTest : public AlarmTest {
protected:
    ReceivedAlertsTest()
    {
        // ResetAlertGlobals does not cover these three options, so the fixture clears them itself,
        // here and in the destructor.
        SensorInputSettings.alarm_receive_ack_silence = false;
        MainIniValues.AlarmIgnoreAlfMnemonic = false;
        MainIniValues.AlarmReceiveAckCatASilence = false;
    }
    ~ReceivedAlertsTest() override
    {
        SensorInputSettings.alarm_receive_ack_silence = false;
        MainIniValues.AlarmIgnoreAlfMnemonic = false;
        MainIniValues.AlarmReceiveAckCatASilence = false;
    }
    // Remote alerts are looked up by the identifier in their sentence. Their Id is a small local
    // number such as 1, which several of them share, so Find would not tell them apart.
    TAlarm* FindRemote(int bamId)
    {
        for (TAlarm& a : manager_.Alerts)
            if (a.Remote && a.BamId == bamId)
                return &a;
        return nullptr;
    }
    // An ALF of the remote alert system, one sentence.
    bool Alf(const std::string& fields) { return manager_.OnAlf("$APALF," + fields); }
    // The time is noon, as on the test clock, and the closing C is the field that marks the
    // sentence as a command.
    static std::string Acn(const std::string& talker, const std::string& fields)
    {
        return WithChecksum("$" + talker + "ACN,120000.000," + fields + ",C");
    }
    static std::string Arc(const std::string& fields) { return WithChecksum("$EIARC,120000.000," + fields); }
};

// Each row changes a field or two of a valid sentence. Numeric limits are probed just outside:
// sequence 10, instance 1000000, revision 0 and 100, escalation 10. The text of a first sentence
// may have 16 characters but not 17, and an identifier below 10000 passes only without a
// manufacturer mnemonic.
TEST(AlfLoadingTest, FieldsAreCheckedBeforeAnythingIsLoaded)
{
    struct Case {
        const char* what;
        int total, number, sequence;
        char category, priority, state;
        const char* manufacturer;
        int alertId, instance, revision, escalation;
        const char* text;
        bool accepted;
        int id;
    } cases[] = {
        {"16 characters", 1, 1, 0, 'B', 'W', 'V', "ANZ", 18010, 1, 1, 0, "1234567890123456", true, 1},
        {"17 characters", 1, 1, 0, 'B', 'W', 'V', "ANZ", 18010, 1, 1, 0, "12345678901234567", false, 0},
        {"mnemonic below 10000", 1, 1, 0, 'B', 'W', 'V', "ANZ", 500, 1, 1, 0, "x", false, 0},
        {"no mnemonic below 10000", 1, 1, 0, 'B', 'W', 'V', "", 500, 1, 1, 0, "x", true, 1},
        {"back-up alert", 1, 1, 0, 'B', 'A', 'V', "ANZ", 18067, 0, 1, 0, "x", true, 2},
        {"other maker", 1, 1, 0, 'B', 'A', 'V', "XYZ", 18067, 0, 1, 0, "x", true, 1},
        {"category", 1, 1, 0, 'D', 'W', 'V', "ANZ", 18010, 1, 1, 0, "x", false, 0},
        {"priority", 1, 1, 0, 'B', 'X', 'V', "ANZ", 18010, 1, 1, 0, "x", false, 0},
        {"state", 1, 1, 0, 'B', 'W', 'X', "ANZ", 18010, 1, 1, 0, "x", false, 0},
        {"sentence number above total", 1, 2, 0, 'B', 'W', 'V', "ANZ", 18010, 1, 1, 0, "x", false, 0},
        {"three sentences", 3, 1, 0, 'B', 'W', 'V', "ANZ", 18010, 1, 1, 0, "x", false, 0},
        {"sequence 10", 1, 1, 10, 'B', 'W', 'V', "ANZ", 18010, 1, 1, 0, "x", false, 0},
        {"identifier 0", 1, 1, 0, 'B', 'W', 'V', "", 0, 1, 1, 0, "x", false, 0},
        {"instance 1000000", 1, 1, 0, 'B', 'W', 'V', "ANZ", 18010, 1000000, 1, 0, "x", false, 0},
        {"revision 0", 1, 1, 0, 'B', 'W', 'V', "ANZ", 18010, 1, 0, 0, "x", false, 0},
        {"revision 100", 1, 1, 0, 'B', 'W', 'V', "ANZ", 18010, 1, 100, 0, "x", false, 0},
        {"escalation 10", 1, 1, 0, 'B', 'W', 'V', "ANZ", 18010, 1, 1, 10, "x", false, 0},
    };
    for (const Case& c : cases) {
        TAlarm a;
        // A marker: if a refused sentence changes the text, the check in the else branch notices.
        a.Text = "before";
        const bool accepted =
            a.LoadFromAlf(c.total, c.number, c.sequence, "", c.category, c.priority, c.state, c.manufacturer,
                          c.alertId, c.instance, c.revision, c.escalation, c.text, 100.0);
        EXPECT_EQ(accepted, c.accepted) << c.what;
        if (accepted) {
            // The local Id is 1 except for the back-up alert, which gets 2. That takes both the
            // number 18067 and the right mnemonic; the same number from another maker gives 1.
            EXPECT_EQ(a.Id, c.id) << c.what;
            EXPECT_TRUE(a.Remote) << c.what;
            // The key is built from the instance: instance 1 gives 18001, and instance 0 gives
            // 18000.
            EXPECT_EQ(a.Key, c.instance + 18000) << c.what;
            EXPECT_EQ(a.Number, c.alertId) << c.what;
            EXPECT_EQ(a.RaiseTime, 100.0) << c.what;
        } else {
            EXPECT_EQ(a.Text, "before") << c.what;
        }
    }
}

// Priority letters C, W, A and E map to 1 to 4, and '_' counts as 3 like A. States U and N are
// inactive, A and O are acknowledged, and S is silenced. The first row is the exception: a caution
// is acknowledged even in state V.
TEST(AlfLoadingTest, StateAndPriorityLetters)
{
    struct Case {
        char priority, state;
        int expectedPriority;
        bool active, acknowledged, silenced;
    } cases[] = {
        {'C', 'V', 1, true, true, false},   {'W', 'V', 2, true, false, false},
        {'A', 'U', 3, false, false, false}, {'E', 'N', 4, false, true, false},
        {'_', 'S', 3, true, false, true},   {'W', 'A', 2, true, true, false},
        {'W', 'O', 2, true, true, false},
    };
    for (const Case& c : cases) {
        TAlarm a;
        ASSERT_TRUE(a.LoadFromAlf(1, 1, 0, "", 'B', c.priority, c.state, "ANZ", 18010, 1, 1, 0, "x", 7.0));
        EXPECT_EQ(a.Priority, c.expectedPriority) << c.priority << c.state;
        EXPECT_EQ(a.Active, c.active) << c.priority << c.state;
        EXPECT_EQ(a.Acknowledged, c.acknowledged) << c.priority << c.state;
        EXPECT_EQ(a.Silenced, c.silenced) << c.priority << c.state;
        if (c.silenced) {
            // The silence time is the time passed to the load, not one taken from the sentence.
            EXPECT_EQ(a.SilenceTime, 7.0);
        }
    }
}

// The limit of 16 applies to the converted text. The first text has 17 characters as sent and 15
// once "^B0" is a single byte, so it fits; the second has 19 as sent and still 17 afterwards, so
// it is refused.
TEST(AlfLoadingTest, BlanksAndDegreeSignsAreCountedAfterReplacement)
{
    TAlarm a;
    // 16 characters once "^B0" is one degree sign.
    ASSERT_TRUE(a.LoadFromAlf(1, 1, 0, "", 'B', 'W', 'V', "ANZ", 18010, 1, 1, 0, "Course_over_12^B0", 1.0));
    EXPECT_EQ(a.Text, "Course over 12\xB0");
    EXPECT_EQ(a.Title, a.Text);
    EXPECT_FALSE(
        a.LoadFromAlf(1, 1, 0, "", 'B', 'W', 'V', "ANZ", 18010, 1, 1, 0, "Course_over_1234^B0", 1.0));
}

// The first sentence carries sequence 4, instance 3 and revision 5, and the second is taken only
// if all of them match. A mismatch is refused without giving up the wait, so the right sentence
// can still arrive.
TEST(AlfLoadingTest, SecondSentenceMustContinueTheFirst)
{
    TAlarm a;
    ASSERT_TRUE(a.LoadFromAlf(2, 1, 4, "", 'B', 'W', 'V', "ANZ", 18010, 3, 5, 1, "Heading_sensor_d", 1.0));
    EXPECT_TRUE(a.SecondSentencePending);
    EXPECT_FALSE(a.LoadFromAlf(2, 2, 4, "", 0, 0, 0, "ANZ", 18010, 3, 6, 1, "x", 1.0)); // other revision
    EXPECT_FALSE(a.LoadFromAlf(2, 2, 5, "", 0, 0, 0, "ANZ", 18010, 3, 5, 1, "x", 1.0)); // other sequence
    EXPECT_FALSE(a.LoadFromAlf(2, 2, 4, "", 0, 0, 0, "ANZ", 18010, 4, 5, 1, "x", 1.0)); // other instance
    EXPECT_TRUE(a.SecondSentencePending);
    // Category, priority and state are empty in a second sentence and passed as 0. Its text of 34
    // characters is not held to the limit of 16 and replaces the first part; it is not appended to
    // it.
    ASSERT_TRUE(a.LoadFromAlf(2, 2, 4, "", 0, 0, 0, "ANZ", 18010, 3, 5, 1,
                              "Heading_sensor_difference_exceeded", 1.0));
    EXPECT_FALSE(a.SecondSentencePending);
    EXPECT_EQ(a.Text, "Heading sensor difference exceeded");
    // The title breaks at the space nearest the middle: of 34 characters the middle is 17, and the
    // spaces are at 14 and 25, so the first one becomes the line break.
    EXPECT_EQ(a.Title, "Heading sensor\ndifference exceeded");
    // A repeated second sentence has nothing left to complete.
    EXPECT_FALSE(a.LoadFromAlf(2, 2, 4, "", 0, 0, 0, "ANZ", 18010, 3, 5, 1, "x", 1.0));
}

// Up to 20 characters stay on one line after trimming. Longer texts break at a space near the
// middle, or are cut at the middle if no space is near: with 27 characters the space at 8 is used,
// with 25 the space at 2 is too far off and the cut falls after 12. A text of 50 is shortened to
// two lines of 20.
TEST(AlfLoadingTest, TitleWrapsNearTheMiddle)
{
    struct Case {
        const char* text;
        const char* title;
    } cases[] = {
        {"abcdefghijklm nopqrstuvwxy", "abcdefghijklm\nnopqrstuvwxy"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklm\nnopqrstuvwxyz"},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {"  abcdefghijklmnopqrst  ", "abcdefghijklmnopqrst"},
        {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX", "abcdefghijklmnopqrst\nuvwxyzABCDEFGHIJKLMN"},
        {"ab cdefghijklmnopqrstuvwx", "ab cdefghijk\nlmnopqrstuvwx"},
        {"abcdefgh ijklmnopqrstuvwxyz", "abcdefgh\nijklmnopqrstuvwxyz"},
    };
    for (const Case& c : cases) {
        TAlarm a;
        a.Text = c.text;
        a.WrapTitle();
        EXPECT_EQ(a.Title, c.title) << c.text;
    }
}

TEST_F(ReceivedAlertsTest, RemoteAlertOfTwoSentencesEntersAfterTheSecond)
{
    manager_.SetOutputMode(2);
    EXPECT_TRUE(Alf("2,1,3,115959.00,B,W,V,ANZ,18010,1,1,0,Heading sensor d"));
    EXPECT_EQ(FindRemote(18010), nullptr);
    // The first sentence alone already shows that a remote system is there, although its alert is
    // not listed before the second.
    EXPECT_TRUE(manager_.RemoteAlertSystem);
    EXPECT_TRUE(Alf("2,2,3,,,,,ANZ,18010,1,1,0,Heading sensor difference exceeded"));
    const TAlarm* a = FindRemote(18010);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Text, "Heading sensor difference exceeded");
    EXPECT_EQ(a->Title, "Heading sensor\ndifference exceeded");
    EXPECT_EQ(a->Manufacturer, "ANZ");
    EXPECT_EQ(a->Priority, kPriorityWarning);
    EXPECT_TRUE(a->Active);
    EXPECT_FALSE(a->Acknowledged);
    // Made of 18000 and the instance 1, not of the identifier 18010.
    EXPECT_EQ(a->Key, 18001);
    EXPECT_GT(events_, 0);
    // Announced to the bridge alert management in its two sentences.
    const SentenceList out = TakeAlarmPort();
    ASSERT_EQ(out.size(), 2u);
    // The first sentence going out carries the first 16 characters of the text, the same split the
    // sentence had when it came in.
    EXPECT_EQ(out[0].rfind("$EIALF,2,1,0,120000.000,B,W,V,ANZ,18010,1,1,0,Heading sensor d", 0), 0u);

    // Alerts of the remote system outside its own range are not taken into the list.
    EXPECT_TRUE(Alf("1,1,0,,B,W,V,ANZ,20001,1,1,0,Other"));
    EXPECT_TRUE(Alf("1,1,0,,B,W,V,XYZ,18011,1,1,0,Other"));
    // Both sentences were well formed and therefore accepted, yet the list still holds only the
    // first alert: 20001 is outside the range, and 18011 came from another maker.
    EXPECT_EQ(manager_.Alerts.size(), 1u);
}

// The revision decides whether a repeated sentence is an update. An alert in state N is normal and
// leaves the list.
TEST_F(ReceivedAlertsTest, ChangedRemoteAlertIsUpdatedAndLeavesWhenNormal)
{
    ASSERT_TRUE(Alf("1,1,0,,B,A,V,ANZ,18020,7,1,0,Steering fail"));
    ASSERT_NE(FindRemote(18020), nullptr);
    const double raised = FindRemote(18020)->RaiseTime;
    // Moves the clock so that a raise time wrongly taken from a later sentence would differ from
    // the first.
    Advance(5);
    ASSERT_TRUE(Alf("1,1,0,,B,A,V,ANZ,18020,7,1,0,Steering fail")); // same revision: left alone
    EXPECT_FALSE(FindRemote(18020)->Silenced);
    ASSERT_TRUE(Alf("1,1,0,,B,A,S,ANZ,18020,7,2,0,Steering fail"));
    const TAlarm* a = FindRemote(18020);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Silenced);
    // Silencing by the remote system is counted like any other, starting from 0.
    EXPECT_EQ(a->SilenceCount, 1);
    EXPECT_EQ(a->RaiseTime, raised) << "the raise time stays the first one";
    EXPECT_EQ(a->Revision, 2);
    ASSERT_TRUE(Alf("1,1,0,,B,A,N,ANZ,18020,7,3,0,Steering fail"));
    EXPECT_EQ(FindRemote(18020), nullptr);
}

TEST_F(ReceivedAlertsTest, CommandsForTheSystemsOwnAlerts)
{
    // The reset switches to the non-legacy identifiers, and output mode 2 makes the manager
    // announce alerts as ALF sentences.
    manager_.Reset(false);
    manager_.SetOutputMode(2);
    manager_.Raise(1259, 259);  // category A alarm
    manager_.Raise(1527, 527);  // category B warning
    manager_.Raise(2038, 1038); // caution
    // The raises have filled both queues; drained, they hold nothing but the answers that follow.
    TakeAlarmPort();
    TakeIns();

    // The manager's own alerts are addressed as VRL with the identifier plus 10000, so 10259 means
    // 259. A refusal returns the fields of the command unchanged, an empty instance included.
    struct Case {
        const char* what;
        std::string acn;
        const char* arc; // the refusal expected, or null
    } cases[] = {
        {"A for category A", Acn("XX", "VRL,10259,,A"), "VRL,10259,,A"},
        {"S for a caution", Acn("XX", "VRL,11038,,S"), "VRL,11038,,S"},
        {"A for a caution", Acn("XX", "VRL,11038,,A"), "VRL,11038,,A"},
        {"O for an own alert", Acn("XX", "VRL,10527,,O"), "VRL,10527,,O"},
        {"no such alert", Acn("XX", "VRL,10999,3,A"), "VRL,10999,3,A"},
    };
    for (const Case& c : cases) {
        // A refused command was still understood, so OnAcn returns true. False is kept for
        // sentences that cannot be used.
        EXPECT_TRUE(manager_.OnAcn(c.acn)) << c.what;
        const SentenceList alarmPort = TakeAlarmPort();
        ASSERT_EQ(alarmPort.size(), 1u) << c.what;
        EXPECT_EQ(alarmPort[0], WithChecksum(std::string("$EIARC,120000.000,") + c.arc)) << c.what;
        // The refusal must be the same on both ports, so it is compared as a whole list.
        EXPECT_EQ(TakeIns(), alarmPort) << c.what;
    }

    // A for the category B warning acknowledges it and announces the new revision.
    ASSERT_TRUE(manager_.OnAcn(Acn("XX", "VRL,10527,,A")));
    ASSERT_NE(Find(527), nullptr);
    EXPECT_TRUE(Find(527)->Acknowledged);
    // Acknowledging changes the alert's state and so raises its revision from 1 to 2, which the
    // ALF below carries along with state A.
    EXPECT_EQ(Find(527)->Revision, 2);
    SentenceList out = TakeAlarmPort();
    ASSERT_EQ(out.size(), 2u) << "a text of 21 characters takes two sentences";
    EXPECT_EQ(out[0], WithChecksum("$EIALF,2,1,3,120000.000,B,W,A,VRL,10527,,2,0,Lost Sensor Head"));

    // S silences the alarm once; a second S gets no answer.
    ASSERT_TRUE(manager_.OnAcn(Acn("XX", "VRL,10259,,S")));
    EXPECT_TRUE(Find(259)->Silenced);
    EXPECT_EQ(TakeAlarmPort().size(), 1u);
    ASSERT_TRUE(manager_.OnAcn(Acn("XX", "VRL,10259,,S")));
    // The alarm is already silenced, so nothing changes and nothing is announced; the command is
    // not refused either.
    EXPECT_TRUE(TakeAlarmPort().empty());
    // Q repeats the alert's announcement.
    ASSERT_TRUE(manager_.OnAcn(Acn("XX", "VRL,10259,,Q")));
    out = TakeAlarmPort();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("$EIALF,1,1,", 0), 0u);
}

// A command with an empty mnemonic is turned down without any answer until AlarmIgnoreAlfMnemonic
// is set. With the option it is processed, and the refusal for the unknown alert 171 keeps the
// mnemonic field empty.
TEST_F(ReceivedAlertsTest, StandardIdentifierWithoutMnemonicNeedsTheOption)
{
    EXPECT_FALSE(manager_.OnAcn(Acn("XX", ",171,,A")));
    EXPECT_TRUE(TakeAlarmPort().empty());
    MainIniValues.AlarmIgnoreAlfMnemonic = true;
    EXPECT_TRUE(manager_.OnAcn(Acn("XX", ",171,,A")));
    const SentenceList out = TakeAlarmPort();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], WithChecksum("$EIARC,120000.000,,171,,A")) << "no alert 171: refused";
}

TEST_F(ReceivedAlertsTest, CommandsForRemoteAlertsArePassedOnAndRefusalsRelayed)
{
    // The two alerts differ in category, B and A, because the category decides which commands are
    // passed on and under which talker.
    ASSERT_TRUE(Alf("1,1,0,,B,W,V,ANZ,18010,2,1,0,Off heading"));
    ASSERT_TRUE(Alf("1,1,0,,A,A,V,ANZ,18030,0,1,0,Steering"));
    TakeAlarmPort();

    ASSERT_TRUE(manager_.OnAcn(Acn("XX", "ANZ,18010,2,A")));
    // The local entry changes only when the remote system reports the new state in a sentence of
    // its own.
    EXPECT_FALSE(FindRemote(18010)->Acknowledged) << "the remote system decides";
    SentenceList passed = TakeAutopilot();
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0], WithChecksum("$EIACN,120000.000,ANZ,18010,2,A,C"));
    // The command passed on is remembered. A refusal coming back is compared with it, so the one
    // for S below is dropped and the one for A is relayed.
    EXPECT_EQ(manager_.ForwardedAcn.Command, 'A');

    // A refusal of another command is not relayed; the one of the command passed on is.
    EXPECT_TRUE(manager_.OnArc(Arc("ANZ,18010,2,S")));
    EXPECT_TRUE(TakeAlarmPort().empty());
    EXPECT_TRUE(manager_.OnArc(Arc("ANZ,18010,2,A")));
    const SentenceList relayed = TakeAlarmPort();
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0], WithChecksum("$EIARC,120000.000,ANZ,18010,2,A"));
    EXPECT_EQ(TakeIns(), relayed);

    // A category A alert of the remote system is not acknowledged from the bridge alert management.
    ASSERT_TRUE(manager_.OnAcn(Acn("XX", "ANZ,18030,,A")));
    // Nothing goes to the remote system; the single sentence on the alarm port is the manager's
    // own answer.
    EXPECT_TRUE(TakeAutopilot().empty());
    EXPECT_EQ(TakeAlarmPort().size(), 1u);
    // Silencing it is passed on with the talker of its category.
    ASSERT_TRUE(manager_.OnAcn(Acn("XX", "ANZ,18030,,S")));
    passed = TakeAutopilot();
    ASSERT_EQ(passed.size(), 1u);
    // Category A commands go out with talker II, while the category B ones above use EI.
    EXPECT_EQ(passed[0], WithChecksum("$IIACN,120000.000,ANZ,18030,,S,C"));

    // The operator's acknowledgement of a remote alert goes to the remote system as well.
    manager_.Acknowledge(18002, 1);
    passed = TakeAutopilot();
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0], WithChecksum("$EIACN,120000.000,ANZ,18010,2,A,C"));
}

// The same three-digit acknowledgement is ignored in output mode 2 and obeyed in mode 1. OnAck
// returns true either way, so the flags and the list have to be checked.
TEST_F(ReceivedAlertsTest, LegacyAcknowledgementByNumber)
{
    // A second target key gives a second alert 259, which is then rectified while the first stays
    // active.
    AlarmTargetKey other{};
    other[0] = 1;
    manager_.SetOutputMode(2);
    manager_.Raise(1259, 259);
    manager_.Raise(1259, 259, {}, &other);
    manager_.Clear(1259, 259, &other);
    EXPECT_TRUE(manager_.OnAck(259));
    EXPECT_FALSE(Find(259)->Acknowledged) << "ignored outside the legacy mode";

    manager_.SetOutputMode(1);
    manager_.Raise(1259, 259);
    manager_.Raise(1259, 259, {}, &other);
    manager_.Clear(1259, 259, &other);
    manager_.Raise(1527, 527);
    EXPECT_TRUE(manager_.OnAck(259));
    // One acknowledgement by number reaches both alerts 259: the active one is marked and kept,
    // the rectified one is removed. With 527 that leaves two of three.
    ASSERT_EQ(manager_.Alerts.size(), 2u) << "the rectified one left the list";
    EXPECT_TRUE(Find(259)->Acknowledged);
    EXPECT_FALSE(Find(527)->Acknowledged);
}

// With the option set, an acknowledgement by number only silences. The number -1 names no single
// alert and reaches 261 as well, which the call for 259 had left sounding.
TEST_F(ReceivedAlertsTest, LegacyAcknowledgementSilencesWithTheOption)
{
    SensorInputSettings.alarm_receive_ack_silence = true;
    manager_.SetOutputMode(1);
    manager_.Raise(1259, 259);
    manager_.Raise(1261, 261);
    EXPECT_TRUE(manager_.OnAck(259));
    EXPECT_TRUE(Find(259)->Silenced);
    EXPECT_FALSE(Find(259)->Acknowledged);
    EXPECT_FALSE(Find(261)->Silenced);
    EXPECT_TRUE(manager_.OnAck(-1));
    EXPECT_TRUE(Find(261)->Silenced);
    EXPECT_FALSE(Find(261)->Acknowledged);
}

TEST_F(ReceivedAlertsTest, HeartbeatThatDoesNotMoveOnLetsTheLinkGo)
{
    EXPECT_TRUE(manager_.OnHbt(28.0, 'A', 3));
    // The slot gets the announced interval plus 10 seconds, so 28 gives 38.
    EXPECT_EQ(SensorData.SensorDataAge[kAgeHeartbeatWatchdog], 38);
    EXPECT_TRUE(manager_.IsSensorPresent(kAgeHeartbeatWatchdog));
    // After 37 seconds one is left, so no alert yet. The repeats at 0, 10, 20 and 30 seconds are
    // accepted but must not renew the slot; a single renewal would move the loss past the 38th
    // second.
    for (int second = 0; second < 37; ++second) {
        CountDownSensorDataAges();
        if (second % 10 == 0) {
            EXPECT_TRUE(manager_.OnHbt(28.0, 'A', 3)); // the same sequence number again
        }
    }
    EXPECT_EQ(Find(557), nullptr);
    CountDownSensorDataAges();
    ASSERT_NE(Find(557), nullptr);
    EXPECT_EQ(Find(557)->Text, "Lost connection to BAM");
    // The next sequence number brings the link back.
    EXPECT_TRUE(manager_.OnHbt(0.5, 'A', 4));
    // The half second is rounded up to 1 before the 10 are added.
    EXPECT_EQ(SensorData.SensorDataAge[kAgeHeartbeatWatchdog], 11);
    EXPECT_FALSE(Find(557) != nullptr && Find(557)->Active);
    // A heartbeat that says the sender is not working keeps nothing alive.
    EXPECT_TRUE(manager_.OnHbt(60.0, 'V', 5));
    // Had the 60 seconds been taken, the slot would stand at 70.
    EXPECT_EQ(SensorData.SensorDataAge[kAgeHeartbeatWatchdog], 11);
}

// An ALC set lists what the remote system holds. Once a set is complete, held alerts missing from
// it are removed, and alerts that are unknown or listed with another revision are requested with
// Q.
TEST_F(ReceivedAlertsTest, CompleteAlertListRemovesAndRequests)
{
    manager_.SetOutputMode(2);
    ASSERT_TRUE(Alf("1,1,0,,B,W,V,ANZ,18010,1,1,0,One"));
    ASSERT_TRUE(Alf("1,1,0,,B,W,V,ANZ,18020,1,1,0,Two"));
    ASSERT_TRUE(Alf("1,1,0,,B,A,V,ANZ,20084,,1,0,Backup"));
    // 20084 is the back-up alert and sets this flag, which the complete set below takes back.
    EXPECT_TRUE(manager_.RemoteBackupAlarm);
    TakeAlarmPort();

    // An incomplete set (one entry of two announced in sentence 1: dropped as damaged) changes nothing.
    EXPECT_FALSE(manager_.OnAlc("$APALC,02,01,06,2,ANZ,18010,1,1"));
    // This sentence is valid in itself, but its set lacks sentence 1, so 18020 is still held.
    EXPECT_TRUE(manager_.OnAlc("$APALC,02,02,06,0"));
    EXPECT_NE(FindRemote(18020), nullptr);

    // A set of two sentences that lists 18010 with a new revision and 18030 that is not in the list.
    EXPECT_TRUE(manager_.OnAlc("$APALC,02,01,07,1,ANZ,18010,1,4"));
    EXPECT_NE(FindRemote(18020), nullptr) << "not before the set is complete";
    EXPECT_TRUE(manager_.OnAlc("$APALC,02,02,07,1,ANZ,18030,5,1"));
    EXPECT_EQ(FindRemote(18020), nullptr);
    EXPECT_NE(FindRemote(18010), nullptr);
    EXPECT_FALSE(manager_.RemoteBackupAlarm) << "the set lists no back-up alert";
    std::vector<std::string> announced;
    for (const std::string& sentence : TakeAlarmPort())
        if (sentence.find(",ANZ,") != std::string::npos)
            announced.push_back(sentence);
    ASSERT_EQ(announced.size(), 1u);
    // The removed alert is announced as normal, with its revision moved from 1 to 2.
    EXPECT_NE(announced[0].find(",N,ANZ,18020,1,2,0,Two"), std::string::npos) << announced[0];
    const SentenceList requests = TakeAutopilot();
    // 18010 is asked for because revision 4 is listed and 1 is held, 18030 because it is not held
    // at all. The requests follow the order of the set.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], WithChecksum("$EIACN,120000.000,ANZ,18010,1,Q,C"));
    EXPECT_EQ(requests[1], WithChecksum("$EIACN,120000.000,ANZ,18030,5,Q,C"));

    // A set without entries leaves the back-up alarm as it is, and removes every remote alert.
    ASSERT_TRUE(Alf("1,1,0,,B,A,V,ANZ,20084,,2,0,Backup"));
    EXPECT_TRUE(manager_.RemoteBackupAlarm);
    EXPECT_TRUE(manager_.OnAlc("$APALC,01,01,08,0"));
    EXPECT_TRUE(manager_.RemoteBackupAlarm);
    EXPECT_EQ(FindRemote(18010), nullptr);
}

// Each line breaks one rule of its sentence type and must return false. The checks at the end make
// sure that none of them left an alert, an answer or a request behind.
TEST_F(ReceivedAlertsTest, MalformedSentencesAreDropped)
{
    // In order: an identifier that is no number, an unknown command, a closing field other than C,
    // a command of two letters, missing fields, an instance above 999999 and an identifier of
    // eight digits.
    const char* acn[] = {"$XXACN,120000,ANZ,abc,1,A,C",     "$XXACN,120000,ANZ,18010,1,Z,C",
                         "$XXACN,120000,ANZ,18010,1,A,X",   "$XXACN,120000,ANZ,18010,1,AA,C",
                         "$XXACN,120000,ANZ,18010",         "$XXACN,120000,ANZ,18010,1000000,A,C",
                         "$XXACN,120000,ANZ,10000000,1,A,C"};
    for (const char* line : acn)
        EXPECT_FALSE(manager_.OnAcn(line)) << line;
    const char* alf[] = {"$APALF,1,1,0", "$APALF,x,1,0,,B,W,V,ANZ,18010,1,1,0,t",
                         "$APALF,1,1,0,,BB,W,V,ANZ,18010,1,1,0,t", "$APALF,1,1,0,,B,W,V,ANZ,18010,1,1,0",
                         "$APALF,1,1,0,,B,W,V,ANZ,1801099999,1,1,0,t"};
    for (const char* line : alf)
        EXPECT_FALSE(manager_.OnAlf(line)) << line;
    // The last one has a valid command but pairs a mnemonic with an identifier below 10000, the
    // same rule as for ALF.
    const char* arc[] = {"$APARC,120000,ANZ,18010,1", "$APARC,120000,ANZ,18010,1,X",
                         "$APARC,120000,ANZ,500,1,A"};
    for (const char* line : arc)
        EXPECT_FALSE(manager_.OnArc(line)) << line;
    // The count of five agrees with the entries, so what fails is the size of the sentence and not
    // a mismatch.
    const std::string longAlc =
        "$APALC,01,01,00,5,ANZ,18010,1,1,ANZ,18011,1,1,ANZ,18012,1,1,ANZ,18013,1,1,ANZ,18014,1,1";
    // The others are a count of 2 with one entry, missing fields, sentence 3 of 2, a revision of 0
    // and a wrong sentence type.
    const char* alc[] = {"$APALC,01,01,00,2,ANZ,18010,1,1", "$APALC,xx",         "$APALC,02,03,00,0",
                         "$APALC,01,01,00,1,ANZ,18010,1,0", "$XXABC,01,01,00,0", longAlc.c_str()};
    for (const char* line : alc)
        EXPECT_FALSE(manager_.OnAlc(line)) << line;
    // The interval must be above zero, the status A or V, and the sequence number a single digit.
    EXPECT_FALSE(manager_.OnHbt(0.0, 'A', 1));
    EXPECT_FALSE(manager_.OnHbt(10.0, 'X', 1));
    EXPECT_FALSE(manager_.OnHbt(10.0, 'A', 10));
    EXPECT_TRUE(manager_.Alerts.empty());
    EXPECT_TRUE(TakeAlarmPort().empty());
    EXPECT_TRUE(TakeAutopilot().empty());
}

} // namespace
