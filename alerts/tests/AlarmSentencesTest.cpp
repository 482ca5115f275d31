// The alert sentences (ALR, ALF, ALC, HBT, ARC, ACN) and the periodic alert step.
#include "alerts/tests/AlarmTestSupport.h"

#include "state/SetupParameters.h"

using namespace alerttest;

namespace {

// Checks the text of the alert sentences and the moments at which AlarmManager queues them,
// without ports or threads. Raising an alert, sending a list or running Tick fills separate queues
// for the alarm port, VDR, INS and autopilot, and the Take helpers empty one queue so that the
// next check sees only new sentences. Time is simulated: Advance moves the clock, while Tick does
// the periodic work, and the send countdown counts ticks rather than clock time. Some tests format
// a bare TAlarm directly to reach field combinations that are awkward to produce through the
// manager.
class AlarmSentencesTest : public AlarmTest {
protected:
    // Only the sentences that start with `head`.
    static SentenceList Only(const SentenceList& all, const std::string& head)
    {
        SentenceList out;
        for (const std::string& s : all)
            if (s.rfind(head, 0) == 0)
                out.push_back(s);
        return out;
    }
};

TEST_F(AlarmSentencesTest, AlrShowsConditionAndAcknowledgement)
{
    TAlarm a;
    a.RaiseTime = now_ + 61 * AlarmManager::kSecond; // 12:01:01
    // Differs from Id on purpose: the ALR number field comes from Number, padded to three digits,
    // so 7 gives 007 and 259 must not appear.
    a.Number = 7;
    a.Id = 259;
    a.Text = "Ship CPA";
    struct Case {
        bool active;
        bool acknowledged;
        // When set, the sentence carries the type text instead of the alert's own, so "Ship CPA"
        // goes out as "Danger CPA".
        bool numberToType;
        // Text of a remote alert is escaped as ^ and two hex digits: a comma becomes ^2C, an
        // asterisk ^2A, CR LF ^0D^0A and a dollar sign ^24. Without this, such text could end the
        // field or start a sentence of its own. Local text keeps its raw bytes, as the two "Course
        // 10" cases show.
        bool remote;
        const char* text;
        const char* expected;
    } cases[] = {
        {true, false, false, false, "Ship CPA", "$EIALR,120101,007,A,V,Ship CPA"},
        {true, true, false, false, "Ship CPA", "$EIALR,120101,007,A,A,Ship CPA"},
        {false, true, false, false, "Ship CPA", "$EIALR,120101,007,V,A,Ship CPA"},
        {false, false, false, false, "Ship CPA", "$EIALR,120101,007,V,V,Ship CPA"},
        {true, false, true, false, "Ship CPA", "$EIALR,120101,007,A,V,Danger CPA"},
        {true, false, false, true, "Course 10\xB0", "$EIALR,120101,007,A,V,Course 10^B0"},
        {true, false, false, false, "Course 10\xB0", "$EIALR,120101,007,A,V,Course 10\xB0"},
        {true, false, false, true, "A,B*C\r\n$XXACN", "$EIALR,120101,007,A,V,A^2CB^2AC^0D^0A^24XXACN"},
    };
    for (const Case& c : cases) {
        a.Active = c.active;
        a.Acknowledged = c.acknowledged;
        a.Remote = c.remote;
        a.Text = c.text;
        EXPECT_EQ(a.FormatAlr(c.numberToType), WithChecksum(c.expected));
    }
}

TEST_F(AlarmSentencesTest, AlfTextOfSixteenCharactersFitsOneSentence)
{
    manager_.SetOutputMode(2);
    // Blanks at both ends are trimmed before the length is judged, so these 19 characters count as
    // 16 and fit one sentence.
    manager_.Raise(1259, 259, "  1234567890123456 ");
    // One character over the limit makes a pair. The first sentence holds the leading 16
    // characters, the second repeats the whole text and leaves time, category, priority and state
    // empty. Both carry sequence number 1, which ties them together.
    manager_.Raise(1261, 261, "12345678901234567");
    const SentenceList sent = TakeAlarmPort();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], WithChecksum("$EIALF,1,1,0,120000.000,A,A,V,VRL,10259,,1,0,1234567890123456"));
    EXPECT_EQ(sent[1], WithChecksum("$EIALF,2,1,1,120000.000,A,A,V,VRL,10261,,1,0,1234567890123456"));
    EXPECT_EQ(sent[2], WithChecksum("$EIALF,2,2,1,,,,,VRL,10261,,1,0,12345678901234567"));
    EXPECT_EQ(TakeVdr(), sent);
    EXPECT_EQ(TakeIns(), sent);
}

