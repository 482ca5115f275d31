// The chart display settings table: defaults, setters and their flags, viewing groups, object classes,
// engine parameters, ini storage and texts.
#include "presentation/tests/MapConfigFixture.h"
#include "chartengine/MapObjectClassFilter.h"

#include "chartengine/MapView.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/IniDocument.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the settings table both alone and wired to the preset globals. Tests of defaults, ini
// files and texts build their own tables, while tests of setters, viewing groups and view
// parameters go through the current or an indexed preset table. A setter pushes its value into the
// viewing groups, and SyncWithViewingGroups carries the state of a tree back into the table. File
// tests write into the fixture's temporary folder and then load a fresh table, so a value that
// differs from the default must have come from the file.
TEST_F(MapConfigTest, AFreshTableHoldsTheDefaults)
{
    const TMapConfig table;
    ASSERT_EQ(table.Values().size(), 34u);
    for (const TMapConfigValue& v : table.Values()) {
        SCOPED_TRACE(v.key);
        EXPECT_EQ(v.section, "ChartSettings");
        // The hint key is the label key with an h in front, for example 4 and h4 for the
        // soundings.
        EXPECT_EQ(v.hintKey, "h" + v.labelKey);
        switch (v.valueType) {
        case kMapConfigBool:
            // The right side is true for just two ids, so each other boolean is expected to be
            // off.
            EXPECT_EQ(table.GetBool(v.id), v.id == kCfgImportantText || v.id == kCfgFourShades);
            break;
        case kMapConfigInt:
            EXPECT_EQ(table.GetInt(v.id), 0);
            break;
        case kMapConfigDouble:
            EXPECT_EQ(table.GetFloat(v.id), v.id == kCfgShallowContour ? 10.0
                                            : v.id == kCfgDeepContour  ? 30.0
                                                                       : 0.0);
            break;
        default:
            ADD_FAILURE() << "no text setting in the default table";
        }
    }
    // Every id reaches its own setting.
    EXPECT_EQ(table.GetLabel(kCfgSoundingsAll), "spot soundings");
    EXPECT_EQ(table.GetDescription(kCfgFourShades),
              "Use shallow and deep contour to provide four depth shades");
    // A setting may have an empty label.
    EXPECT_EQ(table.GetLabel(kCfgDateDepStart), "");
}

TEST_F(MapConfigTest, SettingTheSameValueStillSwitchesTheGroups)
{
    // Done before the callback is installed, so this switch cannot add to the refresh count.
    Tree().SwitchOff(33010, true, false);
    int refreshed = 0;
    // A lambda without captures can reach only static variables, so this pointer lets it count
    // into the local.
    static int* counter = nullptr;
    counter = &refreshed;
    MapConfigs.RefreshViewGroupsDlgTree = [](bool force) { *counter += force ? 1 : 0; };
    // The value stays false, so the changed flag stays clear, yet the tree refresh still runs.
    MapConfigs.CurrentMapConfig->SetBool(kCfgSoundingsAll, false); // already false
    EXPECT_FALSE(MapConfigs.DisplayPresetsChanged);
    EXPECT_FALSE(Tree().IsOn(33010, false));
    MapConfigs.CurrentMapConfig->SetBool(kCfgSoundingsAll, true);
    EXPECT_TRUE(Tree().IsOn(33010, false));
    MapConfigs.CurrentMapConfig->SetBool(kCfgSoundingsAll, true);
    // Three SetBool calls give three forced refreshes, although only the middle one changed the
    // value.
    EXPECT_EQ(refreshed, 3);
}

