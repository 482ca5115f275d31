// The main window's application of the current display preset to the chart views.
#include "alerts/AlarmManager.h"
#include "app/ChartViews.h"
#include "app/Form1.h"
#include "app/GlyphImages.h"
#include "app/MainIniValues.h"
#include "app/SetupParameters.h"
#include "app/StartupSteps.h"
#include "chartengine/MapView.h"
#include "mainwindow/RouteCommandState.h"
#include "mainwindow/ScaleControls.h"
#include "overlays/AutoDangerDisplay.h"
#include "overlays/ChartDataState.h"
#include "overlays/DisplayPresetApply.h"
#include "overlays/HighlightNotices.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"

#include <QAbstractButton>

#include <cstring>

namespace {

// The current preset with the settings and the main window's state that the views take with it.
DisplayPresetInputs CurrentDisplayPresetInputs()
{
    DisplayPresetInputs in;
    in.config = CurrentMapConfig;
    in.tree = &ViewingGroupPresets[CurrentDisplayPreset];
    in.preset = CurrentDisplayPreset;
    in.safetyContour = SetupParameters.safety;
    in.safetyDepth = SetupParameters.safety_depth;
    in.connHeight = SetupParameters.conn_height;
    in.harbourMode = StandbyModeTicked;
    in.harbourSafetyContour = HarbourModeSafetyContour;
    in.presMode = SetupParameters.pres_mode;
    in.scaleStep = ScaleStepIndex;
    return in;
}

// The hint prefixes the Std buttons put before their own hint.
constexpr const char* kStdHintPrefixes[] = {"Standard display. ", "Other display. ", "Base display. "};

// The Std button's own hint as the language gives it: its tool tip without the prefix written here.
QString OwnStdHint(const QAbstractButton& button)
{
    QString hint = button.toolTip();
    for (const char* prefix : kStdHintPrefixes)
        if (hint.startsWith(QLatin1String(prefix)))
            return hint.mid(static_cast<qsizetype>(std::strlen(prefix)));
    return hint;
}

// The Std buttons tell which display category the current tree shows: picture and hint only when the
// picture changes, the pressed state only when it changes.
void ShowDisplayCategory(TForm1& form)
{
    const StdButtonState state =
        StdButtonStateFor(ViewingGroupPresets[CurrentDisplayPreset], CurrentDisplayPreset);
    for (PressButton* button : {form.StdBtn, form.StdBtn2}) {
        if (!button)
            continue;
        if (button->property(kToolBarGlyphProperty).toInt() != state.image) {
            const QString hint = OwnStdHint(*button);
            form.SetToolBarGlyph(button, state.image);
            button->setToolTip(QString::fromStdString(state.hintPrefix) + hint);
        }
        if (button->isDown() != state.pressed)
            button->setDown(state.pressed);
    }
}

} // namespace

void TForm1::ApplyDisplaySettings()
{
    if (!g_map || !CurrentMapConfig)
        return;
    // The mini map follows inside the main view's bracket; the highlight words go in the same redraw.
    g_map->BeginUpdate();
    EnforceAutoDangerDisplay(ckSafeHazards);
    const bool synced = ApplyDisplayPreset(g_map, g_mini, CurrentDisplayPresetInputs());
    ShowDisplayCategory(*this);
    g_map->SetDangerHighlight(AgndHighlightFlags, RouteHighlightsShown() ? RouteHighlightFlags : 0);
    g_map->SetRouteDangerHighlight(RouteHighlightAlways);
    g_map->EndUpdate(false);
    if (synced)
        ShowChartSettings();
    ShowChartSettings();
    UpdatePaperChartAlert(AlarmMgr, ChartDataState);
}

void TForm1::ApplyMiniMapSettings()
{
    ApplyMiniMapDisplaySettings(g_mini, CurrentDisplayPresetInputs());
}

// The one-second timer's part: the countdown that brings setting changes to the view, and "today" of the
// date periods.
void TForm1::DisplaySettingsTick()
{
    if (DisplayApplyCountdown > 0 && --DisplayApplyCountdown == 0)
        ApplyDisplaySettings();
    ApplyDateDependentPeriod();
}
