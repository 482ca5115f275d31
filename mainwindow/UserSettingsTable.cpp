// The keys of a user settings file, each with the setting behind it and how a loaded value reaches the main
// window: one table serves saving and loading, so both keep the same keys in the same order.
#include "windows/settings/UserSettingsTable.h"

#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/IniDocument.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "sensors/OutputSettings.h"
#include "mainwindow/ControlSetters.h"
#include "windows/settings/DangerHighlightRule.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "state/TrackDialogOptions.h"
#include "targets/TargetPage.h"

#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// What the set and apply steps of one load share: the main window and the presentation to end up
// with. It lives only as long as ApplyUserSettings runs.
struct Load {
    TForm1& f;
    // Held here and not written to SetupParameters, so that the switch at the end can still
    // compare the wanted mode with the present one.
    int presMode; // the presentation the file names, switched to after the last key
};

// Decides the text form in the file and which IniFile reader is used. Values travel between file
// and setting as double whatever the kind, which holds each 32-bit integer exactly.
enum class Kind { Bool, Int, Float };

// One line of the settings file. Saving uses only get; loading calls get for the fallback, then
// set, then apply. The three are plain function pointers, so the lambdas in the table must not
// capture anything and reach their data through the arguments or global state.
struct Key {
    const char* section;
    const char* name;
    Kind kind;
    // Returns the present value. Some rows ask a control of the main window and not the stored
    // setting, as the "_btn_down" keys do with the button itself.
    double (*get)(const TForm1&);
    // Stores a value read from the file; a value the setting cannot take is left out.
    void (*set)(Load&, double);
    // Brings the control up to the setting; may be null.
    void (*apply)(Load&);
};

TSetupParameters& S()
{
    return SetupParameters;
}

// Tells whether v is a whole number within T, and has to hold before the cast to T, since
// converting an out-of-range double to an integer is undefined. For int8_t, 127 passes, while 128
// and 3.5 are refused. NaN fails the first comparison because it never equals itself, and infinity
// fails a limit. The limits of the 8, 16 and 32-bit types used here are exact as double.
template <class T> bool Fits(double v)
{
    return v == std::floor(v) && v >= static_cast<double>(std::numeric_limits<T>::min()) &&
           v <= static_cast<double>(std::numeric_limits<T>::max());
}

// Accepts only an index that the list has at this moment: with 4 entries 0 to 3 pass, and -1 or 4
// do not. An empty list refuses every value, so the boxes must be filled before the settings are
// loaded.
bool InList(const QComboBox* box, double v)
{
    return v == std::floor(v) && v >= 0 && v < box->count();
}

// The slider's own limits are the permitted range, both ends included. They are read at load time,
// so a changed limit of the control changes what a file may set.
bool InRange(const QSlider* bar, double v)
{
    return v == std::floor(v) && v >= bar->minimum() && v <= bar->maximum();
}

// The same test against the limits of a spin box, which has no base class with the slider that
// declares minimum and maximum.
bool InRange(const QSpinBox* upDown, double v)
{
    return v == std::floor(v) && v >= upDown->minimum() && v <= upDown->maximum();
}

// Shortens the apply step of rows whose setting belongs to a tool window; closing the window means
// it has to be opened again after the load.
void Hide(const char* window)
{
    SetToolWindowVisible(window, false);
}

// Both function key rows use this, because one list shows the choice for whichever key is selected
// by the radio button. Suppose F2 is selected with choice 2 and the file holds 3 for F1 and 5 for
// F2: after the F1 row the list still shows 2, and after the F2 row it shows 5. With F1 selected
// the first call already shows 3 and the second repeats it.
void ApplyFunctionKey(Load& l)
{
    TForm1& f = l.f;
    const int choice = f.rbF1->isChecked() ? S().f1_function : S().f2_function;
    // A stored choice may lie beyond the list, as set leaves the old value alone when it refuses
    // one from the file; the list then stays as it is.
    if (choice < f.cbF1F2->count())
        Choose(f.cbF1F2, choice);
}

