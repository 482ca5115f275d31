// Pushing the current display preset into the chart views.
#include "overlays/DisplayPresetApply.h"

#include "chartengine/MapObjectClassFilter.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewingGroup.h"
#include "presentation/MapConfig.h"

namespace {

bool GroupOn(const TMapViewingGroup& tree, std::int32_t number)
{
    return tree.IsOn(number, false);
}

} // namespace

void FillPresetDisplaySettings(const DisplayPresetInputs& in, TMapDisplaySettings* s)
{
    // The defaults come first because they fill the whole record; parameters not set below keep
    // the view's own values.
    MapView::GetDefaultDisplaySettings(s);
    const TMapConfig& c = *in.config;
    const TMapViewingGroup& tree = *in.tree;
    s->SetParam(0, c.GetFloat(kCfgShallowContour));
    s->SetParam(1, in.harbourMode ? in.harbourSafetyContour : in.safetyContour);
    s->SetParam(2, c.GetFloat(kCfgDeepContour));
    s->SetParam(7, in.safetyDepth);
    s->SetParam(31, in.connHeight);
    s->SetParam(8, GroupOn(tree, 1100) ? 1 : 0);
    // Parameter 9 stands for seven groups at once: one of them switched on is enough to set it.
    bool otherText = false;
    for (std::int32_t g : {1211, 1212, 1213, 1231, 1233, 1234, 1235})
        otherText = otherText || GroupOn(tree, g);
    s->SetParam(9, otherText ? 1 : 0);
    s->SetParam(10, 2);
    s->SetParam(11, GroupOn(tree, 1220) ? 1 : 0);
    s->SetParam(14, 0);
    s->SetParam(19, 0);
    // Groups 1212 and 1231 are both among the seven above, so these two alone decide the value:
    // with only 1211 on, parameter 9 is 1 and this one stays 1; with 1212 on it becomes 0.
    s->SetParam(22, otherText && (GroupOn(tree, 1212) || GroupOn(tree, 1231)) ? 0 : 1);
    s->SetParam(34, 0);
    s->SetParam(43, 1);
    s->SetParam(44, 0);
    s->SetParam(50, 1);
    s->SetParam(51, c.GetFloat(kCfgDateDepStart));
    s->SetParam(52, c.GetFloat(kCfgDateDepStop));
    s->SetParam(54, 1);
    s->SetParam(55, 1);
    s->SetParam(74, GroupOn(tree, 1232) ? 1 : 0);
    // Step 12 still gives 1, step 13 gives 0.
    s->SetParam(88, in.scaleStep < 13 ? 1 : 0);
}

void MainViewDisplayOptions(const DisplayPresetInputs& in, std::uint8_t options[9])
{
    // The array parameter is really a pointer, so the caller must provide room for nine bytes; all
    // nine are written.
    const std::uint8_t bytes[9] = {0,
                                   static_cast<std::uint8_t>(in.presMode == 0 ? 1 : 0),
                                   1,
                                   1,
                                   static_cast<std::uint8_t>(in.preset == 0 ? 0 : 1),
                                   0,
                                   0,
                                   0,
                                   0};
    std::copy(std::begin(bytes), std::end(bytes), options);
}

StdButtonState StdButtonStateFor(const TMapViewingGroup& tree, int preset)
{
    StdButtonState state;
    // The order of the tests matters. Group 20000 off means the base display, whatever 30000
    // holds; only with 20000 on does a fully switched off 30000 mean the standard display. The
    // button can be down only in that second case, since pressed starts false and the other
    // branches leave it.
    if (!tree.IsOn(20000, false)) {
        state.image = 38;
        state.hintPrefix = "Base display. ";
    } else if (tree.IsAllOff(30000, true)) {
        state.image = 39;
        state.hintPrefix = "Standard display. ";
        state.pressed = preset == 1;
    } else {
        state.image = 1;
        state.hintPrefix = "Other display. ";
    }
    return state;
}

