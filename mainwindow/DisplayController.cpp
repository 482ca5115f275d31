// The display controller: the presets and presentations the chart page and the tool bars choose, and the
// one-second steps that bring their changes to the chart views.
#include "mainwindow/DisplayController.h"

#include "chartengine/ChartProducts.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewingGroup.h"
#include "common/ButtonPairs.h"
#include "common/Countdown.h"
#include "common/ScaleControls.h"
#include "engine/IGeoSupplementaryLayers.h"
#include "mainwindow/Form1.h"
#include "mainwindow/SaveSettings.h"
#include "overlays/ChartRedrawSteps.h"
#include "presentation/DisplayModes.h"
#include "presentation/DisplayPresets.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "targets/RadarManager3.h"
#include "targets/TargetTable.h"
#include "windows/presentation/ViewGroupsDlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <string>
#include <vector>

namespace {

// The chart timer shows a drawing the engine has not finished from this many seconds on.
constexpr int kChartTimerShownAfter = 5;

} // namespace

// A stored value that was never set or is out of range starts at x1.0: 0 or 16 gives 10, while 5
// and 15 are kept as they are.
int DisplayController::StartFactor(int stored)
{
    return stored >= 5 && stored <= 15 ? stored : 10;
}

QString DisplayController::FactorText(int tenths)
{
    // Dividing by 10.0 keeps the decimal, so 12 gives "x1.2" and 5 gives "x0.5".
    return QString::asprintf("x%.1f", tenths / 10.0);
}

void DisplayController::SettingsTick()
{
    if (CountDown(DisplayApplyCountdown))
        form_.ApplyDisplaySettings();
    // Runs on every tick, apart from the countdown above, so a change of date is noticed even when
    // no setting changes.
    form_.ApplyDateDependentPeriod();
}

void DisplayController::SecondTick()
{
    TForm1& f = form_;
    // The countdown comes first in the condition, so it is stepped even while the panel does not
    // exist.
    if (CountDown(f.displayModes.BrillPanelCountdown) && f.pnBrill)
        f.pnBrill->hide();
    // A negative age means that no drawing is being timed. The age is stepped before it is tested,
    // so the label first appears when it reaches 6.
    if (ChartRedrawAge >= 0) {
        ++ChartRedrawAge;
        if (ChartRedrawAge > kChartTimerShownAfter) {
            f.pnChartTimer->setText(QString::number(ChartRedrawAge));
            f.pnChartTimer->show();
            f.pnChartTimer->raise();
        }
    }
    // Takes the label away once the age has dropped back, either to a negative value or because a
    // new drawing started at 0. isHidden looks at the label's own state, so this also works while
    // its window is not on screen.
    if (ChartRedrawAge <= kChartTimerShownAfter && !f.pnChartTimer->isHidden())
        f.pnChartTimer->hide();
    if (CountDown(ChartRefreshCountdown) && g_map) {
        // Armed here and stepped at the end of this same tick, so the save follows the refresh
        // shortly after.
        SettingsSaveCountdown = 2;
        g_map->BeginUpdate();
        f.ApplyDisplaySettings();
        const int factor = f.udXfact->value();
        // xfact_value holds the factor last sent to the view. The symbol size is computed and sent
        // only when the up-down differs from it.
        if (factor != SetupParameters.xfact_value) {
            const int size = SymbolSizeOfFactor(factor, SetupParameters.ResFactMap);
            g_map->SetSymbolSize(size, size);
            SetupParameters.xfact_value = static_cast<std::int16_t>(factor);
        }
        g_map->EndUpdate(false);
        // Files the applied factor under the presentation in use, which is where
        // ChoosePresentation finds it when the operator comes back to that presentation.
        SymbolFactorOf(SetupParameters.pres_mode) = SetupParameters.xfact_value;
    }
    if (CountDown(SettingsSaveCountdown))
        SaveSettings(false);
}

void DisplayController::ReleaseViewsWhenDue()
{
    // Each EndUpdate below pairs with a hold taken earlier, so it must run once only, on the tick
    // where the countdown runs out. The views are tested one by one because either may be absent.
    if (!CountDown(ViewReleaseCountdown))
        return;
    if (g_map)
        g_map->EndUpdate(false);
    if (g_mini)
        g_mini->EndUpdate(false);
}

void DisplayController::SelectStandard(QObject* sender)
{
    // SelectStandardPreset uses the main view without testing it, so a missing view has to stop
    // here.
    if (!g_map)
        return;
    // This hold encloses the one inside the preset step, so the view is released only after the
    // tool dialogs are hidden as well.
    g_map->BeginUpdate();
    form_.SelectStandardPreset();
    // The keyboard, the panels and the start-up also clear the screen.
    if (!sender)
        form_.HideToolDialogs(nullptr);
    g_map->EndUpdate(false);
}

