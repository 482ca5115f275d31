// The current display preset as the chart views take it: the settings record, the viewing groups, the
// object-class filter, the engine parameters of the settings table and the display options.
#pragma once

#include <cstdint>
#include <string>

class MapView;
class TMapConfig;
class TMapViewingGroup;
struct TMapDisplaySettings;

// What the preset application reads besides the preset itself.
struct DisplayPresetInputs {
    TMapConfig* config = nullptr;     // the current table; its synchronisation with the tree may change it
    TMapViewingGroup* tree = nullptr; // the current preset's tree
    int preset = 2;
    int safetyContour = 0;        // metres
    int safetyDepth = 0;          // metres
    int connHeight = 0;           // metres
    bool harbourMode = false;     // "Standby Mode": the harbour safety contour applies
    int harbourSafetyContour = 0; // metres
    int presMode = 0;             // 0 S-52, 1 INT-1 presentation
    int scaleStep = 0;            // 0..20
};

// The record from the view's defaults with the values of the preset.
void FillPresetDisplaySettings(const DisplayPresetInputs& in, TMapDisplaySettings* settings);
// The nine option bytes of the main view.
void MainViewDisplayOptions(const DisplayPresetInputs& in, std::uint8_t options[9]);

// The "Std" tool button as the tree shows the display: image index, hint prefix and whether it is down.
struct StdButtonState {
    int image = 38;
    std::string hintPrefix;
    bool pressed = false;
};
StdButtonState StdButtonStateFor(const TMapViewingGroup& tree, int preset);

// The mini map's record from the view's defaults: the contours, depths, symbol style and date period of the
// table and the safety values; fixed values for the rest (no texts, plain boundaries, no scale-dependent
// options).
void FillMiniMapDisplaySettings(const DisplayPresetInputs& in, TMapDisplaySettings* settings);
// Gives the mini map its record and switches the texts and the mariner's independent selections off in
// its own viewing groups, in one update bracket. Nothing without a mini view or a table.
void ApplyMiniMapDisplaySettings(MapView* mini, const DisplayPresetInputs& in);

// What the last preset application left (the main window's display controller keeps it).
struct DisplayPresetApplyState {
    // Whether any of the light tools is on; read by the light display and the static layer.
    bool LightFeaturesOn = false;
    // The scale step at the last application.
    int DisplayStepAtLastApply = 17;
};

// Pushes the preset into the main view inside one update bracket (the mini map follows the table inside
// it) and notes it in `applied`; true when the table's synchronisation with the tree changed a setting.
// Nothing without a main view.
bool ApplyDisplayPreset(MapView* main, MapView* mini, const DisplayPresetInputs& in,
                        DisplayPresetApplyState& applied);