TEST_F(MapConfigTest, OtherTextSwitchesItsSixGroupsAndFollowsThemBack)
{
    const std::vector<std::int32_t> groups = {1212, 1231, 1232, 1233, 1234, 1235};
    // Without this first pass, differences between the default table and the default tree would
    // make the later sync report a change that has nothing to do with the six groups.
    MapConfigs.CurrentMapConfig->SyncWithViewingGroups(Tree()); // the other settings follow the tree first
    for (std::int32_t g : groups)
        Tree().SwitchOff(g, true, true);
    MapConfigs.CurrentMapConfig->SetBool(kCfgOtherText, true);
    for (std::int32_t g : groups)
        EXPECT_TRUE(Tree().IsOn(g, false)) << g;
    // False means that the table already agreed with the tree and no setting had to follow.
    EXPECT_FALSE(MapConfigs.CurrentMapConfig->SyncWithViewingGroups(Tree()));
    EXPECT_TRUE(MapConfigs.CurrentMapConfig->GetBool(kCfgOtherText));

    // One group out of six is enough: with 1233 off the setting turns false, and the sync then
    // switches off the other five too.
    Tree().SwitchOff(1233, false, false);
    EXPECT_TRUE(MapConfigs.CurrentMapConfig->SyncWithViewingGroups(Tree()));
    EXPECT_FALSE(MapConfigs.CurrentMapConfig->GetBool(kCfgOtherText));
    for (std::int32_t g : groups)
        EXPECT_FALSE(Tree().IsOn(g, false)) << g;
}

TEST_F(MapConfigTest, SynchronisingAnotherPresetLeavesTheCurrentTreeAlone)
{
    // Preset 3 has "Other text" partly off; the current preset (2) has it all on.
    TMapViewingGroup& other = DisplayPresets.ViewingGroupPresets[3];
    // Called on preset 3's table while preset 2 is the current one.
    MapConfigs.MapConfigPresets[3].SetBool(kCfgOtherText, true);
    other.SwitchOff(1234, false, false);
    EXPECT_TRUE(MapConfigs.MapConfigPresets[3].SyncWithViewingGroups(other));
    EXPECT_FALSE(MapConfigs.MapConfigPresets[3].GetBool(kCfgOtherText));
    // Only 1234 was switched off by hand, so 1212 went off through the sync.
    EXPECT_FALSE(other.IsOn(1212, false));
    // A sync that wrote to the current tree instead of the one passed in would fail here.
    EXPECT_TRUE(Tree().IsOn(1212, false));
    EXPECT_TRUE(Tree().IsOn(1234, false));
}

TEST_F(MapConfigTest, ObjectClassTargetsWriteTheFilter)
{
    TMapObjectClassFilter filter;
    filter.Clear();
    // The default table has nothing to write to the filter, so the call returns false and leaves
    // the flags clear.
    EXPECT_FALSE(MapConfigs.CurrentMapConfig->FillObjectClassFilter(&filter));
    EXPECT_FALSE(filter.AnySet());
    // Clear does not touch the spare slot, so this zero comes from construction.
    EXPECT_EQ(filter.spare, 0);
    // A class code without a flag lands on the spare slot.
    *filter.FlagAddress(5000) = 7;
    EXPECT_EQ(filter.spare, 7);
    *filter.FlagAddress(86) = -1;
    // Code 86 has a real flag, and the value comes back with its sign.
    EXPECT_EQ(filter.Get(86), -1);
}

