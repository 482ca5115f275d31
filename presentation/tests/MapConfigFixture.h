// The display presets' trees and tables set to their defaults, preset 2 chosen, for the display
// settings table's tests.
#pragma once

#include "presentation/MapConfig.h"
#include "chartengine/MapViewingGroup.h"
#include "presentation/DisplayPresets.h"

#include "devtools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

class MapConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = CurrentDisplayPreset;
        for (int i = 0; i < kDisplayPresetCount; ++i) {
            ViewingGroupPresets[i].Clear();
            ViewingGroupPresets[i].BuildDefaultTree();
            ApplyDisplayCategoryDefaults(ViewingGroupPresets[i], PresetDisplayCategory(i));
        }
        SelectDisplayPreset(2);
        DisplayPresetsChanged = false;
        ViewGroupsDlgUpdating = false;
        RefreshViewGroupsDlgTree = nullptr;
    }
    void TearDown() override
    {
        for (TMapConfig& table : MapConfigPresets)
            table.BuildTable();
        for (TMapViewingGroup& tree : ViewingGroupPresets)
            tree.Clear();
        SelectDisplayPreset(saved_);
        DisplayPresetsChanged = false;
        ViewGroupsDlgUpdating = false;
        RefreshViewGroupsDlgTree = nullptr;
    }
    static TMapViewingGroup& Tree() { return ViewingGroupPresets[CurrentDisplayPreset]; }
    QString File(const char* name) const { return home_.file(QString::fromLatin1(name)); }

    testsupport::TempProgramFolder home_;
    int saved_ = 2;
};