TEST_F(AlarmSentencesTest, SecondAlfSentenceIsCutToTheSentenceLength)
{
    TAlarm a;
    a.ChangeTime = now_;
    a.Category = 'B';
    a.Priority = 2;
    a.Manufacturer = "VRL";
    a.BamId = 10524;
    a.Instance = 12;
    a.Text = std::string(100, 'x');
    // FormatAlfFirst decides whether a second sentence is needed and leaves that in
    // SecondSentencePending, so it has to run before FormatAlfSecond.
    const std::string first = a.FormatAlfFirst(3);
    EXPECT_TRUE(a.SecondSentencePending);
    EXPECT_EQ(first, WithChecksum("$EIALF,2,1,3,120000.000,B,W,V,VRL,10524,12,1,0," + std::string(16, 'x')));
    const std::string fields = "3,,,,,VRL,10524,12,1,0";
    const std::string second = a.FormatAlfSecond(3);
    // The fields and the text share 66 characters, not counting the comma between them. The fields
    // take 22 here, so 44 of the 100 x's remain.
    EXPECT_EQ(second, WithChecksum("$EIALF,2,2," + fields + "," + std::string(66 - fields.size(), 'x')));
    EXPECT_FALSE(a.SecondSentencePending);
    // The call above cleared the pending flag, so asking again yields an empty string instead of a
    // duplicate sentence.
    EXPECT_EQ(a.FormatAlfSecond(3), "");
}

TEST_F(AlarmSentencesTest, AlfCutsNeverSplitAnEscape)
{
    TAlarm a;
    a.ChangeTime = now_;
    a.Remote = true;
    // "Heading 123.45" is 14 characters and the escaped degree sign needs three more, 17 in all.
    // The first sentence therefore stops at 14 instead of ending in a broken escape; the second
    // has room for the full text.
    a.Text = "Heading 123.45\xB0 to 130\xB0";
    const std::string first = a.FormatAlfFirst(0);
    EXPECT_NE(first.find(",Heading 123.45*"), std::string::npos) << first;
    EXPECT_NE(a.FormatAlfSecond(0).find(",Heading 123.45^B0 to 130^B0*"), std::string::npos);
}

