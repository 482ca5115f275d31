// The viewing-group tree in ViewGroups.ini, on the chart engine's viewing-group object, and as a text mask.
#include "chartengine/MapViewingGroup.h"
#include "presentation/DisplayPresets.h"

#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/ChartEngineIds.h"
#include "engine/IGeoViewingGroups.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"
#include "platform/vcl/IniFile.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Starts from an empty root and fills it with the default content, in which every node is on, so
// any node found off later was switched by the test or by what it loaded. Each call gives a tree
// of its own.
TMapViewingGroup DefaultTree()
{
    TMapViewingGroup root;
    root.BuildDefaultTree();
    return root;
}

class ViewingGroupStorageTest : public ::testing::Test {
protected:
    QString File() const { return home_.file(QStringLiteral("ViewGroups.ini")); }
    testsupport::TempProgramFolder home_;
};

// The default tree has 125 nodes, and 113 is what remains without the unselectable node 10000 and
// the 11 nodes below it: 125 - 12 = 113. Saving therefore skips the whole branch, not just its top
// node.
TEST_F(ViewingGroupStorageTest, SavingTheDefaultTreeWrites113Keys)
{
    const TMapViewingGroup root = DefaultTree();
    EXPECT_TRUE(root.SaveToIni(File(), "1"));
    const IniFile ini(File());
    const std::vector<std::string> keys = ini.ReadSection("1");
    ASSERT_EQ(keys.size(), 113u);
    // The root is stored too, under its number 0. The next key is 20000 because the 10000 branch,
    // first in tree order, is left out.
    EXPECT_EQ(keys[0], "0");
    EXPECT_EQ(keys[1], "20000");
    for (const std::string& key : keys)
        EXPECT_EQ(ini.ReadString("1", key, ""), "1") << key;
    EXPECT_FALSE(ini.ValueExists("1", "10000"));
    EXPECT_FALSE(ini.ValueExists("1", "12010"));
}

TEST_F(ViewingGroupStorageTest, LoadingReadsOnlyStoredNodesWithoutCascade)
{
    IniFile ini(File());
    ini.WriteString("2", "10000", "0");
    ini.WriteString("2", "12010", "0");
    ini.WriteString("2", "20000", "0");
    ini.WriteString("2", "27070", "7");
    ini.WriteString("2", "1100", "0x0");
    ini.WriteString("2", "1211", "yes");
    ini.WriteString("2", "1212", "");
    ini.WriteString("2", "1213", "$0");
    ini.WriteString("2", "1220", "0x1");
    ini.WriteString("2", "21010", "0");
    TMapViewingGroup root = DefaultTree();
    // These two are off before loading so that the file's effect can be told apart from the
    // default: 27070 must be turned on by the stored 7, while 1211 must stay off because "yes"
    // changes nothing.
    root.SwitchOff(27070, false, false);
    root.SwitchOff(1211, false, false);
    EXPECT_TRUE(root.LoadFromIni(File(), "2"));
    EXPECT_TRUE(root.IsOn(10000, false)); // not selectable: neither it nor its subtree is read
    EXPECT_TRUE(root.IsOn(12010, false));
    EXPECT_FALSE(root.IsOn(20000, false)); // only the node itself
    EXPECT_TRUE(root.IsOn(27000, false));
    EXPECT_TRUE(root.IsOn(27070, false)); // any non-zero number is on
    EXPECT_FALSE(root.IsOn(1100, false));
    EXPECT_FALSE(root.IsOn(1211, false)); // not a number: state kept
    EXPECT_TRUE(root.IsOn(1212, false));
    EXPECT_TRUE(root.IsOn(1213, false)); // not a whole number of the file's forms
    EXPECT_TRUE(root.IsOn(1220, false));
    // 21010 is off through its own key. It belongs to the 2000 branch, not to 20000, so a node's
    // number does not tell which branch holds it.
    EXPECT_FALSE(root.IsOn(21010, false));

    // A missing file or section leaves the tree as it is.
    TMapViewingGroup other = DefaultTree();
    EXPECT_TRUE(other.LoadFromIni(home_.file(QStringLiteral("none.ini")), "0"));
    EXPECT_TRUE(other.LoadFromIni(File(), "4"));
    EXPECT_FALSE(other.AnyOff(-1));
}

