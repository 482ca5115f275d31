// The operator's alert key: opening and hiding the alert list, acknowledging, releasing lost targets.
#include "alerts/AlarmList.h"
#include "alerts/AlertStep.h"
#include "alerts/tests/AlarmTestSupport.h"

#include <memory>

namespace {

using alerttest::AlarmTest;

// Exercises HandleAlertKey with a real alert list window and the fixture's manager. The key
// reaches all of its partners through globals: AlarmMgr for the alerts, AlarmList for the window
// and AlertKey.links for the target table, which is replaced by a counter here. The tests read the
// outcome from the return value, the window's visibility, the acknowledged flags and that counter.
class AlertKeyTest : public AlarmTest {
protected:
    AlertKeyTest()
    {
        AlertKey.links.releaseLostTargets = [this] { ++releases_; };
        list_ = std::make_unique<TAlarmList>();
        AlarmList = list_.get();
    }
    ~AlertKeyTest() override
    {
        // The window goes first, then the links, whose callback captures this fixture and must not
        // outlive it.
        list_.reset();
        AlertKey.links = {};
    }
    void RaiseThree()
    {
        // The alerts are raised one second apart, with the warning between two alarms, so that
        // priority and raise time do not give the same order.
        manager_.Raise(1259, 259); // alarm
        Advance(1);
        manager_.Raise(1524, 524, "area"); // warning
        Advance(1);
        manager_.Raise(1261, 261); // alarm
    }
    int Unacknowledged() const
    {
        int n = 0;
        for (const TAlarm& a : manager_.Alerts)
            n += a.Acknowledged ? 0 : 1;
        return n;
    }
    std::unique_ptr<TAlarmList> list_;
    int releases_ = 0; // calls of the target table's release of lost targets
};

TEST_F(AlertKeyTest, OpenListFlagOpensTheListWithoutAcknowledging)
{
    RaiseThree();
    EXPECT_TRUE(HandleAlertKey(true, false, 0));
    EXPECT_TRUE(list_->isVisible());
    EXPECT_EQ(Unacknowledged(), 3);
}

TEST_F(AlertKeyTest, KeyWithoutFlagsAcknowledgesTheMostUrgent)
{
    RaiseThree();
    EXPECT_TRUE(HandleAlertKey(false, false, 0));
    EXPECT_FALSE(list_->isVisible());
    // Exactly one of three was acknowledged. Since the warning is not the one, it was an alarm,
    // whichever of the two.
    EXPECT_EQ(Unacknowledged(), 2);
    EXPECT_FALSE(Find(524)->Acknowledged);
}

TEST_F(AlertKeyTest, WithTheListOpenTheKeyAcknowledgesThenHidesIt)
{
    manager_.Raise(1259, 259);
    list_->show();
    EXPECT_TRUE(HandleAlertKey(true, false, 0));
    EXPECT_TRUE(Find(259)->Acknowledged);
    EXPECT_TRUE(list_->isVisible());
    // Once acknowledged, the alert leaves the list when it is cleared.
    manager_.Clear(1259, 259);
    // Nothing waits: the next press closes the list.
    EXPECT_TRUE(HandleAlertKey(true, false, 0));
    EXPECT_FALSE(list_->isVisible());
}

TEST_F(AlertKeyTest, ListHeldByTheButtonStaysOpen)
{
    manager_.Raise(1025, 1025); // caution: acknowledged from birth
    list_->show();
    list_->ButtonHeld = true;
    // A caution needs no acknowledgement, so the press finds nothing to do. The held button stops
    // it from hiding the list, and the key reports itself unused.
    EXPECT_FALSE(HandleAlertKey(false, false, 0));
    EXPECT_TRUE(list_->isVisible());
}

TEST_F(AlertKeyTest, NothingWaitingReleasesLostTargetsAndReportsUnused)
{
    // The window stays out of it: with no alert waiting, the press goes to the lost targets even
    // though the open-list flag is set.
    EXPECT_FALSE(HandleAlertKey(true, false, 0));
    EXPECT_EQ(releases_, 1);
}

TEST_F(AlertKeyTest, ExternalInputAcknowledgesByNumber)
{
    manager_.Raise(1259, 259);
    manager_.Raise(1261, 261);
    // The number is read from the alert because the manager assigns it; it selects 261 and leaves
    // the other alarm untouched.
    const int number = Find(261)->Number;
    EXPECT_TRUE(HandleAlertKey(false, true, number));
    EXPECT_TRUE(Find(261)->Acknowledged);
    EXPECT_FALSE(Find(259)->Acknowledged);
}

TEST_F(AlertKeyTest, NoManagerOnlyReleasesLostTargets)
{
    // The key must cope with a null manager and still release the lost targets.
    AlarmMgr = nullptr;
    EXPECT_FALSE(HandleAlertKey(false, false, 0));
    EXPECT_EQ(releases_, 1);
}

} // namespace