// Wraps an expression as a getter. The cast brings bool, integer and floating settings to the one
// return type, and the void cast covers the rows that read global state and do not touch f.
#define GET(expr)                                                                                            \
    [](const TForm1& f) -> double {                                                                          \
        (void)f;                                                                                             \
        return static_cast<double>(expr);                                                                    \
    }
// Wraps a statement that sees the load as l and the file's value as v. A comma outside parentheses
// would split the macro argument, and braces do not protect it, so declarations such as "int a, b"
// cannot be used in a row.
#define SET(stmt)                                                                                            \
    [](Load& l, double v) {                                                                                  \
        (void)l;                                                                                             \
        stmt;                                                                                                \
    }
// Gives the statement the main window under the name f, as in GET, while l stays at hand for the
// row that needs the wanted presentation.
#define APPLY(stmt)                                                                                          \
    [](Load& l) {                                                                                            \
        TForm1& f = l.f;                                                                                     \
        (void)f;                                                                                             \
        stmt;                                                                                                \
    }

// On loading, each row is stored and applied before the next is read, so a row may rely only on
// those above it. "ais_show_cpa" combines its value with "targets_cpa_pos_all" and must follow it.
// "route_highlight_always" refreshes the highlight once for itself and the two flag rows before
// it. "pres_mode" copies user_res, which an earlier row has loaded. A null apply means that the
// stored value is enough. When adding a row, test the value in set before narrowing it, and leave
// the setting alone if the test fails.
const Key kKeys[] = {
    {"ShipData", "ais_active", Kind::Int, GET(S().ais_active),
     SET(if (InList(l.f.cmbAisActive, v)) S().ais_active = static_cast<std::int16_t>(v)),
     APPLY(Choose(f.cmbAisActive, S().ais_active))},
    {"ShipData", "language", Kind::Int,
     GET(f.cmbLanguage->currentIndex() >= 0 ? f.cmbLanguage->currentIndex() : S().language),
     SET(if (InList(l.f.cmbLanguage, v)) S().language = static_cast<std::int32_t>(v)),
     APPLY(if (S().language < f.cmbLanguage->count()) Choose(f.cmbLanguage, S().language);
           f.cmbLanguageChange(nullptr))},

    {"MenuSetup", "hints", Kind::Bool, GET(S().hints), SET(S().hints = v != 0),
     APPLY(Mark(f.ckHints, S().hints); f.ckHintsClick(f.ckHints))},
    {"MenuSetup", "user_res", Kind::Int, GET(S().user_res),
     SET(if (InRange(l.f.udXfact, v)) S().user_res = static_cast<std::uint8_t>(v)), APPLY({
         const QSignalBlocker quiet(f.udXfact);
         f.udXfact->setValue(S().user_res);
         f.edXfact->setText(QString::asprintf("x%.1f", S().user_res / 10.0));
     })},
    {"MenuSetup", "boat_off", Kind::Int, GET(S().boat_off),
     SET(if (InRange(l.f.tbBoatOff, v)) S().boat_off = static_cast<std::int32_t>(v)),
     APPLY(f.tbBoatOff->setValue(S().boat_off))},
    {"MenuSetup", "boat_sens", Kind::Int, GET(S().boat_sens),
     SET(if (InRange(l.f.tbBoatSens, v)) S().boat_sens = static_cast<std::int32_t>(v)),
     APPLY(f.tbBoatSens->setValue(S().boat_sens))},
    {"MenuSetup", "boat_vector", Kind::Int, GET(S().boat_vector),
     SET(if (InList(l.f.cbBoatVector, v)) S().boat_vector = static_cast<std::int16_t>(v)),
     APPLY(Choose(f.cbBoatVector, S().boat_vector); f.cbBoatVectorChange(f.cbBoatVector))},
    {"MenuSetup", "shipsign", Kind::Bool, GET(S().shipsign), SET(S().shipsign = v != 0),
     APPLY(Tick(f, f.ckShipsign, S().shipsign, &TForm1::ckShipsignClick))},
    {"MenuSetup", "shipoutline", Kind::Bool, GET(S().shipoutline), SET(S().shipoutline = v != 0),
     APPLY(Tick(f, f.ckShipoutline, S().shipoutline, &TForm1::ckShipoutlineClick))},
    {"MenuSetup", "curved_vector", Kind::Bool, GET(S().curved_vector), SET(S().curved_vector = v != 0),
     APPLY(Tick(f, f.ckCurvedVector, S().curved_vector, &TForm1::ckCurvedVectorClick))},
    {"MenuSetup", "ais_range", Kind::Int, GET(S().ais_range),
     SET(if (InList(l.f.cmbAisRange, v)) S().ais_range = static_cast<std::int16_t>(v)),
     APPLY(Choose(f.cmbAisRange, S().ais_range); f.cmbAisRangeChange(f.cmbAisRange);
           f.cmbAisActiveChange(f.cmbAisActive))},
    {"MenuSetup", "ais_track", Kind::Int, GET(S().ais_track),
     SET(if (InList(l.f.cmbAisTrack, v)) S().ais_track = static_cast<std::int16_t>(v)),
     APPLY(Choose(f.cmbAisTrack, S().ais_track); f.cmbAisTrackChange(f.cmbAisTrack))},
    {"MenuSetup", "ais_lost", Kind::Int, GET(S().ais_lost),
     SET(if (InList(l.f.cmbAisLost, v)) S().ais_lost = static_cast<std::int16_t>(v)),
     APPLY(Choose(f.cmbAisLost, S().ais_lost); f.cmbAisLostChange(f.cmbAisLost))},
    {"MenuSetup", "ais_hideB", Kind::Bool, GET(S().ais_hideB), SET(S().ais_hideB = v != 0),
     APPLY(Mark(f.ckAisClassB, S().ais_hideB); f.ckAisClassBClick(f.ckAisClassB))},
    {"MenuSetup", "targets_show_aton", Kind::Bool, GET(MainIniValues.TargetsShowAton),
     SET(MainIniValues.TargetsShowAton = v != 0),
     APPLY(Tick(f, f.ckShowAtoN, MainIniValues.TargetsShowAton, &TForm1::ckShowAtoNClick))},
    {"MenuSetup", "targets_show_sart", Kind::Bool, GET(MainIniValues.TargetsShowSart),
     SET(MainIniValues.TargetsShowSart = v != 0),
     APPLY(Tick(f, f.ckShowSART, MainIniValues.TargetsShowSart, &TForm1::ckShowSARTClick))},
    {"MenuSetup", "targets_show_sarair", Kind::Bool, GET(MainIniValues.TargetsShowSarAir),
     SET(MainIniValues.TargetsShowSarAir = v != 0),
     APPLY(Tick(f, f.ckShowAisSarAir, MainIniValues.TargetsShowSarAir, &TForm1::ckShowAisSarAirClick))},
    {"MenuSetup", "targets_show_name", Kind::Bool, GET(MainIniValues.TargetsShowName),
     SET(MainIniValues.TargetsShowName = v != 0),
     APPLY(Tick(f, f.ckTargetNames, MainIniValues.TargetsShowName, &TForm1::ckTargetNamesClick))},
    {"MenuSetup", "targets_show_relcrs", Kind::Bool, GET(MainIniValues.TargetsShowRelCourse),
     SET(MainIniValues.TargetsShowRelCourse = v != 0),
     APPLY(Mark(f.ckAisRelCrs, MainIniValues.TargetsShowRelCourse); f.ckAisRelCrsClick(f.ckAisRelCrs))},
    {"MenuSetup", "targets_cpa_pos_all", Kind::Bool, GET(MainIniValues.TargetsCpaPosAll),
     SET(MainIniValues.TargetsCpaPosAll = v != 0), nullptr},
    {"MenuSetup", "ais_show_cpa", Kind::Bool, GET(S().ais_show_cpa), SET(S().ais_show_cpa = v != 0),
     APPLY(Choose(f.cmbCpaPos, CpaMarksChoice(S().ais_show_cpa, MainIniValues.TargetsCpaPosAll)))},
    {"MenuSetup", "rt_activate", Kind::Bool, GET(S().rt_activate), SET(S().rt_activate = v != 0),
     APPLY(Tick(f, f.ckRouteActivate, S().rt_activate, &TForm1::ckRouteActivateClick))},
    {"MenuSetup", "safe_fwd", Kind::Int, GET(S().safe_fwd),
     SET(if (InList(l.f.cbFwd, v)) S().safe_fwd = static_cast<std::int16_t>(v)),
     APPLY(Choose(f.cbFwd, S().safe_fwd); f.cbFwdChange(f.cbFwd))},
    {"MenuSetup", "safe_sector", Kind::Int, GET(S().safe_sector),
     SET(if (InList(l.f.cbSector, v)) S().safe_sector = static_cast<std::int16_t>(v)),
     APPLY(Choose(f.cbSector, S().safe_sector); f.cbSectorChange(f.cbSector))},
    {"MenuSetup", "auto_safe_haz", Kind::Int, GET(S().auto_safe_haz),
     SET(if (Fits<std::int8_t>(v)) S().auto_safe_haz =
             static_cast<std::uint8_t>(static_cast<std::int8_t>(v))),
     APPLY(Tick(f, f.ckSafeHazards, S().auto_safe_haz != 0, &TForm1::ckSafeHazardsClick))},
    {"MenuSetup", "agnd_highlight", Kind::Int, GET(MainIniValues.AgndHighlightFlags),
     SET(if (Fits<std::int32_t>(v)) MainIniValues.AgndHighlightFlags = static_cast<int>(v)), nullptr},
    {"MenuSetup", "route_highlight", Kind::Int, GET(MainIniValues.RouteHighlightFlags),
     SET(if (Fits<std::int32_t>(v)) MainIniValues.RouteHighlightFlags = static_cast<int>(v)), nullptr},
    // The danger highlight window and the anti-grounding alerts window, once built, refresh here too.
    {"MenuSetup", "route_highlight_always", Kind::Bool, GET(MainIniValues.RouteHighlightAlways),
     SET(MainIniValues.RouteHighlightAlways = v != 0), APPLY(ApplyDangerHighlight())},
    {"MenuSetup", "alarm_wp", Kind::Bool, GET(S().alarm_wp), SET(S().alarm_wp = v != 0),
     APPLY(Tick(f, f.ckAlarmWp, S().alarm_wp, &TForm1::ckAlarmWpClick))},
    {"MenuSetup", "ag_world", Kind::Bool, GET(S().ag_world), SET(S().ag_world = v != 0),
     APPLY(Tick(f, f.ckWorldCheck, S().ag_world, &TForm1::ckWorldCheckClick))},
    {"MenuSetup", "wheel_zoom", Kind::Bool, GET(S().wheel_zoom), SET(S().wheel_zoom = v != 0),
     APPLY(Tick(f, f.ckScrollWheel, S().wheel_zoom, &TForm1::ckScrollWheelClick))},
    {"MenuSetup", "warning_special", Kind::Bool, GET(MainIniValues.WarningSpecialAreas),
     SET(MainIniValues.WarningSpecialAreas = v != 0),
     APPLY(Mark(f.ckSpesAreWarn, MainIniValues.WarningSpecialAreas); f.ckSpesAreWarnClick(f.ckSpesAreWarn))},
    {"MenuSetup", "warning_navhazards", Kind::Bool, GET(MainIniValues.WarningNavHazards),
     SET(MainIniValues.WarningNavHazards = v != 0),
     APPLY(Mark(f.ckNavHazWarn, MainIniValues.WarningNavHazards); f.ckNavHazWarnClick(f.ckNavHazWarn))},
    // The user-object symbol window shows the new values when it is opened again.
    {"MenuSetup", "warning_repeat_60s", Kind::Bool, GET(OutputSettings.WarningRepeat60s),
     SET(OutputSettings.WarningRepeat60s = v != 0),
     APPLY(Tick(f, f.ckShortWarnInterval, OutputSettings.WarningRepeat60s, &TForm1::ckShortWarnIntervalClick);
           Hide("SymbDlg"))},

    {"Dialogs", "obj_sel_fixed", Kind::Bool, GET(S().obj_sel_fixed), SET(S().obj_sel_fixed = v != 0),
     nullptr},
    {"Dialogs", "obj_show_date", Kind::Bool, GET(S().obj_show_date), SET(S().obj_show_date = v != 0),
     nullptr},
    {"Dialogs", "symb_show", Kind::Bool, GET(S().symb_show), SET(S().symb_show = v != 0), nullptr},
    {"Dialogs", "line_show", Kind::Bool, GET(S().line_show), SET(S().line_show = v != 0), nullptr},
    {"Dialogs", "obj_sel_color", Kind::Int, GET(S().obj_sel_color),
     SET(if (Fits<std::int32_t>(v)) S().obj_sel_color = static_cast<std::int32_t>(v)), nullptr},
    {"Dialogs", "ship_pos2_show", Kind::Bool, GET(S().ship_pos2_show), SET(S().ship_pos2_show = v != 0),
     APPLY(Hide("SetupPort"))},
    // The waypoint window's speed button takes it up once that window is built.
    {"Dialogs", "wp_eta_curr", Kind::Bool, GET(S().wp_eta_curr), SET(S().wp_eta_curr = v != 0), nullptr},
    {"Dialogs", "pres_mode", Kind::Int, GET(S().pres_mode),
     SET(if (Fits<std::int8_t>(v)) l.presMode = static_cast<int>(v)),
     APPLY(if (l.presMode == 1) f.displayController.SymbolFactorInt1 = S().user_res)},

    {"Setup", "info_lane", Kind::Bool, GET(S().info_lane), SET(S().info_lane = v != 0),
     APPLY(Hide("WpDlg"); Hide("TrackDlg"))},
    {"Setup", "track_select_last_num_days", Kind::Float, GET(MainIniValues.TrackSelectDays),
     SET(if (std::isfinite(v)) MainIniValues.TrackSelectDays = v), nullptr},
    {"Setup", "show_ass_tgt_as_ais", Kind::Bool, GET(MainIniValues.ShowAssociatedTargetAsAis),
     SET(MainIniValues.ShowAssociatedTargetAsAis = v != 0),
     APPLY(Tick(f, f.ckAssRadarShow, MainIniValues.ShowAssociatedTargetAsAis, &TForm1::ckAssRadarShowClick))},

    {"Options", "show_all_routes_edit", Kind::Bool, GET(MainIniValues.MainWindowIni.showAllRoutesEdit),
     SET(MainIniValues.MainWindowIni.showAllRoutesEdit = v != 0), nullptr},
    {"Options", "show_all_routes_select", Kind::Bool, GET(MainIniValues.MainWindowIni.showAllRoutesSelect),
     SET(MainIniValues.MainWindowIni.showAllRoutesSelect = v != 0), nullptr},

    {"DtaExtras", "trk_sel_fixed", Kind::Bool, GET(TrackDialogOption(0)), SET(TrackDialogOption(0) = v != 0),
     nullptr},
    {"DtaExtras", "trk_show_namedate", Kind::Bool, GET(TrackDialogOption(1)),
     SET(TrackDialogOption(1) = v != 0), nullptr},
    {"DtaExtras", "trk_show_mark", Kind::Bool, GET(TrackDialogOption(2)), SET(TrackDialogOption(2) = v != 0),
     nullptr},
    {"DtaExtras", "trk_show_visible2", Kind::Bool, GET(TrackDialogOption(6)),
     SET(TrackDialogOption(6) = v != 0), nullptr},
    {"DtaExtras", "trk_show_long2", Kind::Bool, GET(TrackDialogOption(7)), SET(TrackDialogOption(7) = v != 0),
     nullptr},
    {"DtaExtras", "trk_show_mark2", Kind::Bool, GET(TrackDialogOption(8)), SET(TrackDialogOption(8) = v != 0),
     nullptr},
    {"DtaExtras", "track2route", Kind::Bool, GET(S().track_to_route), SET(S().track_to_route = v != 0),
     nullptr},
    {"DtaExtras", "trk_show_timestep", Kind::Int, GET(TrackDialogStep(4)),
     SET(if (Fits<std::int16_t>(v)) SetTrackDialogStep(4, static_cast<std::int16_t>(v))), nullptr},
    {"DtaExtras", "trk_show_timestep2", Kind::Int, GET(TrackDialogStep(10)),
     SET(if (Fits<std::int16_t>(v)) SetTrackDialogStep(10, static_cast<std::int16_t>(v))), nullptr},
    {"DtaExtras", "t2r_ud", Kind::Int, GET(S().track_conv_value),
     SET(if (Fits<std::int16_t>(v)) S().track_conv_value = static_cast<std::int16_t>(v)),
     APPLY(Hide("NavtexDlg"))},
    {"DtaExtras", "nt_all", Kind::Bool, GET(S().navtex_all), SET(S().navtex_all = v != 0), nullptr},
    {"DtaExtras", "nt_66", Kind::Bool, GET(S().navtex_66), SET(S().navtex_66 = v != 0), nullptr},
    {"DtaExtras", "nt_sel_type", Kind::Int, GET(S().navtex_option2),
     SET(if (Fits<std::int32_t>(v)) S().navtex_option2 = static_cast<std::int32_t>(v)), nullptr},
    {"DtaExtras", "track_btn_down", Kind::Bool, GET(f.TrackBtn->isChecked()),
     SET(S().track_btn_down = v != 0), APPLY(SetPair(f.TrackBtn, f.TrackBtn2, S().track_btn_down))},
    {"DtaExtras", "symb_btn_down", Kind::Bool, GET(f.SymbolBtn->isChecked()),
     SET(S().symbol_btn_down = v != 0), APPLY(SetPair(f.SymbolBtn, f.SymbolBtn2, S().symbol_btn_down))},
    {"DtaExtras", "ais_btn_down", Kind::Bool, GET(f.AisBtn->isChecked()), SET(S().ais_btn_down = v != 0),
     APPLY(SetPair(f.AisBtn, f.AisBtn2, S().ais_btn_down))},
    {"DtaExtras", "arpa1_btn_down", Kind::Bool, GET(f.Arpa1Btn->isChecked()),
     SET(S().arpa1_btn_down = v != 0), APPLY(SetPair(f.Arpa1Btn, f.Arpa1Btn2, S().arpa1_btn_down))},
    {"DtaExtras", "arpa2_btn_down", Kind::Bool, GET(f.Arpa2Btn->isChecked()),
     SET(S().arpa2_btn_down = v != 0), APPLY(SetPair(f.Arpa2Btn, f.Arpa2Btn2, S().arpa2_btn_down))},
    {"DtaExtras", "F1_sel", Kind::Int, GET(S().f1_function),
     SET(if (InList(l.f.cbF1F2, v)) S().f1_function = static_cast<std::uint8_t>(v)), ApplyFunctionKey},
    {"DtaExtras", "F2_sel", Kind::Int, GET(S().f2_function),
     SET(if (InList(l.f.cbF1F2, v)) S().f2_function = static_cast<std::uint8_t>(v)), ApplyFunctionKey},
    {"DtaExtras", "dispmode", Kind::Int, GET(S().disp_mode),
     SET(if (InList(l.f.DispMode, v)) S().disp_mode = static_cast<std::uint8_t>(v)),
     APPLY(Choose(f.DispMode, S().disp_mode); Choose(f.DispMode2, S().disp_mode); f.DispModeChange(nullptr))},
};