TEST_F(AlarmSentencesTest, AlfSequenceRunsZeroToNine)
{
    manager_.SetOutputMode(2);
    // Eleven different keys under one id give eleven separate alerts, and the 15-character text
    // keeps each to one sentence. The eleventh has to wrap from 9 back to 0.
    for (int i = 0; i < 11; ++i)
        manager_.Raise(2000 + i, 1028, "Sleeping filter");
    const SentenceList sent = TakeAlarmPort();
    ASSERT_EQ(sent.size(), 11u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(sent[static_cast<std::size_t>(i)].substr(0, 13),
                  "$EIALF,1,1," + std::to_string(i % 10) + ",")
            << i;
}

TEST_F(AlarmSentencesTest, StatesOfTheAlfSentence)
{
    // Acknowledged is looked at before Silenced: an active alert that is both gives A, not S.
    // Silenced in turn hides whether an unacknowledged alert is still active, as S appears for
    // both; without it the letters are V for active and U for inactive. Priorities 0 and 1 share
    // the letter C.
    struct Case {
        bool active, acknowledged, silenced;
        int priority;
        char state, priorityLetter;
    } cases[] = {
        {true, false, false, 3, 'V', 'A'}, {true, false, true, 4, 'S', 'E'},
        {true, true, true, 2, 'A', 'W'},   {false, false, false, 1, 'U', 'C'},
        {false, false, true, 0, 'S', 'C'}, {false, true, false, 3, 'N', 'A'},
    };
    for (const Case& c : cases) {
        TAlarm a;
        a.Active = c.active;
        a.Acknowledged = c.acknowledged;
        a.Silenced = c.silenced;
        a.Priority = c.priority;
        EXPECT_EQ(a.AlfState(), c.state);
        EXPECT_EQ(a.AlfPriority(), c.priorityLetter);
    }
}

TEST_F(AlarmSentencesTest, AlcListsTheAlertsInSentencesOfAtMostEightyCharacters)
{
    // With no alerts a list still goes out, as one sentence with a count of 0, and it uses up
    // sequence number 00.
    manager_.SendAlc();
    EXPECT_EQ(TakeAlarmPort(), SentenceList{WithChecksum("$EIALC,01,01,00,0")});
    for (int i = 0; i < 6; ++i)
        manager_.Raise(1259 + i, 259 + i);
    manager_.SendAlc();
    const SentenceList sent = TakeAlarmPort();
    ASSERT_EQ(sent.size(), 2u);
    // The header takes 17 characters, an entry 13 and the checksum with line end 5. Four entries
    // make 17 + 52 + 5 = 74; a fifth would make 87, so the remaining two move to a second sentence
    // with the same sequence number 01.
    EXPECT_EQ(sent[0], WithChecksum("$EIALC,02,01,01,4,VRL,10259,,1,VRL,10260,,1,VRL,10261,,1,VRL,10262,,1"));
    EXPECT_EQ(sent[1], WithChecksum("$EIALC,02,02,01,2,VRL,10263,,1,VRL,10264,,1"));
    // One sentence from the empty list plus two from the six alerts; these queues were not emptied
    // in between.
    EXPECT_EQ(TakeVdr().size(), 3u);
    EXPECT_EQ(TakeIns().size(), 3u);
    for (const std::string& s : sent)
        EXPECT_LE(s.size(), 82u);
}

TEST_F(AlarmSentencesTest, HeartbeatArcAndAcn)
{
    manager_.SendHbt();
    // Suspension turns the heartbeat's status from A to V but does not stop it, and the sequence
    // number runs on from 0 to 1.
    manager_.SetSuspended(true);
    manager_.SendHbt();
    EXPECT_EQ(TakeAlarmPort(),
              (SentenceList{WithChecksum("$EIHBT,28.0,A,0"), WithChecksum("$EIHBT,28.0,V,1")}));
    EXPECT_EQ(TakeIns().size(), 2u);
    EXPECT_TRUE(TakeVdr().empty());

    manager_.SendArc("", 171, 0, 'S');
    EXPECT_EQ(TakeAlarmPort(), SentenceList{WithChecksum("$EIARC,120000.000,,171,,S")});
    EXPECT_EQ(TakeIns(), SentenceList{WithChecksum("$EIARC,120000.000,,171,,S")});

    // An empty talker falls back to AA, and instance 0 is written as an empty field, not as a
    // zero.
    EXPECT_EQ(manager_.FormatAcn("", "VRL", 10259, 0, 'A'), WithChecksum("$AAACN,120000.000,VRL,10259,,A,C"));
    EXPECT_EQ(manager_.FormatAcn("EI", "", 3015, 2, 'S'), WithChecksum("$EIACN,120000.000,,3015,2,S,C"));
}

TEST_F(AlarmSentencesTest, LegacyModeRepeatsTheAlrSetEveryFiftyFiveSeconds)
{
    manager_.SetOutputMode(1);
    manager_.Tick();
    // With nothing to report the set is not empty: a single ALR with blank time, number and text
    // and both flags V goes out.
    EXPECT_EQ(TakeAlarmPort(), SentenceList{WithChecksum("$EIALR,,,V,V,")});
    EXPECT_EQ(manager_.SendCountdown, 55);
    manager_.Raise(2028, 1028); // a caution is not sent
    manager_.Raise(1527, 527);  // nor a warning
    manager_.Tick();            // but the change makes the next tick send the set
    EXPECT_EQ(TakeAlarmPort(), SentenceList{WithChecksum("$EIALR,,,V,V,")});
    // The send above put the countdown back to 55. These 54 ticks bring it down to 1 in silence,
    // and the one after them sends.
    for (int i = 0; i < 54; ++i)
        manager_.Tick();
    EXPECT_TRUE(TakeAlarmPort().empty());
    manager_.Tick();
    EXPECT_EQ(TakeAlarmPort(), SentenceList{WithChecksum("$EIALR,,,V,V,")});

    manager_.Raise(1259, 259);
    manager_.Raise(1261, 261, "Off track 0.2 NM");
    manager_.Tick(); // a change sends at the next tick
    EXPECT_EQ(TakeAlarmPort(), (SentenceList{WithChecksum("$EIALR,120000,259,A,V,Danger CPA"),
                                             WithChecksum("$EIALR,120000,261,A,V,Off track 0.2 NM")}));
    AlertSettings.alarm_send_warnings = true;
    AlertSettings.alarm_send_cautions = true;
    // Writing to AlertSettings raises no alert, so the countdown is run down by hand to make the
    // next tick send. The set then has both alarms plus the warning and the caution that were held
    // back earlier.
    manager_.SendCountdown = 1;
    manager_.Tick();
    EXPECT_EQ(TakeAlarmPort().size(), 4u);
}

TEST_F(AlarmSentencesTest, BridgeAlertModeSendsAlcAndHeartbeatEveryTwentyEightSeconds)
{
    manager_.SetOutputMode(2);
    manager_.Tick();
    EXPECT_EQ(TakeAlarmPort(),
              (SentenceList{WithChecksum("$EIALC,01,01,00,0"), WithChecksum("$EIHBT,28.0,A,0")}));
    EXPECT_EQ(TakeVdr(), SentenceList{WithChecksum("$EIALC,01,01,00,0")});
    EXPECT_EQ(TakeIns().size(), 2u);
    // After the first send 27 ticks stay silent and the 28th sends again, in step with the 28.0
    // announced in the heartbeat. ALC and HBT each count their own sequence, and both have moved
    // to 1.
    for (int i = 0; i < 27; ++i)
        manager_.Tick();
    EXPECT_TRUE(TakeAlarmPort().empty());
    manager_.Tick();
    EXPECT_EQ(TakeAlarmPort(),
              (SentenceList{WithChecksum("$EIALC,01,01,01,0"), WithChecksum("$EIHBT,28.0,A,1")}));
}

TEST_F(AlarmSentencesTest, UnacknowledgedWarningEscalatesToAnAlarm)
{
    manager_.SetOutputMode(2);
    manager_.Raise(1560, 560);
    TAlarm* a = Find(560);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Priority, kPriorityWarning);
    // Keeps the periodic ALC and heartbeat from falling due during the test. The take after it
    // removes the ALF queued by Raise, so the first sentence seen later is the one from the
    // escalation.
    manager_.SendCountdown = 100;
    TakeAlarmPort();
    Advance(29);
    manager_.Tick();
    EXPECT_EQ(a->Priority, kPriorityWarning);
    // Brings the total to 31 seconds. Together with the check at 29 this brackets the escalation
    // time from both sides.
    Advance(2);
    manager_.Tick();
    EXPECT_EQ(a->Priority, kPriorityAlarm);
    EXPECT_EQ(a->Escalation, 1);
    EXPECT_EQ(a->Revision, 2);
    const SentenceList sent = TakeAlarmPort();
    ASSERT_FALSE(sent.empty());
    // The priority letter is now A and the state V, followed by revision 2 and escalation 1; a
    // newly raised alert has 1 and 0 there.
    EXPECT_NE(sent[0].find(",A,A,V,VRL,10560,,2,1,"), std::string::npos) << sent[0];
}

