// The mini map's presentation: fixed display values with the contours, depths and date period of the
// current preset, and no texts or mariner's selections, given at start-up and each time the preset is
// applied.
#include "chartengine/MapView.h"
#include "chartengine/MapViewingGroup.h"
#include "devtools/demohome/DemoHome.h"
#include "platform/vcl/IniFile.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "state/ChartViews.h"
#include "state/RouteCommandState.h"
#include "state/SetupParametersFile.h"

#include <functional>
#include <map>

namespace {

// Display parameters the mini map always gets, whatever the preset.
const std::map<int, double> kFixedParams = {{10, 0}, {14, 1}, {19, 1}, {22, 1}, {34, 0},
                                            {40, 0}, {41, 0}, {50, 1}, {54, 0}, {55, 0}};

double Param(MapView* view, int id)
{
    Variant v;
    EXPECT_EQ(view->GetDisplayParam(id, &v), S_OK) << id;
    return v.ToDouble(-1);
}

void Walk(const TMapViewingGroup& node, const std::function<void(const TMapViewingGroup&)>& visit)
{
    visit(node);
    for (const TMapViewingGroup& child : node.children)
        Walk(child, visit);
}

const TMapViewingGroup* Find(const TMapViewingGroup& node, std::int32_t number)
{
    if (node.number == number)
        return &node;
    for (const TMapViewingGroup& child : node.children)
        if (const TMapViewingGroup* found = Find(child, number))
            return found;
    return nullptr;
}

// Every display parameter the view holds, for comparing two applications.
std::map<int, double> AllParams(MapView* view)
{
    std::map<int, double> params;
    for (int id = 0; id <= 200; ++id) {
        Variant v;
        if (view->GetDisplayParam(id, &v) == S_OK)
            params[id] = v.ToDouble(-1);
    }
    return params;
}

std::map<std::int32_t, bool> States(const TMapViewingGroup& tree)
{
    std::map<std::int32_t, bool> states;
    Walk(tree, [&](const TMapViewingGroup& node) { states[node.number] = node.on; });
    return states;
}

class MiniMapSettingsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        DetectSdkVersions();
        // As at program start, whatever an earlier start-up in this process chose.
        SelectDisplayPreset(2);
        RouteCommand.StandbyModeTicked = false;
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteString("MenuSetup", "safety", "10");
        ini.WriteString("MenuSetup", "safety_depth", "8");
        ini.WriteString("Options", "harbour_mode_safety_contour", "5");
        // The recorded display is "User 2"; the start-up's own preset is "User 1".
        IniFile presets(home.file(QStringLiteral("MapConfig.ini")));
        presets.WriteString("2", "shallow_contour", "3");
        presets.WriteString("3", "shallow_contour", "4");
        presets.WriteString("3", "deep_contour", "25");
        presets.WriteString("3", "simplified_symbols", "1");
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(home.file(QStringLiteral("dta4.res")), record), SettingsFileState::Valid);
        record.user_chart = 2;
        ASSERT_TRUE(WriteSettingsFile(home.file(QStringLiteral("dta4.res")), record));
        Form1 = new TForm1();
    }
    void TearDown() override
    {
        StartupFixture::TearDown();
        RouteCommand.StandbyModeTicked = false;
        RestoreDisplayPresets();
    }
    void Tick() { Form1->iTimers1Timer3(nullptr); }
    // The one-second ticks that bring a setting change to the views.
    void TickUntilApplied()
    {
        for (int i = 0; i < 3 && Form1->displayController.DisplayApplyCountdown > 0; ++i)
            Tick();
        ASSERT_EQ(Form1->displayController.DisplayApplyCountdown, 0);
    }
    void ExpectFixedParams(const char* when)
    {
        for (const auto& [id, value] : kFixedParams)
            EXPECT_EQ(Param(g_mini, id), value) << "parameter " << id << " " << when;
    }
    void ExpectNoTextsNorMarinerSelections(const char* when)
    {
        TMapViewingGroup tree;
        ASSERT_TRUE(g_mini->GetViewingGroups(&tree));
        for (std::int32_t group : {1000, 2000}) {
            const TMapViewingGroup* node = Find(tree, group);
            ASSERT_NE(node, nullptr) << group;
            Walk(*node, [&](const TMapViewingGroup& n) { EXPECT_FALSE(n.on) << n.number << " " << when; });
        }
    }
};