TEST_F(ViewingGroupStorageTest, UserSettingsFileKeepsTheCurrentPresetBesideItsOtherSections)
{
    const QString file = home_.file(QStringLiteral("user1.ini"));
    // An unrelated section goes in first; it must outlive SaveToIni, which shares the file with
    // other settings and may replace only its own section's keys.
    IniFile(file).WriteString("Colours", "scheme", "2");
    TMapViewingGroup current = DefaultTree();
    ApplyDisplayCategoryDefaults(current, kDisplayCategoryStandard);
    current.SwitchOff(1212, false, false);
    ASSERT_TRUE(current.SaveToIni(file, "ViewGroups"));
    const IniFile ini(file);
    EXPECT_EQ(ini.ReadString("Colours", "scheme", ""), "2");
    EXPECT_EQ(ini.ReadString("ViewGroups", "30000", ""), "0");
    EXPECT_EQ(ini.ReadString("ViewGroups", "1212", ""), "0");

    TMapViewingGroup loaded = DefaultTree();
    ASSERT_TRUE(loaded.LoadFromIni(file, "ViewGroups"));
    // 33010 is below 30000, but loading does not cascade, so this state can only come from 33010's
    // own key.
    EXPECT_FALSE(loaded.IsOn(33010, false));
    EXPECT_FALSE(loaded.IsOn(1212, false));
    EXPECT_TRUE(loaded.IsOn(1211, false));
}

TEST_F(ViewingGroupStorageTest, SavingFailsWhenTheFileCannotBeWritten)
{
    ASSERT_TRUE(QDir(home_.path()).mkdir(QStringLiteral("ViewGroups.ini")));
    EXPECT_FALSE(DefaultTree().SaveToIni(File(), "0"));
}

TEST_F(ViewingGroupStorageTest, FivePresetsLoadFromAndSaveToViewGroupsIni)
{
    // Without a file every preset starts from its display category.
    LoadViewingGroupPresets(File());
    // With true as the second argument IsOn looks for any node that is on at or below the number,
    // so false here means the whole 20000 branch is off, as the base category leaves it.
    EXPECT_FALSE(DisplayPresets.ViewingGroupPresets[0].IsOn(20000, true));
    EXPECT_TRUE(DisplayPresets.ViewingGroupPresets[1].IsOn(20000, false));
    EXPECT_FALSE(DisplayPresets.ViewingGroupPresets[1].IsOn(30000, true));
    for (int i = 2; i < kDisplayPresetCount; ++i)
        EXPECT_FALSE(DisplayPresets.ViewingGroupPresets[i].AnyOff(-1)) << i;

    // Stored states win over the category defaults, preset by preset.
    {
        IniFile ini(File());
        // Each section name is the index of a preset. This key contradicts the base category of
        // preset 0, which turns 30000 off, so reading it as on shows that the defaults are applied
        // first and the file second.
        ini.WriteString("0", "30000", "1");
        ini.WriteString("1", "27070", "0");
        ini.WriteString("3", "1212", "0");
        ini.WriteString("4", "33010", "0");
    }
    LoadViewingGroupPresets(File());
    EXPECT_TRUE(DisplayPresets.ViewingGroupPresets[0].IsOn(30000, false));
    EXPECT_FALSE(
        DisplayPresets.ViewingGroupPresets[0].IsOn(33010, false)); // no cascade from the stored 30000
    EXPECT_FALSE(DisplayPresets.ViewingGroupPresets[1].IsOn(27070, false));
    EXPECT_TRUE(DisplayPresets.ViewingGroupPresets[2].IsOn(1212, false));
    EXPECT_FALSE(DisplayPresets.ViewingGroupPresets[3].IsOn(1212, false));
    EXPECT_FALSE(DisplayPresets.ViewingGroupPresets[4].IsOn(33010, false));

    // Saving and loading again gives the same five trees.
    DisplayPresets.ViewingGroupPresets[2].SwitchOff(2000, true, false);
    ASSERT_TRUE(SaveViewingGroupPresets(File()));
    const IniFile ini(File());
    for (int i = 0; i < kDisplayPresetCount; ++i)
        EXPECT_EQ(ini.ReadSection(std::to_string(i)).size(), 113u) << i;
    EXPECT_EQ(ini.ReadString("0", "20000", ""), "0");
    EXPECT_EQ(ini.ReadString("2", "21010", ""), "0");
    TMapViewingGroup saved[kDisplayPresetCount];
    for (int i = 0; i < kDisplayPresetCount; ++i)
        saved[i] = DisplayPresets.ViewingGroupPresets[i];
    // Everything is switched on between saving and loading. Each of the five saved trees has at
    // least one node off, so a load that changed nothing could not pass the comparison.
    for (TMapViewingGroup& preset : DisplayPresets.ViewingGroupPresets)
        preset.SwitchOn(-1, true, false);
    LoadViewingGroupPresets(File());
    for (int i = 0; i < kDisplayPresetCount; ++i) {
        std::vector<std::uint8_t> a, b;
        // The lambda calls itself, which needs a named std::function it can capture by reference.
        // It lists a node before its children, so equal trees give equal lists, position by
        // position.
        const std::function<void(const TMapViewingGroup&, std::vector<std::uint8_t>&)> states =
            [&](const TMapViewingGroup& n, std::vector<std::uint8_t>& out) {
                out.push_back(n.on);
                for (const TMapViewingGroup& c : n.children)
                    states(c, out);
            };
        states(saved[i], a);
        states(DisplayPresets.ViewingGroupPresets[i], b);
        EXPECT_EQ(a, b) << i;
    }
}