TEST_F(AlarmSentencesTest, SwitchToHeadingControlLosesItsAcknowledgementEveryTwoMinutes)
{
    manager_.Raise(1562, 562);
    manager_.Acknowledge(1562, 562);
    TAlarm* a = Find(562);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->Acknowledged);
    // 119 seconds after acknowledging, the acknowledgement still holds; two seconds later it is
    // gone.
    Advance(119);
    manager_.Tick();
    EXPECT_TRUE(a->Acknowledged);
    Advance(2);
    manager_.Tick();
    EXPECT_FALSE(a->Acknowledged);
    // Acknowledging a second time shows that the loss recurs and is not a one-off for the alert.
    manager_.Acknowledge(1562, 562);
    Advance(121);
    manager_.Tick();
    EXPECT_FALSE(a->Acknowledged);
}

TEST_F(AlarmSentencesTest, WarningRepeatsArmThenBumpTheEscalation)
{
    manager_.Raise(1259, 259);
    manager_.Raise(1527, 527); // after a sounding alarm: armed at once
    // Ends the sounding alarm, so that warning 528 starts unarmed, unlike 527. The clock moves by
    // just one second, far too little for the timed escalation to change the counts below.
    manager_.Acknowledge(1259, 259);
    Advance(1);
    manager_.Raise(1528, 528); // no alarm sounds: the first repeat only arms
    TAlarm* armed = Find(527);
    TAlarm* fresh = Find(528);
    EXPECT_TRUE(armed->RepeatArmed);
    EXPECT_FALSE(fresh->RepeatArmed);
    // Only notes the repeat; the next Tick applies it and clears WarningRepeated. A warning
    // already armed goes up one escalation, while one not yet armed is merely armed and keeps 0.
    manager_.NoteWarningRepeat();
    manager_.Tick();
    EXPECT_EQ(armed->Escalation, 1);
    EXPECT_EQ(fresh->Escalation, 0);
    EXPECT_TRUE(fresh->RepeatArmed);
    EXPECT_FALSE(manager_.WarningRepeated);
    manager_.Tick(); // no repeat noted: nothing
    EXPECT_EQ(armed->Escalation, 1);
}