void FillMiniMapDisplaySettings(const DisplayPresetInputs& in, TMapDisplaySettings* s)
{
    // As for the main view, the defaults are loaded before single parameters are replaced. No
    // viewing group is read here, so the tree in the inputs may be null.
    MapView::GetDefaultDisplaySettings(s);
    const TMapConfig& c = *in.config;
    s->SetParam(0, c.GetFloat(kCfgShallowContour));
    s->SetParam(1, in.harbourMode ? in.harbourSafetyContour : in.safetyContour);
    s->SetParam(2, c.GetFloat(kCfgDeepContour));
    s->SetParam(5, c.GetBool(kCfgSimplifiedSymbols) ? 1 : 0);
    s->SetParam(7, in.safetyDepth);
    for (int id : {10, 34, 40, 41, 54, 55})
        s->SetParam(id, 0);
    for (int id : {14, 19, 22, 50})
        s->SetParam(id, 1);
    s->SetParam(51, c.GetFloat(kCfgDateDepStart));
    s->SetParam(52, c.GetFloat(kCfgDateDepStop));
}

void ApplyMiniMapDisplaySettings(MapView* mini, const DisplayPresetInputs& in)
{
    // The mini map is optional, and ApplyDisplayPreset passes its pointer on without a test, so
    // the null check has to be here.
    if (!mini || !in.config)
        return;
    mini->BeginUpdate();
    TMapDisplaySettings settings;
    FillMiniMapDisplaySettings(in, &settings);
    mini->PutDisplaySettings(settings);
    // The overview shows no texts and none of the mariner's own selections, whatever the presets hold.
    TMapViewingGroup tree;
    // The tree is read from the mini view, changed and put back, so groups outside 1000 and 2000
    // keep their state. If it cannot be read, nothing is put back.
    if (mini->GetViewingGroups(&tree)) {
        tree.SwitchOff(1000, true, false);
        tree.SwitchOff(2000, true, false);
        mini->PutViewingGroups(tree);
    }
    mini->EndUpdate();
}

bool ApplyDisplayPreset(MapView* main, MapView* mini, const DisplayPresetInputs& in,
                        DisplayPresetApplyState& applied)
{
    if (!main || !in.config || !in.tree)
        return false;
    // From here on there is no early return, because the bracket must be closed by EndUpdate. The
    // mini map opens and closes its own bracket inside this one.
    main->BeginUpdate();
    TMapDisplaySettings settings;
    FillPresetDisplaySettings(in, &settings);
    main->PutDisplaySettings(settings);
    ApplyMiniMapDisplaySettings(mini, in);

    // An empty preset (an older chart kit keeps its trees empty) would switch every group off and clear the
    // settings that follow the groups: the view keeps the groups it has.
    bool synced = false;
    if (!in.tree->children.empty()) {
        main->PutViewingGroups(*in.tree);
        // The synchronisation may change the table, so it runs before the class filter,
        // ApplyToView, the date period and the light flags read it.
        synced = in.config->SyncWithViewingGroups(*in.tree);
    }

    TMapObjectClassFilter filter;
    filter.Clear();
    in.config->FillObjectClassFilter(&filter);
    main->PutObjectClassFilter(&filter);
    in.config->ApplyToView(main);

    const std::int32_t review = in.config->GetInt(kCfgUpdRevIndex);
    // Index 0 passes false for the first flag and 10 passes false for the second; values between,
    // such as 5, pass true for both.
    main->SetDateDependency(review != 0, in.config->GetFloat(kCfgUpdRevStart), review != 10,
                            in.config->GetFloat(kCfgUpdRevStop));

    const std::uint8_t miniOptions[9] = {0, 0, 1, 0, 0, 0, 0, 0, 0};
    if (mini)
        mini->PutDisplayOptions(miniOptions);
    std::uint8_t options[9];
    MainViewDisplayOptions(in, options);
    main->PutDisplayOptions(options);
    main->EndUpdate(false);

    // Read after the synchronisation, so the noted state agrees with the table as the view
    // received it.
    applied.LightFeaturesOn = in.config->GetBool(kCfgLightsCursor) || in.config->GetBool(kCfgLightsActive) ||
                              in.config->GetBool(kCfgLightsLeadSectors) ||
                              in.config->GetBool(kCfgFullLightLines);
    applied.DisplayStepAtLastApply = in.scaleStep;
    return synced;
}