TEST_F(MapConfigTest, TheDefaultTablePassesTwelveParametersInItsOrder)
{
    MapView view;
    EXPECT_FALSE(MapConfigs.CurrentMapConfig->ApplyToView(nullptr));
    // Set before applying so that the first pass expects 0 for every integer parameter in the list
    // below.
    MapConfigs.CurrentMapConfig->SetBool(kCfgScaleMin, true);
    ASSERT_TRUE(MapConfigs.CurrentMapConfig->ApplyToView(&view));
    const struct {
        int id;
        // The two contour depths travel as 4-byte floats, the other ten parameters as 4-byte
        // integers.
        VARTYPE vt;
        double value;
    } expected[] = {
        {75, VT_I4, 0}, {60, VT_I4, 0}, {3, VT_I4, 0},  {0, VT_R4, 10}, {2, VT_R4, 30}, {5, VT_I4, 0},
        {6, VT_I4, 0},  {4, VT_I4, 0},  {65, VT_I4, 0}, {54, VT_I4, 0}, {55, VT_I4, 0}, {119, VT_I4, 0},
    };
    for (const auto& e : expected) {
        Variant v;
        ASSERT_EQ(view.GetDisplayParam(e.id, &v), S_OK) << e.id;
        EXPECT_EQ(v.vt, e.vt) << e.id;
        // Exact comparison works because 10 and 30 have exact float forms.
        EXPECT_EQ(v.ToDouble(-1), e.value) << e.id;
    }
    // The inverted ones follow the other way.
    MapConfigs.CurrentMapConfig->SetBool(kCfgScaleMin, false);
    MapConfigs.CurrentMapConfig->SetBool(kCfgFourShades, false);
    MapConfigs.CurrentMapConfig->SetBool(kCfgUnknownShown, true);
    MapConfigs.CurrentMapConfig->SetFloat(kCfgShallowContour, 3.3);
    ASSERT_TRUE(MapConfigs.CurrentMapConfig->ApplyToView(&view));
    // These four parameters were all 0 after the first pass and are now 1, although two of the
    // three booleans were set to false.
    for (const auto& [id, value] : std::vector<std::pair<int, double>>{{65, 1}, {3, 1}, {54, 1}, {55, 1}}) {
        Variant v;
        ASSERT_EQ(view.GetDisplayParam(id, &v), S_OK);
        EXPECT_EQ(v.ToDouble(-1), value) << id;
    }
    Variant shallow;
    ASSERT_EQ(view.GetDisplayParam(0, &shallow), S_OK);
    EXPECT_EQ(shallow.vt, VT_R4);
    // The depth is narrowed to a 4-byte float on its way to the view, so it comes back as about
    // 3.29999995. Comparing with the double 3.3 would fail.
    EXPECT_EQ(shallow.ToDouble(0), static_cast<double>(3.3f));
}

TEST_F(MapConfigTest, SavingAFreshTableWritesTheKeysInCreationOrder)
{
    const TMapConfig table;
    ASSERT_TRUE(table.SaveToIni(File("MapConfig.ini"), "3"));
    const IniFile ini(File("MapConfig.ini"));
    // The keys are read back in file order, which lets the checks on the first, third and last key
    // pin the creation order.
    const std::vector<std::string> keys = ini.ReadSection("3");
    ASSERT_EQ(keys.size(), 34u);
    EXPECT_EQ(keys.front(), "dangers_shallow");
    EXPECT_EQ(keys[2], "depth_contours");
    EXPECT_EQ(keys.back(), "upd_rev_date_stop");
    // Booleans are written as 1 or 0, and whole depths without a decimal part. The empty default
    // keeps a missing key from passing as 0.
    EXPECT_EQ(ini.ReadString("3", "important_text", ""), "1");
    EXPECT_EQ(ini.ReadString("3", "dangers_all", ""), "0");
    EXPECT_EQ(ini.ReadString("3", "shallow_contour", ""), "10");
    EXPECT_EQ(ini.ReadString("3", "deep_contour", ""), "30");
    EXPECT_EQ(ini.ReadString("3", "date_dep_index", ""), "0");
}