#undef GET
#undef SET
#undef APPLY

// Turns a value into the text written to the file; ReadValue is its counterpart and must treat
// each kind alike.
std::string ValueText(Kind kind, double v)
{
    switch (kind) {
    case Kind::Bool:
        return v != 0 ? "1" : "0";
    case Kind::Int:
        // Going through an integer keeps the decimals out: 12 is written as "12", where to_string
        // of the double would give "12.000000".
        return std::to_string(static_cast<long long>(v));
    case Kind::Float:
        // The number format is left to IniFile, the class whose ReadFloat reads the key again.
        return IniFile::FloatToText(v);
    }
    // Reached only if Kind held a value without a case above; the key would then be written with
    // empty text.
    return {};
}

// Reads one key by its kind, with the present value as the default, so a file that lacks the key
// changes nothing. A file from a setup with fewer keys can therefore be loaded as it is.
double ReadValue(const IniFile& ini, const Key& key, double present)
{
    switch (key.kind) {
    case Kind::Bool:
        // Gives exactly 1 or 0, which the rows turn back into a bool by testing for non-zero.
        return ini.ReadBool(key.section, key.name, present != 0) ? 1.0 : 0.0;
    case Kind::Int:
        // The default passes through int; this fits because the integer settings in the table are
        // at most 32 bits wide.
        return ini.ReadInteger(key.section, key.name, static_cast<int>(present));
    case Kind::Float:
        return ini.ReadFloat(key.section, key.name, present);
    }
    return present;
}

} // namespace

