// The five display presets' viewing-group trees and the preset in use.
#pragma once

#include "chartengine/MapViewingGroup.h"

#include <QString>
#include <QStringList>

constexpr int kDisplayPresetCount = 5;

// The display presets' trees and the one in use: one record for the process.
struct DisplayPresetState {
    // 0 "Base", 1 "Standard", 2..4 "User 1".."User 3". Empty roots until the settings loader fills them.
    TMapViewingGroup ViewingGroupPresets[kDisplayPresetCount];
    // Index of the preset in use; 2 until the recorded choice is restored.
    int CurrentDisplayPreset = 2;
};
extern DisplayPresetState DisplayPresets;

// The display category a preset's tree starts from: 0 for the base preset, 1 standard, 2 for the others.
int PresetDisplayCategory(int preset);

// For each preset in turn: the default tree, its display-category defaults, then the states stored in
// section "<preset>" of `fileName` (ViewGroups.ini). A missing file or key leaves the defaults.
void LoadViewingGroupPresets(const QString& fileName);
// Stores the states of the five presets in sections "0".."4" of `fileName`, in one rewrite of the file.
// False when it could not be written (the file is then as it was).
bool SaveViewingGroupPresets(const QString& fileName);

// Makes the preset (0..4) the one in use: its viewing-group tree and its chart display settings table. Other
// numbers change nothing.
void SelectDisplayPreset(int preset);
// For each preset in turn: its viewing-group tree as LoadViewingGroupPresets loads it, then its chart display
// settings from section "<preset>" of `mapConfigFile`, synchronised with that tree. A file that is there but
// cannot be read as an ini file gives the defaults and is added to `refused`.
void LoadDisplayPresets(const QString& viewGroupsFile, const QString& mapConfigFile,
                        QStringList* refused = nullptr);
// Makes preset files cut short (empty, or ending inside a line without every preset's section, as each save
// writes them) read as damaged. Called before the files are first read.
void RequireDisplayPresetSections(const QString& viewGroupsFile, const QString& mapConfigFile);
// When a chart display setting changed since the start: the five trees and the five tables, then the flag
// is cleared. False when a file could not be written (the flag stays).
bool SaveDisplayPresets(const QString& viewGroupsFile, const QString& mapConfigFile);