// Records every Switch call and fails from the given call on.
class RecordingFilter final : public ComObject<RecordingFilter, IGeoViewingGroups> {
public:
    struct Call {
        std::int32_t state, group, option;
    };
    std::vector<Call> calls;
    std::size_t failAt = 0; // 1-based; 0 never

    HRESULT Bind(IGeoDatabase*) override { return S_OK; }
    HRESULT Init() override { return S_OK; }
    HRESULT Switch(std::int32_t state, std::int32_t group, std::int32_t option) override
    {
        calls.push_back({state, group, option});
        // The call is recorded before the test, so the size is already its 1-based number: with
        // failAt 3 the third call returns E_FAIL, and 0 never matches.
        return calls.size() == failAt ? E_FAIL : S_OK;
    }
    HRESULT Reset() override { return S_OK; }
    HRESULT GetState(std::int32_t, std::int32_t*) override { return E_NOTIMPL; }
    HRESULT GetDisplayParams(SAFEARRAY**, SAFEARRAY**, std::int32_t*, std::int32_t*) override
    {
        return E_NOTIMPL;
    }
    HRESULT Unregister(IGeoDatabaseQuery*) override { return S_FALSE; }
};

// The engine receives the nodes numbered 10000 or higher that are not multiples of 100, 86 in the
// default tree. So 12010 is passed, but 12000, 27000 and 10000 are not, nor are 19 and 1211, which
// are too small.
TEST(ViewingGroupEngineTest, DefaultTreePasses86GroupsInTreeOrder)
{
    RefPtr<RecordingFilter> filter(new RecordingFilter);
    EXPECT_EQ(DefaultTree().ApplyToEngine(filter.Get()), S_OK);
    ASSERT_EQ(filter->calls.size(), 86u);
    std::vector<std::int32_t> groups;
    for (const auto& call : filter->calls) {
        EXPECT_EQ(call.state, 1);
        EXPECT_EQ(call.option, 0);
        groups.push_back(call.group);
    }
    EXPECT_EQ(groups.front(), 11050);
    EXPECT_EQ(groups[1], 12010);
    // 31031 is last because it hangs below 2000, the last branch of the root, despite its number.
    EXPECT_EQ(groups.back(), 31031);
    for (std::int32_t passed : {11050, 27011, 21010, 33020})
        EXPECT_NE(std::find(groups.begin(), groups.end(), passed), groups.end()) << passed;
    for (std::int32_t never : {12000, 27000, 19, 10000, 1211})
        EXPECT_EQ(std::find(groups.begin(), groups.end(), never), groups.end()) << never;

    EXPECT_EQ(DefaultTree().ApplyToEngine(nullptr), E_INVALIDARG);
}

TEST(ViewingGroupEngineTest, FirstFailureStopsThePassing)
{
    RefPtr<RecordingFilter> filter(new RecordingFilter);
    filter->failAt = 3;
    EXPECT_EQ(DefaultTree().ApplyToEngine(filter.Get()), E_FAIL);
    EXPECT_EQ(filter->calls.size(), 3u);
}

