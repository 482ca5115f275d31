// The five display presets' viewing-group trees.
#include "presentation/DisplayPresets.h"

#include "platform/vcl/IniFile.h"

#include <string>

TMapViewingGroup ViewingGroupPresets[kDisplayPresetCount];
int CurrentDisplayPreset = 2;

int PresetDisplayCategory(int preset)
{
    return preset == 0 ? kDisplayCategoryBase : preset == 1 ? kDisplayCategoryStandard : kDisplayCategoryAll;
}

void LoadViewingGroupPresets(const QString& fileName)
{
    const IniFile ini(fileName);
    for (int i = 0; i < kDisplayPresetCount; ++i) {
        TMapViewingGroup& tree = ViewingGroupPresets[i];
        tree.BuildDefaultTree();
        ApplyDisplayCategoryDefaults(tree, PresetDisplayCategory(i));
        tree.LoadFromIni(fileName, std::to_string(i), &ini);
    }
}

bool SaveViewingGroupPresets(const QString& fileName)
{
    IniFile ini(fileName);
    bool ok = true;
    for (int i = 0; i < kDisplayPresetCount; ++i)
        ok = ViewingGroupPresets[i].SaveToIni(fileName, std::to_string(i), &ini) && ok;
    return ok;
}
