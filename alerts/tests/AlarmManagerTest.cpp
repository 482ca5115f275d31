// The alert manager as a state machine: raise, clear, acknowledge, silence, escalation, the limit of 100
// alerts, priorities, the BAM identity of each alert and the back-up navigator alarm.
#include "alerts/tests/AlarmTestSupport.h"

#include "sensors/OutputSettings.h"
#include "sensors/SensorDataAge.h"
#include "sensors/TrackControlState.h"
#include "state/SetupParameters.h"

#include <sstream>

using namespace alerttest;

namespace {

// The state letter of the last ALF sentence 1 in a queue; 0 when there is none.
char LastAlfState(const SentenceList& queue)
{
    char state = 0;
    for (const std::string& s : queue) {
        if (s.rfind("$EIALF,", 0) != 0)
            continue;
        // Split at the commas, field 2 is the sentence number and field 7 the state letter. In
        // "$EIALF,1,1,0,,B,A,V" these are 1 and V.
        std::vector<std::string> fields;
        std::stringstream in(s);
        for (std::string f; std::getline(in, f, ',');)
            fields.push_back(f);
        // The size test guards the index of a short sentence. A later match overwrites an earlier
        // one, so the last state sent is returned.
        if (fields.size() > 7 && fields[2] == "1")
            state = fields[7].empty() ? 0 : fields[7][0];
    }
    return state;
}

// The operations a scenario can apply; WaitAndTick lets the silence period run out and then ticks
// the manager once.
enum class Op { Raise, Clear, Acknowledge, SilenceAll, WaitAndTick };

// One operation and the state expected after it. The flags and the revision are compared only
// while the alert is present, so their values in a row for a removed alert have no effect.
struct Step {
    Op op;
    bool present; // the alert is in the list afterwards
    bool active;
    bool acknowledged;
    bool silenced;
    char alf;             // state letter of the ALF the step sends; 0: none
    int revision;         // when present
    bool cleared = false; // result of a Clear
};

// A run of steps on one alert, whose key is the identifier plus 1000, for example 1259 for 259.
struct Scenario {
    const char* name;
    int id;
    std::vector<Step> steps;
};

class AlarmManagerTest : public AlarmTest {};

// Walks every scenario through the manager and checks after each step both the sentence sent and
// the stored alert. The revision rises by one with every real change and stays put when a step
// changes nothing.
TEST_F(AlarmManagerTest, AlertStatesFollowTheOperations)
{
    const Scenario scenarios[] = {
        {"alarm silenced, acknowledged, cleared",
         259,
         {
             {Op::Raise, true, true, false, false, 'V', 1},
             {Op::Raise, true, true, false, false, 0, 1}, // still active: nothing changes
             {Op::SilenceAll, true, true, false, true, 'S', 2},
             {Op::Acknowledge, true, true, true, false, 'A', 3},
             {Op::Clear, false, false, true, false, 'N', 0, true},
             {Op::Clear, false, false, false, false, 0, 0, false},
         }},
        {"alarm rectified, raised again, rectified, acknowledged",
         259,
         {
             {Op::Raise, true, true, false, false, 'V', 1},
             {Op::Clear, true, false, false, false, 'U', 2, true},
             {Op::Clear, true, false, false, false, 0, 2, false},
             {Op::Raise, true, true, false, false, 'V', 3},
             {Op::SilenceAll, true, true, false, true, 'S', 4},
             {Op::Clear, true, false, false, true, 'S', 5, true},
             {Op::Acknowledge, false, false, true, false, 'N', 0},
         }},
        {"event alert ends when acknowledged",
         258,
         {
             {Op::Raise, true, true, false, false, 'V', 1},
             {Op::Acknowledge, false, false, true, false, 'N', 0},
         }},
        {"caution is acknowledged from the start",
         1028,
         {
             {Op::Raise, true, true, true, false, 'A', 1},
             {Op::Clear, false, false, true, false, 'N', 0, true},
         }},
        {"warnings are not silenced",
         524,
         {
             {Op::Raise, true, true, false, false, 'V', 1},
             {Op::SilenceAll, true, true, false, false, 0, 1},
             {Op::Acknowledge, true, true, true, false, 'A', 2},
         }},
        {"silence ends one period later",
         261,
         {
             {Op::Raise, true, true, false, false, 'V', 1},
             {Op::SilenceAll, true, true, false, true, 'S', 2},
             {Op::WaitAndTick, true, true, false, false, 'V', 3},
         }},
    };
    for (const Scenario& sc : scenarios) {
        // Setting the mode resets the manager, so each scenario starts without alerts.
        manager_.SetOutputMode(2);
        // Empties the queue, so that the first step sees only its own sentences.
        TakeAlarmPort();
        int step = 0;
        for (const Step& s : sc.steps) {
            SCOPED_TRACE(std::string(sc.name) + ", step " + std::to_string(step++));
            bool cleared = false;
            switch (s.op) {
            case Op::Raise:
                manager_.Raise(sc.id + 1000, sc.id);
                break;
            case Op::Clear:
                cleared = manager_.Clear(sc.id + 1000, sc.id);
                EXPECT_EQ(cleared, s.cleared);
                break;
            case Op::Acknowledge:
                manager_.Acknowledge(sc.id + 1000, sc.id);
                break;
            case Op::SilenceAll:
                manager_.SilenceAll();
                break;
            case Op::WaitAndTick:
                // One second more than the 30 seconds a silence lasts.
                Advance(31);
                manager_.SendCountdown = 10; // no periodic sentences in between
                manager_.Tick();
                break;
            }
            // Checked before the test for presence, because a removed alert still sends its final
            // N.
            EXPECT_EQ(LastAlfState(TakeAlarmPort()), s.alf);
            const TAlarm* a = Find(sc.id);
            // Presence itself is settled here; an alert that is rightly absent has nothing further
            // to compare.
            ASSERT_EQ(a != nullptr, s.present);
            if (!a)
                continue;
            EXPECT_EQ(a->Active, s.active);
            EXPECT_EQ(a->Acknowledged, s.acknowledged);
            EXPECT_EQ(a->Silenced, s.silenced);
            EXPECT_EQ(a->Revision, s.revision);
            // When the step sends nothing, the letter is compared with itself, so only steps with
            // a sentence test it.
            EXPECT_EQ(a->AlfState(), s.alf ? s.alf : a->AlfState());
        }
    }
}

// Four raises leave two alerts: the second finds its alert active and the third has no definition.
TEST_F(AlarmManagerTest, RaiseTakesItsValuesFromTheDefinition)
{
    manager_.Raise(1257, 257);
    manager_.Raise(1257, 257, "another text"); // active already: no change
    manager_.Raise(1300, 300);                 // no definition: nothing added
    manager_.Raise(1000, 0);
    ASSERT_EQ(manager_.Alerts.size(), 2u);
    const TAlarm& contour = manager_.Alerts[0];
    EXPECT_EQ(contour.Title, "Crossing\nSafety Contour");
    // The line break of the title becomes a space in the text.
    EXPECT_EQ(contour.Text, "Crossing Safety Contour");
    EXPECT_EQ(contour.FontSize, 15);
    EXPECT_EQ(contour.Category, 'A');
    EXPECT_EQ(contour.Priority, kPriorityAlarm);
    // Alert 257 is persistent in the definition table, so acknowledging it does not end it.
    EXPECT_FALSE(contour.ClearOnAck);
    EXPECT_EQ(contour.RaiseTime, now_);
    const TAlarm& generic = manager_.Alerts[1];
    EXPECT_EQ(generic.Text, "ALARM");
    // Identifier 0 has none of the priority bits.
    EXPECT_EQ(generic.Priority, kPriorityNone);
    EXPECT_EQ(generic.Category, 'B');
    EXPECT_TRUE(generic.ClearOnAck);
    EXPECT_GT(events_, 0);
}

// The priority from the identifier's bits can be overridden by the mode and by track control. For
// example, 260 is 256 + 4 and an alarm in legacy mode, but only a warning otherwise. Alert 268
// shows the widest range: alarm, warning or caution, depending on mode, autopilot type and
// steering mode.
TEST_F(AlarmManagerTest, PriorityOverridesByModeAndTrackControl)
{
    struct Case {
        int id;
        bool legacy;
        bool trackControl;
        int apType;
        char steering;
        int priority;
    } cases[] = {
        {260, true, true, 0, 0, kPriorityAlarm},
        {260, false, true, 0, 0, kPriorityWarning},
        {273, false, true, 0, 0, kPriorityWarning},
        {262, false, false, 0, 0, kPriorityWarning},
        {262, false, true, 0, 0, kPriorityAlarm},
        {268, false, true, 2, 'T', kPriorityWarning},
        {268, false, true, 2, 'H', kPriorityCaution},
        {272, false, false, 2, 'T', kPriorityCaution},
        {268, true, true, 2, 0, kPriorityWarning},
        {268, true, true, 1, 0, kPriorityAlarm},
        {536, false, true, 0, 0, kPriorityCaution},
        {548, true, true, 0, 0, kPriorityWarning},
        {1038, false, true, 0, 0, kPriorityCaution},
        {1038, true, true, 0, 0, -1}, // not raised in legacy mode
    };
    for (const Case& c : cases) {
        // The reset drops the alert of the case before and sets the mode for this one.
        manager_.Reset(c.legacy);
        OutputSettings.TrackControlAvailable = c.trackControl;
        SetupParameters.tc_ap_type = static_cast<std::uint8_t>(c.apType);
        TrackControl.AutopilotSteeringMode = c.steering;
        // The settings above have to be in place by now, since the alert gets its priority when it
        // is raised.
        manager_.Raise(c.id + 1000, c.id);
        const TAlarm* a = Find(c.id);
        // The value -1 stands for an alert that was not raised at all.
        EXPECT_EQ(a ? a->Priority : -1, c.priority) << c.id << " legacy " << c.legacy;
        if (a) {
            // Cautions count as acknowledged from the start, also when an override made them
            // cautions.
            EXPECT_EQ(a->Acknowledged, c.priority == kPriorityCaution) << c.id;
        }
    }
}

// Without standard identifiers the number sent is 10000 plus the identifier, so 260 becomes 10260,
// under the manufacturer code. With them 1033 becomes 173 and the code is empty, but 538 has no
// standard number and keeps 10538. A key made of the identifier plus 1000 gives instance 0, while
// key 5 gives instance 5.
TEST_F(AlarmManagerTest, BamIdentityInstanceAndNumber)
{
    struct Case {
        bool standardIds;
        bool numberToType;
        int key;
        int id;
        const char* manufacturer;
        int bamId;
        int instance;
        int number;
    } cases[] = {
        {false, true, 2033, 1033, "VRL", 11033, 1, 9},  {true, true, 2033, 1033, "", 173, 1, 9},
        {false, true, 1260, 260, "VRL", 10260, 0, 260}, {false, true, 5, 260, "VRL", 10260, 5, 260},
        {true, true, 1265, 265, "", 175, 1, 265},       {true, true, 1559, 559, "", 170, 2, 559},
        {true, true, 1538, 538, "VRL", 10538, 0, 538},  {false, true, 3534, 534, "VRL", 10534, 0, 534},
        {false, true, 2030, 1030, "VRL", 11030, 0, 6},  {false, true, 2025, 1025, "VRL", 11025, 0, 1},
        {false, false, 1767, 767, "VRL", 10767, 0, 1},  {false, true, 1767, 767, "VRL", 10767, 0, 767},
    };
    for (const Case& c : cases) {
        // The counters start again as well, so the area instance and the running number are 1 in
        // each case that uses them.
        manager_.Reset(true);
        AlertSettings.alarm_std_alf_ids = c.standardIds;
        AlertSettings.alarm_set_number_to_type = c.numberToType;
        manager_.Raise(c.key, c.id);
        const TAlarm* a = Find(c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->Manufacturer, c.manufacturer) << c.id;
        EXPECT_EQ(a->BamId, c.bamId) << c.id;
        EXPECT_EQ(a->Instance, c.instance) << c.id << " key " << c.key;
        // With numbers taken from the type, 1033 gives 1033 - 1024 = 9; without that setting 767
        // simply gets the first running number.
        EXPECT_EQ(a->Number, c.number) << c.id;
    }
}

TEST_F(AlarmManagerTest, AreaInstancesAndNumbersCount)
{
    // Turns the running numbers on; otherwise both area alerts would carry 524.
    AlertSettings.alarm_set_number_to_type = false;
    manager_.Raise(1524, 524);
    const AlarmTargetKey second{1};
    // The key and identifier are the same as before, so the target key alone makes this a second
    // alert.
    manager_.Raise(1524, 524, "", &second);
    manager_.Raise(1259, 259);
    ASSERT_EQ(manager_.Alerts.size(), 3u);
    EXPECT_EQ(manager_.Alerts[0].Instance, 1);
    EXPECT_EQ(manager_.Alerts[1].Instance, 2);
    EXPECT_EQ(manager_.Alerts[0].Number, 1);
    EXPECT_EQ(manager_.Alerts[1].Number, 2);
    // The running number is shared by all identifiers, so the alarm takes 3 after the two areas.
    EXPECT_EQ(manager_.Alerts[2].Number, 3);

    // This counter holds the number given last: 998 leads to 999, and the next one wraps to 1 and
    // skips 0.
    manager_.NumberCounter = 998;
    EXPECT_EQ(manager_.NextNumber(), 999);
    EXPECT_EQ(manager_.NextNumber(), 1);
    // This counter holds the instance to give next, unlike the one above: 999999 is still used,
    // and then it returns to 1.
    manager_.AreaInstanceCounter = 999999;
    const AlarmTargetKey third{3};
    manager_.Raise(1524, 524, "", &third);
    EXPECT_EQ(manager_.Alerts.back().Instance, 999999);
    EXPECT_EQ(manager_.AreaInstanceCounter, 1);
}

// Two targets under one key and identifier must stay apart, and a clear that names a target must
// not touch the other one.
TEST_F(AlarmManagerTest, TargetKeysSeparateAlertsOfOneIdentifier)
{
    const AlarmTargetKey first{1, 2, 3};
    const AlarmTargetKey second{9, 9, 9};
    manager_.Raise(2034, 1034, "", &first, "World");
    Advance(1);
    manager_.Raise(2034, 1034, "", &second, "World");
    ASSERT_EQ(manager_.Alerts.size(), 2u);
    EXPECT_EQ(manager_.Alerts[0].ExtraText, "World");
    EXPECT_TRUE(manager_.Clear(2034, 1034)); // without target key: the first
    EXPECT_EQ(manager_.Alerts.size(), 1u);   // cautions are acknowledged: cleared means removed
    EXPECT_EQ(manager_.Alerts[0].TargetKey, second);
    // The alert of the first target is already gone, and the remaining one does not match its key.
    EXPECT_FALSE(manager_.Clear(2034, 1034, &first));
    EXPECT_TRUE(manager_.Clear(2034, 1034, &second));
    EXPECT_TRUE(manager_.Alerts.empty());
}

TEST_F(AlarmManagerTest, TheHundredAndFirstAlertDropsTheOldest)
{
    manager_.SetOutputMode(2);
    // Fills the list exactly, with keys 0 to 99 one second apart, so that the oldest is beyond
    // doubt.
    for (int i = 0; i < AlarmManager::kMaxAlerts; ++i) {
        manager_.Raise(i, 259);
        Advance(1);
    }
    // Drops the sentences of the hundred raises, so that only those of the overflow are counted.
    TakeAlarmPort();
    manager_.Raise(5000, 300); // an identifier without definition drops nothing
    EXPECT_EQ(manager_.Alerts.size(), 100u);
    EXPECT_EQ(manager_.Alerts.front().Key, 0);
    manager_.Raise(100, 259);
    ASSERT_EQ(manager_.Alerts.size(), 100u);
    // Key 0 made room, so the keys now run from 1 to 100.
    EXPECT_EQ(manager_.Alerts.front().Key, 1);
    EXPECT_EQ(manager_.Alerts.back().Key, 100);
    const SentenceList sent = TakeAlarmPort();
    ASSERT_EQ(sent.size(), 1u); // the new alert's ALF only; nothing for the dropped one
    // The fields are state V, the manufacturer code, 10259, instance 100 taken from the key,
    // revision 1 and escalation 0.
    EXPECT_NE(sent[0].find(",V,VRL,10259,100,1,0"), std::string::npos) << sent[0];
}

// The three alerts are set up so that age cannot explain the order: the warning is the newest and
// still comes last, and the silenced alarm gives way to the unsilenced one.
TEST_F(AlarmManagerTest, AcknowledgeTopPrefersPriorityThenUnsilenced)
{
    manager_.Raise(1259, 259);
    manager_.SilenceAll();
    Advance(1);
    manager_.Raise(1261, 261);
    Advance(1);
    manager_.Raise(1524, 524);
    int key = 0, id = 0;
    ASSERT_TRUE(manager_.FindTopUnacknowledged(key, id));
    // Finding the top alert only reports it; the acknowledgement is the next call.
    EXPECT_EQ(id, 261);
    manager_.AcknowledgeTop();
    EXPECT_TRUE(Find(261)->Acknowledged);
    manager_.AcknowledgeTop();
    EXPECT_TRUE(Find(259)->Acknowledged);
    manager_.AcknowledgeTop();
    EXPECT_TRUE(Find(524)->Acknowledged);
    EXPECT_FALSE(manager_.FindTopUnacknowledged(key, id));
}

// Without an argument, AcknowledgeAll goes by the time of the last CopyList, so an alert raised
// since then, which the operator has not seen, stays open.
TEST_F(AlarmManagerTest, AcknowledgeAllTakesOnlyWhatTheListShowed)
{
    manager_.Raise(1259, 259);
    manager_.Raise(1258, 258);
    std::vector<TAlarm> shown;
    double copied = 0;
    manager_.CopyList(&shown, &copied);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(copied, now_);
    // Puts the next alert clearly after the time of the copy.
    Advance(2);
    manager_.Raise(1261, 261);
    manager_.AcknowledgeAll();
    EXPECT_EQ(Find(258), nullptr); // an event: acknowledged means ended
    EXPECT_TRUE(Find(259)->Acknowledged);
    EXPECT_FALSE(Find(261)->Acknowledged);
    // An explicit time replaces that of the copy and takes in the newer alarm.
    manager_.AcknowledgeAll(now_);
    EXPECT_TRUE(Find(261)->Acknowledged);
}

TEST_F(AlarmManagerTest, ByNumberAndByKeyOperations)
{
    // Both alerts of identifier 259 now share the number 259, so one call by number reaches the
    // two.
    AlertSettings.alarm_set_number_to_type = true;
    manager_.Raise(1259, 259);
    manager_.Raise(7, 259);
    manager_.Raise(1527, 527);
    EXPECT_EQ(manager_.SilenceByNumber(527), -1); // a warning is not silenced
    // The result is the key of the later of the two alerts it changed; -1 means that nothing
    // changed.
    EXPECT_EQ(manager_.SilenceByNumber(259), 7);
    EXPECT_TRUE(manager_.Alerts[0].Silenced && manager_.Alerts[1].Silenced);
    EXPECT_EQ(manager_.AcknowledgeByNumber(259), 7);
    // Both are acknowledged already, so the repeat finds nothing to do.
    EXPECT_EQ(manager_.AcknowledgeByNumber(259), -1);
    EXPECT_TRUE(manager_.AcknowledgeByKey(1527));
    EXPECT_FALSE(manager_.AcknowledgeByKey(1527));
    EXPECT_FALSE(manager_.IsUnacknowledged(527));
    int alarms = 0, warnings = 0, cautions = 0, unacknowledged = 0;
    manager_.Raise(2028, 1028);
    manager_.Raise(1000, 0);
    manager_.CountAlerts(&alarms, &warnings, &cautions, &unacknowledged);
    EXPECT_EQ(alarms, 2);
    EXPECT_EQ(warnings, 1);
    // The caution 1028 and the alert 0, which has no priority, are counted together here.
    EXPECT_EQ(cautions, 2);
    // Only alert 0 is open: the others were acknowledged above, and the caution was so from the
    // start.
    EXPECT_EQ(unacknowledged, 1);
}

// Covers the two forms of escalation: a higher priority under the same identifier, and a move to
// another identifier. Then it checks that both counters wrap.
TEST_F(AlarmManagerTest, EscalationRaisesPriorityOrMovesToAnotherIdentifier)
{
    manager_.SetOutputMode(1);
    // Makes the manager send an ending for an alert that leaves its identifier, which the move
    // below relies on.
    AlertSettings.alarm_send_remove_alr = true;
    manager_.Raise(1542, 542, "Target 12");
    TakeAlarmPort();
    Advance(5);
    // A new identifier of 0 keeps the present one, so only the priority, the escalation count and
    // the revision change.
    manager_.Escalate(1542, 542, kPriorityAlarm, 0, 0, "");
    TAlarm* a = Find(542);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Priority, kPriorityAlarm);
    EXPECT_EQ(a->Escalation, 1);
    EXPECT_EQ(a->EscalationTime, now_);
    EXPECT_EQ(a->Revision, 2);
    manager_.Escalate(1542, 542, kPriorityAlarm, 0, 0, ""); // already there: nothing
    EXPECT_EQ(a->Revision, 2);

