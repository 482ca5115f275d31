// What the application of the display preset gives the chart view: the settings record, the "Std" button
// and the option bytes.
#include "overlays/DisplayPresetApply.h"

#include "chartengine/MapViewTypes.h"
#include "chartengine/MapViewingGroup.h"
#include "presentation/MapConfig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tree has to be built first, since the category is applied to the groups it then holds. It is
// returned by value, so each caller can switch groups without affecting another's tree.
TMapViewingGroup DefaultTree(int category = kDisplayCategoryAll)
{
    TMapViewingGroup root;
    root.BuildDefaultTree();
    ApplyDisplayCategoryDefaults(root, category);
    return root;
}

// The inputs point at this object's own config and tree, so a test's changes to either reach the
// next Record. A copied Fixture would still point at the members of the one it was copied from.
struct Fixture {
    TMapConfig config;
    TMapViewingGroup tree = DefaultTree();
    DisplayPresetInputs in;
    Fixture()
    {
        in.config = &config;
        in.tree = &tree;
        in.safetyContour = 10;
        in.safetyDepth = 8;
        in.connHeight = 25;
        in.harbourSafetyContour = 3;
    }
    // Fills a new record from the present inputs on each call. A record taken earlier does not
    // follow later changes, so tests must call this again after changing something.
    TMapDisplaySettings Record() const
    {
        TMapDisplaySettings s;
        FillPresetDisplaySettings(in, &s);
        return s;
    }
};

TEST(DisplayPresetRecord, ContoursDepthsAndHarbourMode)
{
    Fixture f;
    // The shallow and deep contours and the dates are read from the config; the safety contour,
    // safety depth and height come from the inputs that Fixture set to 10, 8 and 25.
    f.config.SetFloat(kCfgShallowContour, 4.0);
    f.config.SetFloat(kCfgDeepContour, 40.0);
    f.config.SetFloat(kCfgDateDepStart, 46000.0);
    f.config.SetFloat(kCfgDateDepStop, 46007.0);
    TMapDisplaySettings s = f.Record();
    EXPECT_EQ(s.Param(0), 4.0);
    EXPECT_EQ(s.Param(1), 10.0);
    EXPECT_EQ(s.Param(2), 40.0);
    EXPECT_EQ(s.Param(7), 8.0);
    EXPECT_EQ(s.Param(31), 25.0);
    EXPECT_EQ(s.Param(51), 46000.0);
    EXPECT_EQ(s.Param(52), 46007.0);
    // Harbour mode replaces the safety contour, 10 by 3, and leaves nothing behind: switching it
    // off brings 10 back.
    f.in.harbourMode = true;
    EXPECT_EQ(f.Record().Param(1), 3.0);
    f.in.harbourMode = false;
    EXPECT_EQ(f.Record().Param(1), 10.0);
    // The fixed values, whatever the preset.
    for (const auto& [id, value] : std::vector<std::pair<int, double>>{
             {10, 2}, {14, 0}, {19, 0}, {34, 0}, {43, 1}, {44, 0}, {50, 1}, {54, 1}, {55, 1}})
        EXPECT_EQ(s.Param(id), value) << id;
}

TEST(DisplayPresetRecord, TextGroupsChooseTheTextParameters)
{
    const std::vector<std::int32_t> otherText = {1211, 1212, 1213, 1231, 1232, 1233, 1234, 1235};
    const struct {
        const char* what;
        std::vector<std::int32_t> on;
        // Parameter 22 runs against the others: it is 1 with no text at all and drops to 0 for
        // groups 1212 and 1231. Group 1235 sets parameter 9 as they do but leaves 22 at 1.
        int p8, p9, p11, p22, p74;
    } cases[] = {
        {"no text", {}, 0, 0, 0, 1, 0},
        {"important text only", {1100}, 1, 0, 0, 1, 0},
        {"geographic names alone", {1212}, 0, 1, 0, 0, 0},
        {"current velocity alone", {1235}, 0, 1, 0, 1, 0},
        {"notes on chart data", {1231}, 0, 1, 0, 0, 0},
        {"seabed alone", {1232}, 0, 0, 0, 1, 1},
        {"light descriptions", {1220}, 0, 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        Fixture f;
        // The text groups of the default tree are cleared first, so that only the groups named by
        // the case decide the parameters.
        f.tree.SwitchOff(1000, true, false);
        for (std::int32_t g : c.on)
            f.tree.SwitchOn(g, false, false);
        const TMapDisplaySettings s = f.Record();
        EXPECT_EQ(s.Param(8), c.p8) << c.what;
        EXPECT_EQ(s.Param(9), c.p9) << c.what;
        EXPECT_EQ(s.Param(11), c.p11) << c.what;
        EXPECT_EQ(s.Param(22), c.p22) << c.what;
        EXPECT_EQ(s.Param(74), c.p74) << c.what;
    }
}

TEST(DisplayPresetRecord, Int1PresentationAndScaleStep)
{
    Fixture f;
    std::uint8_t options[9];
    MainViewDisplayOptions(f.in, options);
    // Widened to int so that a failure prints numbers instead of characters.
    EXPECT_EQ(std::vector<int>(options, options + 9), (std::vector<int>{0, 1, 1, 1, 1, 0, 0, 0, 0}));
    f.in.presMode = 1;
    f.in.preset = 0;
    // Against the first call, only bytes 1 and 4 drop to 0.
    MainViewDisplayOptions(f.in, options);
    EXPECT_EQ(std::vector<int>(options, options + 9), (std::vector<int>{0, 0, 1, 1, 0, 0, 0, 0, 0}));
    // Of the tested steps, 12 is the last with parameter 88 on and 13 the first with it off.
    for (const auto& [step, p88] : std::vector<std::pair<int, int>>{{0, 1}, {12, 1}, {13, 0}, {20, 0}}) {
        f.in.scaleStep = step;
        EXPECT_EQ(f.Record().Param(88), p88) << step;
    }
}

TEST(StdButton, TheTreeTellsWhichDisplayIsShown)
{
    TMapViewingGroup standard = DefaultTree(kDisplayCategoryStandard);
    // A copy, so the group switched on next leaves the standard tree of the first two cases as it
    // is. That single group is enough to make the display "Other".
    TMapViewingGroup partly = standard;
    partly.SwitchOn(33010, false, false);
    const TMapViewingGroup base = DefaultTree(kDisplayCategoryBase);
    const struct {
        const char* what;
        const TMapViewingGroup* tree;
        int preset, image;
        const char* hint;
        // The first two cases differ only in the preset: image and hint follow the tree and stay
        // the same, while the button is pressed only when preset 1 meets the standard groups.
        bool pressed;
    } cases[] = {
        {"standard preset, standard groups", &standard, 1, 39, "Standard display. ", true},
        {"user preset, standard groups", &standard, 2, 39, "Standard display. ", false},
        {"standard preset, other partly on", &partly, 1, 1, "Other display. ", false},
        {"base", &base, 0, 38, "Base display. ", false},
    };
    for (const auto& c : cases) {
        const StdButtonState s = StdButtonStateFor(*c.tree, c.preset);
        EXPECT_EQ(s.image, c.image) << c.what;
        EXPECT_EQ(s.hintPrefix, c.hint) << c.what;
        EXPECT_EQ(s.pressed, c.pressed) << c.what;
    }
}

} // namespace
