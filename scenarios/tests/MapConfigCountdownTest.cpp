// A change in the display settings table starts the main window's two-second apply countdown.
#include "presentation/tests/MapConfigFixture.h"

#include "mainwindow/Form1.h"

#include <functional>

namespace {

// Each test creates the main window itself, writes settings through the current map configuration,
// and reads back the presets-changed flag and the countdown. The window lives in the global Form1,
// so the fixture deletes it after each test, ahead of the base class teardown.
class MapConfigCountdownTest : public MapConfigTest {
protected:
    void TearDown() override
    {
        delete Form1;
        MapConfigTest::TearDown();
    }
};

TEST_F(MapConfigCountdownTest, ChangesRaiseTheFlagAndTheCountdownOnlyWhenTheValueChanges)
{
    Form1 = new TForm1();
    TMapConfig& c = *MapConfigs.CurrentMapConfig;
    // The rows share one configuration and run in order: the second date row expects no change
    // only because the row before it stored 2.
    const struct {
        const char* what;
        std::function<void()> set;
        bool changes;
    } cases[] = {
        {"shallow contour to its value", [&] { c.SetFloat(kCfgShallowContour, 10.0); }, false},
        {"shallow contour to 12.5", [&] { c.SetFloat(kCfgShallowContour, 12.5); }, true},
        {"date period, a setting of no target", [&] { c.SetInt(kCfgDateDepIndex, 2); }, true},
        {"date period to its value", [&] { c.SetInt(kCfgDateDepIndex, 2); }, false},
        {"important text to its value", [&] { c.SetBool(kCfgImportantText, true); }, false},
        {"grid on", [&] { c.SetBool(kCfgGridLines, true); }, true},
    };
    for (const auto& k : cases) {
        // Both are cleared for each row, so a result left by an earlier row cannot pass for this
        // one's.
        MapConfigs.DisplayPresetsChanged = false;
        Form1->displayController.DisplayApplyCountdown = 0;
        k.set();
        EXPECT_EQ(MapConfigs.DisplayPresetsChanged, k.changes) << k.what;
        EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, k.changes ? 2 : 0) << k.what;
    }
    EXPECT_EQ(c.GetFloat(kCfgShallowContour), 12.5);
    EXPECT_EQ(c.GetInt(kCfgDateDepIndex), 2);
}

TEST_F(MapConfigCountdownTest, WhileTheDialogAppliesAClickOnlyTheValueAndFlagsChange)
{
    Form1 = new TForm1();
    // The group starts switched off, so finding it still off below shows that SetBool stored the
    // value without touching the tree.
    Tree().SwitchOff(33010, true, false);
    MapConfigs.ViewGroupsDlgUpdating = true;
    MapConfigs.CurrentMapConfig->SetBool(kCfgSoundingsAll, true);
    EXPECT_TRUE(MapConfigs.CurrentMapConfig->GetBool(kCfgSoundingsAll));
    EXPECT_FALSE(Tree().IsOn(33010, false));
    EXPECT_TRUE(MapConfigs.DisplayPresetsChanged);
    EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 2);
}

} // namespace