void DisplayController::SelectStandardPreset()
{
    TForm1& f = form_;
    // Set before the Standard button is touched: its handler would otherwise run ChoosePreset(1),
    // which puts the User buttons down and changes the stored user_chart.
    PresetChangeBusy = true;
    g_map->BeginUpdate();
    try {
        // The operator's own display is left.
        SetPair(f.UserBtn, f.UserBtn2, false);
        f.rbStd->setChecked(true);
        f.rbStdClick(f.rbStd);
        // Set by hand because ChoosePreset, which normally does it, is kept out while the busy
        // flag is up.
        CurrentPreset = 1;
        SelectDisplayPreset(1);
        TMapViewingGroup& tree = DisplayPresets.ViewingGroupPresets[1];
        // Only a root node that already has children is switched; a tree not yet filled is left
        // alone.
        if (tree.number == 0 && !tree.children.empty()) {
            tree.SwitchOn(10000, true, false);
            tree.SwitchOn(20000, true, false);
            tree.SwitchOff(30000, true, false);
        }
        g_map->PutDisplay(1);
        f.ApplyDisplaySettings();
        f.ShowChartSettings();
        if (ViewGroupsDlg && ViewGroupsDlg->isVisible())
            ViewGroupsDlg->RefreshTreeStates(true);
    } catch (...) {
        // The bracket below closes whatever failed inside.
    }
    // Reached after an exception too, so neither the hold nor the busy flag outlasts the call. A
    // flag left up would keep StandardPresetClick from ever choosing the preset.
    g_map->EndUpdate(false);
    PresetChangeBusy = false;
}

void DisplayController::SelectUserDisplay(QObject* sender)
{
    TForm1& f = form_;
    // Done before the test for the views, so the two User buttons are dealt with even when there
    // is no chart to change.
    MirrorTwin(sender, f.UserBtn, f.UserBtn2);
    if (!ChartViewsReady())
        return;
    {
        // Setting the value must not count as a press of the size arrows, which would write
        // user_res and start the refresh countdown. With signals blocked the text has to be set by
        // hand.
        const QSignalBlocker quiet(f.udXfact);
        const int factor = StartFactor(SetupParameters.user_res);
        f.udXfact->setValue(factor);
        f.edXfact->setText(FactorText(factor));
    }
    // Used as an index into the five buttons below, so it must lie in 0..4.
    const int preset = PresetOfUserChart(SetupParameters.user_chart);
    QAbstractButton* const radios[5] = {f.rbBase, f.rbStd, f.rbFull1, f.rbFull2, f.rbFull3};
    // setChecked does not emit clicked, so the handlers are called directly. The button must be
    // down first, because UserPresetClick reads which one is: preset 3 checks rbFull2, which leads
    // to ChoosePreset(3).
    radios[preset]->setChecked(true);
    if (preset == 0)
        f.rbBaseClick(f.rbBase);
    else if (preset == 1)
        f.rbStdClick(f.rbStd);
    else
        f.rbFull1Click(radios[preset]);
    // Outside the Standard preset the information overlay takes the operator's stored choice again.
    if (preset != 1 && g_MapManager) {
        // The names are gathered before any setting is fetched, so the database list is not being
        // walked while the overlays are worked on.
        std::vector<std::string> overlays;
        for (int i = 0; i < g_MapManager->GetInstalledDatabaseCount(); ++i) {
            std::string name;
            g_MapManager->GetInstalledDatabaseName(i, name, nullptr);
            if (IsAioDatabase(name))
                overlays.push_back(name);
        }
        for (const std::string& name : overlays)
            g_MapManager->GetSupplementarySetting(name, kLayerInformationOverlay);
    }
    // The open layers window closes; its next opening shows the lines as they now are.
    if (ToolWindowVisible("SupplementaryDlg"))
        f.btnSupDataClick(&f);
    if (ViewGroupsDlg && ViewGroupsDlg->isVisible())
        ViewGroupsDlg->RefreshTreeStates(true);
}

