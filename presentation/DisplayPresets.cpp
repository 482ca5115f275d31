// The five display presets' viewing-group trees.
#include "presentation/DisplayPresets.h"

#include "platform/win/IniDocument.h"
#include "presentation/MapConfig.h"

#include <QFileInfo>

#include <string>
#include <vector>

// Keeps one viewing-group tree per display preset and moves the trees, together with the chart
// settings in MapConfigs, between memory and two ini files. The preset number ties everything
// together: it is the index into both arrays and, as text, the section name in both files. Loading
// goes through LoadPresetTree, which layers stored states over defaults. Saving covers both files
// only when DisplayPresetsChanged is set.
DisplayPresetState DisplayPresets;

int PresetDisplayCategory(int preset)
{
    return preset == 0 ? kDisplayCategoryBase : preset == 1 ? kDisplayCategoryStandard : kDisplayCategoryAll;
}

namespace {

// The preset's default tree, its display-category defaults, then the states stored in its section.
TMapViewingGroup& LoadPresetTree(int preset, const QString& fileName, const IniDocument& ini)
{
    // The tree is changed in place in the global record, and the returned reference lets
    // LoadDisplayPresets match the chart settings to it.
    TMapViewingGroup& tree = DisplayPresets.ViewingGroupPresets[preset];
    // The order matters: the category defaults need the tree's nodes, and the stored states come
    // last so that they override the defaults.
    tree.BuildDefaultTree();
    ApplyDisplayCategoryDefaults(tree, PresetDisplayCategory(preset));
    tree.LoadFromIni(fileName, std::to_string(preset), &ini);
    return tree;
}

} // namespace

void LoadViewingGroupPresets(const QString& fileName)
{
    // The file is read once, and all five sections are taken from that one document.
    const IniDocument ini = LoadIniDocument(fileName);
    for (int i = 0; i < kDisplayPresetCount; ++i)
        LoadPresetTree(i, fileName, ini);
}

bool SaveViewingGroupPresets(const QString& fileName)
{
    // One rewrite of the file for all five presets.
    return EditIniFile(fileName, [&](IniDocument& doc) {
        for (int i = 0; i < kDisplayPresetCount; ++i) {
            if (!DisplayPresets.ViewingGroupPresets[i].SaveToIni(fileName, std::to_string(i), &doc))
                return false;
        }
        return true;
    });
}

void SelectDisplayPreset(int preset)
{
    if (preset < 0 || preset >= kDisplayPresetCount)
        return;
    // The index and the settings pointer change together, so they name the same preset. The
    // pointer leads into the array, so later changes to that entry show through it.
    DisplayPresets.CurrentDisplayPreset = preset;
    MapConfigs.CurrentMapConfig = &MapConfigs.MapConfigPresets[preset];
}

void RequireDisplayPresetSections(const QString& viewGroupsFile, const QString& mapConfigFile)
{
    std::vector<std::string> sections;
    for (int i = 0; i < kDisplayPresetCount; ++i)
        sections.push_back(std::to_string(i));
    // The requirement is registered under the bare file name, without its folder.
    for (const QString& file : {viewGroupsFile, mapConfigFile})
        RequireIniSections(QFileInfo(file).fileName(), sections);
}

void LoadDisplayPresets(const QString& viewGroupsFile, const QString& mapConfigFile, QStringList* refused)
{
    IniLoad groupsStatus = IniLoad::Ok;
    IniLoad settingsStatus = IniLoad::Ok;
    const IniDocument groups = LoadIniDocument(viewGroupsFile, &groupsStatus);
    const IniDocument settings = LoadIniDocument(mapConfigFile, &settingsStatus);
    if (refused) {
        if (groupsStatus == IniLoad::Failed)
            *refused << viewGroupsFile;
        if (settingsStatus == IniLoad::Failed)
            *refused << mapConfigFile;
    }
    // Runs even when a file was refused, so each preset still gets its defaults.
    for (int i = 0; i < kDisplayPresetCount; ++i) {
        TMapViewingGroup& tree = LoadPresetTree(i, viewGroupsFile, groups);
        MapConfigs.MapConfigPresets[i].LoadFromIni(settings, std::to_string(i));
        // Needs both the tree and the settings of this preset, so it comes after the two have been
        // loaded.
        MapConfigs.MapConfigPresets[i].SyncWithViewingGroups(tree);
    }
}

bool SaveDisplayPresets(const QString& viewGroupsFile, const QString& mapConfigFile)
{
    // Nothing changed counts as success, and neither file is touched.
    if (!MapConfigs.DisplayPresetsChanged)
        return true;
    if (!SaveViewingGroupPresets(viewGroupsFile))
        return false;
    const bool saved = EditIniFile(mapConfigFile, [](IniDocument& doc) {
        for (int i = 0; i < kDisplayPresetCount; ++i)
            if (!MapConfigs.MapConfigPresets[i].SaveToIni(doc, std::to_string(i)))
                return false;
        return true;
    });
    // Cleared only after both files are written. If the second one fails, the flag stays set and
    // the next call writes both again.
    if (saved)
        MapConfigs.DisplayPresetsChanged = false;
    return saved;
}
