// The five display presets' viewing-group trees.
#include "presentation/DisplayPresets.h"

#include "platform/win/IniDocument.h"
#include "presentation/MapConfig.h"

#include <string>

TMapViewingGroup ViewingGroupPresets[kDisplayPresetCount];
int CurrentDisplayPreset = 2;

int PresetDisplayCategory(int preset)
{
    return preset == 0 ? kDisplayCategoryBase : preset == 1 ? kDisplayCategoryStandard : kDisplayCategoryAll;
}

namespace {

// The preset's default tree, its display-category defaults, then the states stored in its section.
TMapViewingGroup& LoadPresetTree(int preset, const QString& fileName, const IniDocument& ini)
{
    TMapViewingGroup& tree = ViewingGroupPresets[preset];
    tree.BuildDefaultTree();
    ApplyDisplayCategoryDefaults(tree, PresetDisplayCategory(preset));
    tree.LoadFromIni(fileName, std::to_string(preset), &ini);
    return tree;
}

} // namespace

void LoadViewingGroupPresets(const QString& fileName)
{
    const IniDocument ini = LoadIniDocument(fileName);
    for (int i = 0; i < kDisplayPresetCount; ++i)
        LoadPresetTree(i, fileName, ini);
}

bool SaveViewingGroupPresets(const QString& fileName)
{
    // One rewrite of the file for all five presets.
    return EditIniFile(fileName, [&](IniDocument& doc) {
        for (int i = 0; i < kDisplayPresetCount; ++i) {
            if (!ViewingGroupPresets[i].SaveToIni(fileName, std::to_string(i), &doc))
                return false;
        }
        return true;
    });
}

void SelectDisplayPreset(int preset)
{
    if (preset < 0 || preset >= kDisplayPresetCount)
        return;
    CurrentDisplayPreset = preset;
    CurrentMapConfig = &MapConfigPresets[preset];
}

void LoadDisplayPresets(const QString& viewGroupsFile, const QString& mapConfigFile)
{
    const IniDocument groups = LoadIniDocument(viewGroupsFile);
    const IniDocument settings = LoadIniDocument(mapConfigFile);
    for (int i = 0; i < kDisplayPresetCount; ++i) {
        TMapViewingGroup& tree = LoadPresetTree(i, viewGroupsFile, groups);
        MapConfigPresets[i].LoadFromIni(settings, std::to_string(i));
        MapConfigPresets[i].SyncWithViewingGroups(tree);
    }
}

bool SaveDisplayPresets(const QString& viewGroupsFile, const QString& mapConfigFile)
{
    if (!DisplayPresetsChanged)
        return true;
    if (!SaveViewingGroupPresets(viewGroupsFile))
        return false;
    const bool saved = EditIniFile(mapConfigFile, [](IniDocument& doc) {
        for (int i = 0; i < kDisplayPresetCount; ++i)
            if (!MapConfigPresets[i].SaveToIni(doc, std::to_string(i)))
                return false;
        return true;
    });
    if (saved)
        DisplayPresetsChanged = false;
    return saved;
}