TEST(ViewingGroupEngineTest, PresetSwitchesTheEngineViewingGroupObject)
{
    RegisterChartEngineClasses();
    RefPtr<IGeoViewingGroups> groups;
    ASSERT_EQ(CoCreateInstance(CLSID_GeoViewingGroups, &groups), S_OK);
    ASSERT_NE(groups.Get(), nullptr);

    TMapViewingGroup preset = DefaultTree();
    ApplyDisplayCategoryDefaults(preset, kDisplayCategoryStandard);
    preset.SwitchOff(27070, false, false);
    preset.SwitchOn(33010, false, false); // spot soundings shown although "Other" is off

    ASSERT_EQ(groups->Reset(), S_OK); // as the view does before each picture
    ASSERT_GE(preset.ApplyToEngine(groups.Get()), 0);
    // 27070 is off by its own switch and 33010 on by its own, 34051 and 38210 follow the
    // switched-off 30000 branch, and 21010 and 31031 stay on because the categories do not touch
    // the 2000 branch.
    struct Expect {
        std::int32_t group;
        std::int32_t state;
    } expected[] = {{11050, 1}, {12410, 1}, {27010, 1}, {27070, 0}, {25010, 1},
                    {33010, 1}, {34051, 0}, {38210, 0}, {21010, 1}, {31031, 1}};
    for (const Expect& e : expected) {
        // -1 is neither state, so a GetState that wrote nothing would not pass as off.
        std::int32_t state = -1;
        ASSERT_EQ(groups->GetState(e.group, &state), S_OK);
        EXPECT_EQ(state, e.state) << e.group;
    }

    // Another preset applied over it switches the groups again.
    TMapViewingGroup base = DefaultTree();
    ApplyDisplayCategoryDefaults(base, kDisplayCategoryBase);
    ASSERT_EQ(groups->Reset(), S_OK);
    ASSERT_GE(base.ApplyToEngine(groups.Get()), 0);
    std::int32_t state = -1;
    groups->GetState(27010, &state);
    EXPECT_EQ(state, 0);
    groups->GetState(12410, &state);
    EXPECT_EQ(state, 1);
}

TEST(ViewingGroupMaskTest, TextGroupMask)
{
    TMapViewingGroup root = DefaultTree();
    EXPECT_EQ(root.TextGroupMask(), 0xFFFu);
    // Index 3 is node 1000, the fourth branch of the root. Nodes with mask bits lie below it, yet
    // asking it for the mask gives 0.
    EXPECT_EQ(root.children[3].TextGroupMask(), 0u); // not a root
    root.SwitchOff(1000, false, false);
    EXPECT_EQ(root.TextGroupMask(), 0xFFFu); // each bit follows its own node
    root.SwitchOff(1200, true, false);
    EXPECT_EQ(root.TextGroupMask(), 0x3u);
    // Switching 1213 on adds 0x400 and switching 1100 off removes 0x2: 0x3 becomes 0x401. Bit 0x1
    // stays although 1000, 1100 and 1200 are all off by now.
    root.SwitchOn(1213, false, false);
    root.SwitchOff(1100, false, false);
    EXPECT_EQ(root.TextGroupMask(), 0x401u);

    // The bits do not follow the order of the numbers: 1220 has 0x10, between 1230 with 0x8 and
    // 1231 with 0x20. A 0 marks a node without a bit.
    struct Case {
        std::int32_t node;
        std::uint32_t bit;
    } bits[] = {{1100, 0x2},   {1211, 0x4},  {1230, 0x8},   {1220, 0x10},  {1231, 0x20},
                {1232, 0x40},  {1212, 0x80}, {1233, 0x100}, {1234, 0x200}, {1213, 0x400},
                {1235, 0x800}, {1236, 0},    {1210, 0},     {1200, 0}};
    for (const Case& c : bits) {
        // A new tree for each case leaves exactly one node off. For 1211 the expected mask is
        // 0xFFF & ~0x4 = 0xFFB.
        TMapViewingGroup t = DefaultTree();
        t.SwitchOff(c.node, false, false);
        EXPECT_EQ(t.TextGroupMask(), 0xFFFu & ~c.bit) << c.node;
    }
}

} // namespace