    manager_.Escalate(1542, 542, kPriorityAlarm, 259, 0, "");
    // The alert has to be looked up again under its new identifier, and the key has moved with it
    // from 1542 to 1259.
    a = Find(259);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Key, 1259);
    EXPECT_EQ(a->Title, "Ship CPA");
    EXPECT_EQ(a->Text, "Ship CPA");
    // The number follows the new identifier as well, so the old number 542 needs its own ending.
    EXPECT_EQ(a->Number, 259);
    const SentenceList sent = TakeAlarmPort();
    ASSERT_EQ(sent.size(), 1u); // the old alert shown as ended
    // The first 22 characters reach up to the two state fields, V for no longer active and A for
    // acknowledged.
    EXPECT_EQ(sent[0].substr(0, 22), "$EIALR,120000,542,V,A,");

    a->Escalation = 9;
    // Lowers the priority again, since an escalation to the level already held does nothing. The
    // count of 9 then wraps to 1 and not to 0.
    a->Priority = kPriorityWarning;
    manager_.Escalate(1259, 259, kPriorityAlarm, 0, 0, "");
    EXPECT_EQ(a->Escalation, 1);
    // The revision wraps in the same way, from 99 to 1.
    a->Revision = 99;
    a->BumpRevision(now_);
    EXPECT_EQ(a->Revision, 1);
}