TEST_F(MapConfigTest, LoadingReadsWhatIsThereAndKeepsTheRest)
{
    // Surrounding blanks are accepted, so " 7 " gives 7, while "abc" and an empty text leave the
    // default of 30.
    const struct {
        const char* text;
        double deep;
    } cases[] = {{"25.5", 25.5}, {"abc", 30.0}, {"", 30.0}, {" 7 ", 7.0}};
    for (const auto& c : cases) {
        IniFile ini(File("MapConfig.ini"));
        ini.EraseSection("1");
        ini.WriteString("1", "deep_contour", c.text);
        TMapConfig table;
        // The table opens the file by its path while the writer still exists, so each write must
        // be visible there at once. Unreadable text does not make the load fail.
        EXPECT_TRUE(table.LoadFromIni(File("MapConfig.ini"), "1")) << c.text;
        EXPECT_EQ(table.GetFloat(kCfgDeepContour), c.deep) << c.text;
        // Keys absent from the section keep their defaults.
        EXPECT_EQ(table.GetFloat(kCfgShallowContour), 10.0);
        EXPECT_TRUE(table.GetBool(kCfgFourShades));
    }
    IniFile ini(File("MapConfig.ini"));
    // The number 2 counts as true. The word "no" is not a number, so four_shades keeps its default
    // of true instead of turning false.
    ini.WriteString("1", "soundings_all", "2");
    ini.WriteString("1", "four_shades", "no");
    ini.WriteString("1", "upd_rev_index", "10");
    TMapConfig table;
    EXPECT_TRUE(table.LoadFromIni(File("MapConfig.ini"), "1"));
    EXPECT_TRUE(table.GetBool(kCfgSoundingsAll));
    EXPECT_TRUE(table.GetBool(kCfgFourShades));
    EXPECT_EQ(table.GetInt(kCfgUpdRevIndex), 10);
    // No file at all: defaults, and still a success.
    TMapConfig none;
    EXPECT_TRUE(none.LoadFromIni(File("Missing.ini"), "1"));
    EXPECT_EQ(none.GetFloat(kCfgDeepContour), 30.0);
}

