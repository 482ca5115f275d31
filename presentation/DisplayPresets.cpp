// The five display presets' viewing-group trees.
#include "presentation/DisplayPresets.h"

#include "platform/win/IniDocument.h"

#include <string>

TMapViewingGroup ViewingGroupPresets[kDisplayPresetCount];
int CurrentDisplayPreset = 2;

int PresetDisplayCategory(int preset)
{
    return preset == 0 ? kDisplayCategoryBase : preset == 1 ? kDisplayCategoryStandard : kDisplayCategoryAll;
}

void LoadViewingGroupPresets(const QString& fileName)
{
    const IniDocument ini = LoadIniDocument(fileName);
    for (int i = 0; i < kDisplayPresetCount; ++i) {
        TMapViewingGroup& tree = ViewingGroupPresets[i];
        tree.BuildDefaultTree();
        ApplyDisplayCategoryDefaults(tree, PresetDisplayCategory(i));
        tree.LoadFromIni(fileName, std::to_string(i), &ini);
    }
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
