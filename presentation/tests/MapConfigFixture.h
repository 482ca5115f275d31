// The display presets' trees and tables set to their defaults, preset 2 chosen, for the display
// settings table's tests.
#pragma once

#include "chartengine/MapViewingGroup.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"

#include "devtools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

// Gives each test rebuilt default trees with preset 2 selected, and undoes the test's changes
// afterwards. The setting tables are rebuilt only on the way out, so a test starts with the tables
// its predecessor's teardown left. The preset globals outlive a single test, which is why both
// ends reset them.
class MapConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = DisplayPresets.CurrentDisplayPreset;
        for (int i = 0; i < kDisplayPresetCount; ++i) {
            DisplayPresets.ViewingGroupPresets[i].Clear();
            DisplayPresets.ViewingGroupPresets[i].BuildDefaultTree();
            ApplyDisplayCategoryDefaults(DisplayPresets.ViewingGroupPresets[i], PresetDisplayCategory(i));
        }
        SelectDisplayPreset(2);
        MapConfigs.DisplayPresetsChanged = false;
        MapConfigs.ViewGroupsDlgUpdating = false;
        MapConfigs.RefreshViewGroupsDlgTree = nullptr;
    }
    void TearDown() override
    {
        // SetUp does not rebuild the tables, so a value left here would reach the next test.
        for (TMapConfig& table : MapConfigs.MapConfigPresets)
            table.BuildTable();
        for (TMapViewingGroup& tree : DisplayPresets.ViewingGroupPresets)
            tree.Clear();
        SelectDisplayPreset(saved_);
        MapConfigs.DisplayPresetsChanged = false;
        MapConfigs.ViewGroupsDlgUpdating = false;
        // A test's callback may count into one of its own locals, so it must not outlive that
        // test.
        MapConfigs.RefreshViewGroupsDlgTree = nullptr;
    }
    // Looked up on each call, so it follows SelectDisplayPreset.
    static TMapViewingGroup& Tree()
    {
        return DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset];
    }
    QString File(const char* name) const { return home_.file(QString::fromLatin1(name)); }

    testsupport::TempProgramFolder home_;
    int saved_ = 2;
};