TEST_F(AlarmSentencesTest, AutopilotQueueIsDroppedWithoutARemoteAlertSystem)
{
    manager_.QueueAutopilotSentence(WithChecksum("$EIACN,120000.000,,3015,,A,C"), false);
    // Tick checks this flag: while it is true the queued sentence survives the tick, and once it
    // is false the tick empties the queue.
    manager_.RemoteAlertSystem = true;
    manager_.Tick();
    EXPECT_EQ(TakeAutopilot().size(), 1u);
    manager_.QueueAutopilotSentence("$EIACN", false);
    manager_.RemoteAlertSystem = false;
    manager_.Tick();
    EXPECT_TRUE(TakeAutopilot().empty());
}

TEST_F(AlarmSentencesTest, GivenBackSentencesQueueBehindThoseQueuedMeanwhile)
{
    manager_.QueueInsSentence("a", false);
    manager_.QueueInsSentence("b", false);
    // Filled beforehand to show that taking a queue replaces the list's contents and does not
    // append to them.
    SentenceList taken{"stale"};
    manager_.TakeInsQueue(&taken);
    EXPECT_EQ(taken, (SentenceList{"a", "b"}));
    manager_.QueueInsSentence("c", false);
    // Returned sentences go to the back, so b now follows c although it was queued first.
    // Returning an empty list changes nothing.
    manager_.ReturnToInsQueue(SentenceList{"b"});
    manager_.ReturnToInsQueue(SentenceList{});
    manager_.TakeInsQueue(nullptr); // nothing to fill: nothing taken
    EXPECT_EQ(TakeIns(), (SentenceList{"c", "b"}));
}

TEST_F(AlarmSentencesTest, RemoteAlertsAreCommandedThroughTheirOwner)
{
    TAlarm remote;
    remote.Key = 18003;
    remote.Id = 1;
    remote.Remote = true;
    remote.Priority = kPriorityAlarm;
    remote.BamId = 3015;
    remote.Instance = 3;
    remote.RaiseTime = now_;
    // Put straight into the list, because Raise would treat it as an alert of this manager.
    manager_.Alerts.push_back(remote);
    manager_.RemoteAlertSystem = true;
    manager_.Acknowledge(18003, 1);
    manager_.SilenceAll();
    // While the remote system is present, acknowledging and silencing only queue an ACN, with A or
    // S as the command. The alert is named there by BamId 3015 and instance 3, not by its local
    // key, and its own flags stay unset.
    EXPECT_EQ(TakeAutopilot(), (SentenceList{WithChecksum("$EIACN,120000.000,,3015,3,A,C"),
                                             WithChecksum("$EIACN,120000.000,,3015,3,S,C")}));
    EXPECT_FALSE(manager_.Alerts[0].Acknowledged);
    EXPECT_FALSE(manager_.Alerts[0].Silenced);
    manager_.RemoteAlertSystem = false; // the owner is gone: handled here
    manager_.Acknowledge(18003, 1);
    EXPECT_TRUE(manager_.Alerts[0].Acknowledged);
}

} // namespace

namespace {

// Whole sentences with their checksums as another tool computes them, not as this program does.
TEST_F(AlarmSentencesTest, SentencesCarryExactChecksums)
{
    manager_.SetOutputMode(2);
    manager_.SendAlc();
    manager_.Raise(1259, 259, "  1234567890123456 ");
    manager_.SendAlc();
    manager_.SendHbt();
    manager_.SendArc("", 171, 0, 'S');
    // The checksum is the XOR of the characters between $ and *, as two hex digits. No Tick runs
    // in this test, so the list holds just what the five calls above queued, in call order; the
    // two ALC sentences show sequence 00 and 01.
    const SentenceList expected = {
        "$EIALC,01,01,00,0*72\r\n",
        "$EIALF,1,1,0,120000.000,A,A,V,VRL,10259,,1,0,1234567890123456*60\r\n",
        "$EIALC,01,01,01,1,VRL,10259,,1*34\r\n",
        "$EIHBT,28.0,A,0*1B\r\n",
        "$EIARC,120000.000,,171,,S*09\r\n",
    };
    EXPECT_EQ(TakeAlarmPort(), expected);
    EXPECT_EQ(manager_.FormatAcn("", "VRL", 10259, 0, 'A'), "$AAACN,120000.000,VRL,10259,,A,C*24\r\n");
    EXPECT_EQ(manager_.FormatAcn("EI", "", 3015, 2, 'S'), "$EIACN,120000.000,,3015,2,S,C*78\r\n");
}

} // namespace
