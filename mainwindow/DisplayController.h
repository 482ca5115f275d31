// The display controller: the preset in use and its change in progress, the countdowns that bring setting
// changes, the symbol size and a save to the chart views a second or two later, the symbol size remembered
// for each presentation and the hold the views' creation leaves. The main window owns one; its preset and
// presentation handlers and its one-second steps of the display forward here.
#pragma once

#include "overlays/DisplayPresetApply.h"

#include <QString>

class QObject;
class TForm1;

class DisplayController {
public:
    explicit DisplayController(TForm1& form) : form_(form) {}

    // The symbol size factor in tenths that the views start with: the stored one when it is 5..15, else 10.
    static int StartFactor(int stored);
    // A size factor in tenths as the chart page shows it ("x1.0").
    static QString FactorText(int tenths);

    // The one-second step of the chart settings: the views take the current preset when the apply
    // countdown runs out; "today" of the date periods.
    void SettingsTick();
    // The one-second step of the display modes: brilliance panel, chart timer, delayed symbol size with
    // its refresh, delayed save.
    void SecondTick();
    // The one-second step that releases the hold of the main and the mini view when its countdown runs out.
    void ReleaseViewsWhenDue();

    // Std: the Standard preset in one update of the main view; the screen is cleared when no button sent it.
    void SelectStandard(QObject* sender);
    // The Standard preset on both views with its viewing groups.
    void SelectStandardPreset();
    // User: the operator's own display, the preset and symbol size the chart page keeps for it.
    void SelectUserDisplay(QObject* sender);
    // A preset button of the chart page (0 Base, 1 Standard, 2..4 the user presets): the operator's display.
    void ChoosePreset(int preset);
    // The Standard preset button; while Std applies the preset it only lays the chart-set panel out again.
    void StandardPresetClick();
    // The user preset buttons: the one down (the first when none is) becomes the preset in use.
    void UserPresetClick();
    // S 52 or INT 1 on both views, each with the symbol size it had; sender null when not the operator's.
    void ChoosePresentation(QObject* sender, bool int1);
    // The symbol size arrows: the size goes to the views with the next refresh countdown.
    void SymbolFactorChanging(int position);
    // The remembered size factor of a presentation (0 S-52, 1 INT 1).
    int& SymbolFactorOf(int presMode) { return presMode == 1 ? SymbolFactorInt1 : SymbolFactorS52; }

    // Seconds until the chart views take the current preset (0 idle).
    int DisplayApplyCountdown = 0;
    int CurrentPreset = 2;         // 0 Base, 1 Standard, 2 a user preset
    bool PresetChangeBusy = false; // the Standard preset is being applied; the preset buttons wait
    int ChartRefreshCountdown = 0; // seconds until the symbol size is applied and the view refreshed
    int SettingsSaveCountdown = 0; // seconds until the settings are saved
    int SymbolFactorS52 = 10;      // remembered size factor of each presentation
    int SymbolFactorInt1 = 10;
    // Ticks of the one-second timer until the hold left on the main and the mini view is released (0 idle).
    int ViewReleaseCountdown = 0;
    // What the last preset application left.
    DisplayPresetApplyState presetApply;

private:
    TForm1& form_;
};