TEST_F(MiniMapSettingsTest, StartUpAndEveryPresetApplicationGiveTheMiniMapItsOwnSettings)
{
    startupState.FormsCreated = true;
    Form1->show();
    Form1->ApplyMiniMapSettings(); // no mini view yet: nothing happens
    EXPECT_EQ(g_mini, nullptr);

    // First tick: the views are made and the mini map takes the start-up preset's values.
    Tick();
    ASSERT_TRUE(mainWindowState.InitialsLoaded);
    ASSERT_NE(g_mini, nullptr);
    ASSERT_TRUE(g_mini->IsInitialized());
    EXPECT_EQ(DisplayPresets.CurrentDisplayPreset, 2);
    ExpectFixedParams("after the loading of initials");
    ExpectNoTextsNorMarinerSelections("after the loading of initials");
    EXPECT_EQ(Param(g_mini, 0), 3.0);
    EXPECT_EQ(Param(g_mini, 1), 10.0);
    EXPECT_EQ(Param(g_mini, 7), 8.0);
    EXPECT_EQ(Param(g_mini, 5), 0.0);
    EXPECT_EQ(g_mini->DisplayCategory(), 0);

    // Second tick: the recorded preset is applied; the mini map follows its contours and symbols only.
    Tick();
    ASSERT_EQ(DisplayPresets.CurrentDisplayPreset, 3);
    EXPECT_TRUE(DisplayPresets.ViewingGroupPresets[3].IsOn(1000, false)) << "the preset itself shows texts";
    ExpectFixedParams("after the recorded preset");
    ExpectNoTextsNorMarinerSelections("after the recorded preset");
    EXPECT_EQ(Param(g_mini, 0), 4.0);
    EXPECT_EQ(Param(g_mini, 2), 25.0);
    EXPECT_EQ(Param(g_mini, 5), 1.0);
    EXPECT_NE(Param(g_map, 10), Param(g_mini, 10)) << "the main view keeps the preset's value";
    // The newly current table takes today's date periods, which reach the views a few ticks later.
    TickUntilApplied();
    EXPECT_EQ(Param(g_mini, 51), MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStart));
    EXPECT_EQ(Param(g_mini, 52), MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStop));

    // A setting change reaches the mini map through the one-second tick.
    MapConfigs.CurrentMapConfig->SetFloat(kCfgDeepContour, 12.0);
    TickUntilApplied();
    EXPECT_EQ(Param(g_mini, 2), 12.0);

    // Harbour mode takes the harbour safety contour.
    RouteCommand.StandbyModeTicked = true;
    MapConfigs.CurrentMapConfig->SetFloat(kCfgDeepContour, 13.0);
    TickUntilApplied();
    EXPECT_EQ(Param(g_mini, 1), 5.0);
    RouteCommand.StandbyModeTicked = false;
    MapConfigs.CurrentMapConfig->SetFloat(kCfgDeepContour, 14.0);
    TickUntilApplied();
    EXPECT_EQ(Param(g_mini, 1), 10.0);
    ExpectFixedParams("after setting changes");
}

TEST_F(MiniMapSettingsTest, OnlyTextsAndMarinerSelectionsGoOffAndAgainChangesNothing)
{
    startupState.FormsCreated = true;
    Form1->show();
    Tick();
    ASSERT_NE(g_mini, nullptr);
    // Everything on in the mini map's tree, as if someone had switched it all on.
    TMapViewingGroup tree;
    ASSERT_TRUE(g_mini->GetViewingGroups(&tree));
    tree.SwitchOn(0, true, false);
    ASSERT_TRUE(g_mini->PutViewingGroups(tree));

    Form1->ApplyMiniMapSettings();
    TMapViewingGroup once;
    ASSERT_TRUE(g_mini->GetViewingGroups(&once));
    std::map<std::int32_t, bool> expected = States(tree);
    Walk(*Find(tree, 1000), [&](const TMapViewingGroup& n) { expected[n.number] = false; });
    Walk(*Find(tree, 2000), [&](const TMapViewingGroup& n) { expected[n.number] = false; });
    EXPECT_EQ(States(once), expected);
    const std::map<int, double> params = AllParams(g_mini);
    EXPECT_FALSE(params.empty());

    Form1->ApplyMiniMapSettings();
    TMapViewingGroup twice;
    ASSERT_TRUE(g_mini->GetViewingGroups(&twice));
    EXPECT_EQ(States(twice), expected);
    EXPECT_EQ(AllParams(g_mini), params);
}

} // namespace