// Numbers outside what a setting can mean take the setting's default; the bounds themselves are kept.
TEST_F(MapConfigTest, NumbersOutsideTheirBoundsFallBackToTheDefaults)
{
    // Contours accept 0 to 1000, so 1000 stays and 1000.5 becomes 30 for the deep one. Indexes
    // accept 0 to 10, so 11 becomes 0. Dates may carry a fraction, and those below zero or far too
    // large become 0.
    const struct {
        const char* key;
        const char* text;
        int id;
        double expected;
    } cases[] = {
        {"shallow_contour", "-1e300", kCfgShallowContour, 10.0},
        {"shallow_contour", "-0.5", kCfgShallowContour, 10.0},
        {"shallow_contour", "0", kCfgShallowContour, 0.0},
        {"deep_contour", "1000", kCfgDeepContour, 1000.0},
        {"deep_contour", "1000.5", kCfgDeepContour, 30.0},
        {"deep_contour", "1.7e308", kCfgDeepContour, 30.0},
        {"date_dep_index", "-1", kCfgDateDepIndex, 0},
        {"date_dep_index", "10", kCfgDateDepIndex, 10},
        {"upd_rev_index", "11", kCfgUpdRevIndex, 0},
        {"upd_rev_index", "0x7FFFFFFF", kCfgUpdRevIndex, 0},
        {"date_dep_date_start", "-3", kCfgDateDepStart, 0.0},
        {"date_dep_date_stop", "46000.5", kCfgDateDepStop, 46000.5},
        {"upd_rev_date_start", "2958465", kCfgUpdRevStart, 2958465.0},
        {"upd_rev_date_stop", "1e300", kCfgUpdRevStop, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        IniFile ini(File("MapConfig.ini"));
        // Cases use different keys, so the section is emptied to load only the key under test.
        ini.EraseSection("1");
        ini.WriteString("1", c.key, c.text);
        TMapConfig table;
        EXPECT_TRUE(table.LoadFromIni(File("MapConfig.ini"), "1"));
        // Integer settings have their own getter; its result widens to double for the comparison.
        const bool isInt = c.id == kCfgDateDepIndex || c.id == kCfgUpdRevIndex;
        EXPECT_EQ(isInt ? table.GetInt(c.id) : table.GetFloat(c.id), c.expected);
    }
}

TEST_F(MapConfigTest, LanguageTextsReplaceWhatTheFileGives)
{
    // The key h1 is present but empty, while key 1 is absent. An empty entry replaces the hint
    // with nothing, and a missing one leaves the built-in label.
    const IniDocument language = IniDocument::Parse("[ChartSettings]\r\n4=Lotungen\r\nh4=Lotungen zeigen\r\n"
                                                    "h1=\r\n");
    TMapConfig table;
    EXPECT_FALSE(table.LoadTexts(nullptr));
    ASSERT_TRUE(table.LoadTexts(&language));
    EXPECT_EQ(table.GetLabel(kCfgSoundingsAll), "Lotungen");
    EXPECT_EQ(table.GetDescription(kCfgSoundingsAll), "Lotungen zeigen");
    EXPECT_EQ(table.GetLabel(kCfgDangersShallow), "Shallow water dangers");
    EXPECT_EQ(table.GetDescription(kCfgDangersShallow), "");
}

TEST_F(MapConfigTest, PresetsRoundTripThroughTheirFilesOnlyWhenChanged)
{
    const QString groups = File("ViewGroups.ini"), settings = File("MapConfig.ini");
    // Having nothing to save counts as success, so the return value does not tell whether files
    // were written.
    EXPECT_TRUE(SaveDisplayPresets(groups, settings));
    EXPECT_FALSE(QFile::exists(settings)); // nothing changed, nothing written

    SelectDisplayPreset(4);
    MapConfigs.CurrentMapConfig->SetFloat(kCfgDeepContour, 22.0);
    // The setter also switches the sounding group off in preset 4's tree, which is checked after
    // loading.
    MapConfigs.CurrentMapConfig->SetBool(kCfgSoundingsAll, false);
    ASSERT_TRUE(MapConfigs.DisplayPresetsChanged);
    ASSERT_TRUE(SaveDisplayPresets(groups, settings));
    // A successful save clears the flag, so the next save would have nothing to write.
    EXPECT_FALSE(MapConfigs.DisplayPresetsChanged);

    // Wipes the values in memory, so the 22.0 expected below can only come from the settings file.
    for (TMapConfig& table : MapConfigs.MapConfigPresets)
        table.BuildTable();
    SelectDisplayPreset(2);
    LoadDisplayPresets(groups, settings);
    EXPECT_EQ(MapConfigs.MapConfigPresets[4].GetFloat(kCfgDeepContour), 22.0);
    EXPECT_FALSE(MapConfigs.MapConfigPresets[4].GetBool(kCfgSoundingsAll));
    EXPECT_FALSE(DisplayPresets.ViewingGroupPresets[4].IsOn(33010, false));
    EXPECT_EQ(MapConfigs.MapConfigPresets[3].GetFloat(kCfgDeepContour), 30.0);
    // The base preset's tree has "Other" off, so its table follows: no soundings, no contours.
    EXPECT_FALSE(MapConfigs.MapConfigPresets[0].GetBool(kCfgSoundingsAll));
    // A fresh table has soundings off. It is on here because after loading the table follows
    // preset 2's tree, where the group is on.
    EXPECT_TRUE(MapConfigs.MapConfigPresets[2].GetBool(kCfgSoundingsAll));
}

TEST_F(MapConfigTest, SelectingAPresetMovesTheCurrentTable)
{
    // Ends on 3 so that the rejected selections below have a known preset to leave in place.
    for (int p : {0, 1, 4, 3}) {
        SelectDisplayPreset(p);
        EXPECT_EQ(DisplayPresets.CurrentDisplayPreset, p);
        EXPECT_EQ(MapConfigs.CurrentMapConfig, &MapConfigs.MapConfigPresets[p]);
    }
    // Numbers outside the preset range are ignored, not clamped: clamping would give 4 or 0.
    SelectDisplayPreset(5);
    SelectDisplayPreset(-1);
    EXPECT_EQ(DisplayPresets.CurrentDisplayPreset, 3);
}

} // namespace