// Puts the map configuration, the current viewing groups and then the table's keys into ini. It
// stops at the first part that fails and returns false; sections added before that stay in the
// document, so the caller should not take it for a complete set.
bool WriteUserSettings(const TForm1& form, const QString& path, IniDocument& ini)
{
    // Without a current map configuration nothing is saved at all. Loading is more lenient and
    // just skips this part. The null test has to come first, as the second half uses the pointer.
    if (!MapConfigs.CurrentMapConfig || !MapConfigs.CurrentMapConfig->SaveToIni(ini, "MapConfig"))
        return false;
    // Only the preset in use is saved; the groups of the other presets do not go into the file.
    const TMapViewingGroup& tree = DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset];
    if (!tree.SaveToIni(path, "ViewGroups", &ini))
        return false;
    // Values come from the live settings and controls at this moment, and the table's order is the
    // order in which the keys are set.
    for (const Key& key : kKeys)
        ini.SetValue(key.section, key.name, ValueText(key.kind, key.get(form)));
    return true;
}

// Loads viewing groups and map configuration, then runs through the table, and switches the
// presentation last. There is no return value: a key that is absent or out of range leaves its
// setting as it was, and the rest of the file still takes effect.
void ApplyUserSettings(TForm1& form, const QString& path)
{
    // Serves the table's keys only; the viewing groups and the map configuration are given the
    // path and do their own reading.
    const IniFile ini(path);
    // The groups go into the preset that is current now, even if another one was current when the
    // file was saved.
    DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset].LoadFromIni(path, "ViewGroups");
    if (MapConfigs.CurrentMapConfig)
        MapConfigs.CurrentMapConfig->LoadFromIni(path, "MapConfig");

    // Starts from the present mode, so a file without a usable "pres_mode" leads to no switch at
    // the end.
    Load load{form, SetupParameters.pres_mode};
    for (const Key& key : kKeys) {
        // The arguments are worked out first: get supplies the present value, ReadValue replaces
        // it if the file has the key, and set checks and stores the result. If "wheel_zoom" is on
        // and missing from the file, 1 comes back and is stored again. For "track_btn_down" the
        // fallback is the button's state, so the stored setting is then brought into line with the
        // button.
        key.set(load, ReadValue(ini, key, key.get(form)));
        // This runs even if the key was missing or its value refused; the control is then set from
        // the setting as it stands, which also corrects one that had drifted from it.
        if (key.apply)
            key.apply(load);
    }

    // The switch waits until the loop is over so that the click handler runs once, with the keys
    // of the whole table already stored. If the mode is the same, neither button nor handler is
    // touched.
    if (load.presMode != SetupParameters.pres_mode) {
        // Mode 1 selects btnInt1 and every other number btnS52. The row accepts the full int8_t
        // range, so a file with 5 also ends at btnS52.
        QAbstractButton* chosen = load.presMode == 1 ? form.btnInt1 : form.btnS52;
        // setChecked moves the button but emits no clicked signal, hence the direct call of the
        // matching handler below.
        chosen->setChecked(true);
        if (load.presMode == 1)
            form.btnInt1Click(nullptr);
        else
            form.btnS52Click(nullptr);
    }
    // Set last and without a condition, so each load ends with this countdown at 1, whether or not
    // a value or the presentation has changed.
    form.displayController.DisplayApplyCountdown = 1;
}