// While suspended, the manager refuses to raise, clear or acknowledge, but silencing goes on
// working. The clear that failed before succeeds once the suspension ends.
TEST_F(AlarmManagerTest, SuspendedManagerRefusesChanges)
{
    manager_.Raise(1259, 259);
    manager_.SetSuspended(true);
    manager_.Raise(1261, 261);
    EXPECT_FALSE(manager_.Clear(1259, 259));
    manager_.Acknowledge(1259, 259);
    ASSERT_EQ(manager_.Alerts.size(), 1u);
    EXPECT_FALSE(manager_.Alerts[0].Acknowledged);
    manager_.SilenceAll(); // still works
    EXPECT_TRUE(manager_.Alerts[0].Silenced);
    manager_.SetSuspended(false);
    // The alert is unacknowledged, so it is rectified and stays in the list; that still counts as
    // a successful clear.
    EXPECT_TRUE(manager_.Clear(1259, 259));
}

// Only a valid mode resets the manager; an unknown one is handed back as it came and leaves the
// alerts alone.
TEST_F(AlarmManagerTest, OutputModeResetsTheManager)
{
    manager_.Raise(1259, 259);
    manager_.QueueAlarmPortSentence("$EIALR", false);
    manager_.QueueVdrSentence("$EIALF", false);
    EXPECT_EQ(manager_.SetOutputMode(7), 7); // ignored
    EXPECT_EQ(manager_.Alerts.size(), 1u);
    EXPECT_EQ(manager_.SetOutputMode(2), 2);
    EXPECT_TRUE(manager_.Alerts.empty());
    EXPECT_EQ(manager_.OutputMode, 2);
    // The sentence queued for the alarm port goes with the reset.
    EXPECT_TRUE(TakeAlarmPort().empty());
    EXPECT_EQ(TakeVdr().size(), 1u); // the VDR and INS queues keep theirs
    EXPECT_EQ(manager_.Definitions.size(), 84u);
    // The reset also restarts the running numbers.
    EXPECT_EQ(manager_.NextNumber(), 1);
}