// What every preset button does: the User buttons down, the chart-set panel laid out again, the preset in
// use on the main view, the choice kept for the next start.
void DisplayController::ChoosePreset(int preset)
{
    TForm1& f = form_;
    SetPair(f.UserBtn, f.UserBtn2, true);
    // Seismic streamers are not drawn in the Standard preset.
    TargetTable.TargetSettings.StandardPreset = preset == 1;
    f.UpdateChartSetPanel();
    // Without a main view only the buttons, the target setting and the panel have changed;
    // CurrentPreset, the stored choice and the save countdown stay as they were.
    if (!g_map)
        return;
    g_map->BeginUpdate();
    // The three user presets share the value 2 here, while SelectDisplayPreset gets the full
    // number: preset 4 gives CurrentPreset 2 and selects preset 4.
    CurrentPreset = preset < 2 ? preset : 2;
    SelectDisplayPreset(preset);
    f.ShowChartSettings();
    g_map->PutDisplay(PresetDisplayCategory(preset));
    f.ApplyDisplaySettings();
    g_map->EndUpdate(false);
    // The new stored choice is worked out from the old one and the button, so the old value must
    // still be in place when this runs.
    SetupParameters.user_chart =
        static_cast<std::uint8_t>(UserChartAfterPresetClick(SetupParameters.user_chart, preset));
    SettingsSaveCountdown = 2;
    if (ViewGroupsDlg && ViewGroupsDlg->isVisible())
        ViewGroupsDlg->RefreshTreeStates(false);
}

void DisplayController::StandardPresetClick()
{
    // The click comes from SelectStandardPreset, which applies the preset itself.
    if (PresetChangeBusy) {
        form_.UpdateChartSetPanel();
        return;
    }
    ChoosePreset(1);
}

void DisplayController::UserPresetClick()
{
    TForm1& f = form_;
    int user = 1;
    if (f.rbFull3->isChecked())
        user = 3;
    else if (f.rbFull2->isChecked())
        user = 2;
    else if (!f.rbFull1->isChecked())
        f.rbFull1->setChecked(true);
    // Presets 0 and 1 are Base and Standard, so the user buttons 1..3 become presets 2..4.
    ChoosePreset(user + 1);
}

void DisplayController::ChoosePresentation(QObject* sender, bool int1)
{
    TForm1& f = form_;
    TSetupParameters& s = SetupParameters;
    {
        const QSignalBlocker quiet(f.udXfact);
        f.udXfact->setValue(SymbolFactorOf(int1 ? 1 : 0));
        // Read back from the up-down, so the text shows the value it accepted after limiting it to
        // its range.
        f.edXfact->setText(FactorText(f.udXfact->value()));
    }
    if (int1)
        SetPair(f.UserBtn, f.UserBtn2, true);
    // Must change together with the up-down above. SecondTick files the up-down's factor under
    // pres_mode, so changing one alone would store one presentation's size for the other.
    s.pres_mode = int1 ? 1 : 0;
    // The bars' glyphs take the presentation's colours with the next palette step.
    for (int group = 1; group <= 3; ++group)
        f.colourSchemes.UiPaletteScheme[group] = -1;
    // The choice kept for the operator's own display changes only on the operator's click; a null
    // sender, as from the factory defaults, leaves it alone.
    if (sender)
        s.user_chart = static_cast<std::uint8_t>(UserChartAfterPresentationClick(s.user_chart, int1));
    f.btnS52->setChecked(!int1);
    f.btnInt1->setChecked(int1);
    f.SupplementaryPresentationChanged(int1);
    if (g_mini)
        g_mini->SelectPresentation(!int1);
    if (QWidget* targets = FindToolWindow("ArpaDlg"); targets && targets->isVisible())
        targets->update();
    if (g_map) {
        g_map->BeginUpdate();
        g_map->SelectPresentation(!int1);
        f.ApplyDisplaySettings();
        g_map->EndUpdate(false);
    }
    ChartRedraw.PaletteChangePending = true;
    // The radar echoes take the presentation's colours.
    if (g_radar && f.RadarBtn && f.RadarBtn->isChecked()) {
        // S-52 switches this off; going back to INT 1 does not switch it on again here.
        if (!int1)
            s.radar_multicol = false;
        f.MarkRadarColours(int1);
        f.slRadarHiLiPositionChangeUser(nullptr);
    }
    SettingsSaveCountdown = 3;
}

void DisplayController::SymbolFactorChanging(int position)
{
    form_.edXfact->setText(FactorText(position));
    // The size belongs to the operator's own display only while User is down, so a change made
    // under Std does not overwrite it.
    if (form_.UserBtn->isChecked())
        SetupParameters.user_res = static_cast<std::uint8_t>(position);
    // Each step of the arrows starts the countdown again, so a quick run of presses gives one
    // refresh after the last of them.
    ChartRefreshCountdown = 2;
}