// An alarm left unacknowledged for 30 seconds calls the back-up navigator. The checks fall at 29
// and 31 seconds, either side of that limit.
TEST_F(AlarmManagerTest, BackupNavigatorAlarmFollowsAnUnacknowledgedAlarm)
{
    manager_.Raise(1276, 276); // water speed lost: escalates to the back-up navigator
    ASSERT_TRUE(Find(276)->BackupEscalation);
    Advance(29);
    manager_.Tick();
    EXPECT_FALSE(manager_.BackupAlarmActive);
    Advance(2);
    manager_.Tick();
    EXPECT_TRUE(manager_.BackupAlarmActive);
    EXPECT_TRUE(SensorData.BnwasActivityEvent); // the main output looks at the relay
    // The call appears as an alert of its own beside the alarm that caused it.
    ASSERT_NE(Find(561), nullptr);
    EXPECT_TRUE(Find(276)->BackupRaised);
    EXPECT_EQ(Find(276)->Escalation, 1);

    // The main output takes the state: nothing further to signal until it changes.
    SensorData.BnwasActivityEvent = false;
    // This reads the state handed out last and so is still false; TakeAlarmRelayState returns the
    // current state and records it as sent, after which the two agree.
    EXPECT_FALSE(manager_.GetSentAlarmRelayState());
    EXPECT_TRUE(manager_.TakeAlarmRelayState());
    EXPECT_EQ(manager_.GetSentAlarmRelayState(), manager_.TakeAlarmRelayState());

    // Acknowledging the cause withdraws the call at once, without a tick, and signals the main
    // output a second time.
    manager_.Acknowledge(1276, 276);
    EXPECT_FALSE(manager_.BackupAlarmActive);
    EXPECT_TRUE(SensorData.BnwasActivityEvent);
    const TAlarm* backup = Find(561);
    EXPECT_TRUE(backup == nullptr || !backup->Active); // rectified, waiting for its acknowledgement
    EXPECT_FALSE(manager_.TakeAlarmRelayState());
}

// The silence starts at 20 seconds and ends at 50, and the delay of 30 counts from there, so the
// call is due at 80. The two checks fall at 75 and 81 seconds.
TEST_F(AlarmManagerTest, SilencedAlarmDelaysTheBackupNavigator)
{
    manager_.Raise(1284, 284);
    Advance(20);
    manager_.SilenceAll(); // the first silence runs to 30 s from here; the delay counts from its end
    Advance(55);
    // The delay is also examined on a refresh, not just on a tick.
    manager_.Refresh();
    EXPECT_FALSE(manager_.BackupAlarmActive);
    Advance(6);
    manager_.Refresh();
    EXPECT_TRUE(manager_.BackupAlarmActive);
    EXPECT_NE(Find(561), nullptr);
}

// The event's value tells the owner whether a danger update is under way, so that it can treat
// changes made during one differently.
TEST_F(AlarmManagerTest, EveryChangeCallsTheOwnerWithTheDangerUpdateState)
{
    std::vector<int> values;
    onEvent_ = [&](int event, int value, int, int, const char* text) {
        EXPECT_EQ(event, 0);
        EXPECT_STREQ(text, "");
        values.push_back(value);
        return 0;
    };
    manager_.Raise(1259, 259);
    // Set by hand here; UpdateDangerAlerts holds this flag up while it works through its lists.
    manager_.DangerUpdateBusy = true;
    manager_.Acknowledge(1259, 259);
    manager_.Raise(1300, 300); // nothing added: no call
    // Only the first raise and the acknowledgement changed anything, one before the flag was set
    // and one after.
    EXPECT_EQ(values, (std::vector<int>{0, 1}));
}

// Acknowledging certain alerts has effects outside the manager, which it passes on through
// functions handed to it.
TEST_F(AlarmManagerTest, AcknowledgeEffectsReachTheirOwners)
{
    int released = 0, seen = 0;
    // The first function is left empty because this test does not need it; the other two only
    // count their calls.
    manager_.SetLinks({{}, [&] { ++released; }, [&] { ++seen; }});
    manager_.Raise(3534, 534);
    manager_.Raise(1260, 260);
    manager_.Acknowledge(3534, 534);
    manager_.Acknowledge(1260, 260);
    // Each function has run exactly once after the two acknowledgements.
    EXPECT_EQ(released, 1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Find(260), nullptr); // point information is an event
}

} // namespace
