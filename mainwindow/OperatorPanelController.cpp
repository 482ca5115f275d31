// The operator panel and the two operator keyboards: the 20 ms drain of their input, the panel's keys and
// knobs, the keyboards' keys and lamps. Keys run the same commands as the tool bars and the PC keyboard;
// typed characters are injected as keys, so they reach the focused control and the key handler.
#include "mainwindow/OperatorPanelController.h"

#include "alerts/AlarmManager.h"
#include "alerts/AlertRefresh.h"
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/KeyCodes.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/KeyCommands.h"
#include "mainwindow/KeyboardLeds.h"
#include "mainwindow/NamedWidgets.h"
#include "mainwindow/PanelEntry.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/NavigationTools.h"
#include "overlays/ScaleSteps.h"
#include "platform/vcl/Instruments.h"
#include "presentation/DisplayModes.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/StartupState.h"
#include "state/StartupSteps.h"
#include "state/ToolWindowLookup.h"
#include "state/UiColours.h"
#include "tools/APForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// The text fields the keyboard's entry lamp stands for, by window and field: the position dialog's
// latitude and longitude, the waypoint grid (and its cell editor), the file editor's memo, the AIS
// register's MMSI and IMO.
bool LampedEntryFieldFocused()
{
    static const std::pair<const char*, const char*> fields[] = {
        {"PositionDlg", "edLat"}, {"PositionDlg", "edLon"}, {"WpDlg", "Grid"},
        {"DlgFileEdit", "Memo"},  {"AisDbDlg", "edMmsi"},   {"AisDbDlg", "edImo"},
    };
    // The walk climbs from the focused widget to just below its window, so an editor nested inside
    // the grid counts through the grid's name. Both names have to match, since a field name alone
    // could occur in another window.
    for (const QWidget* w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
        for (const auto& [window, field] : fields)
            if (w->objectName() == QLatin1String(field) && w->window()->objectName() == QLatin1String(window))
                return true;
    return false;
}

// The chart cursors under which a panel key acts on the chart: the program's own cross cursors.
bool ChartCursorActive()
{
    return cursorModes.ChartCursorSlot == 9 || cursorModes.ChartCursorSlot == 11 ||
           cursorModes.ChartCursorSlot == 12 || cursorModes.ChartCursorSlot == 13;
}

// One step in lowers ScaleStepIndex by one and one step out raises it; at either end of the range,
// or without a map, nothing happens. That return comes before BeginUpdate, so the update bracket
// stays balanced.
void ZoomAtCentre(TForm1& f, bool in)
{
    if (!g_map || (in ? StartupSteps.ScaleStepIndex <= 0 : StartupSteps.ScaleStepIndex >= kLastScaleStep))
        return;
    // SetCentreAtPoint gets the address of this local copy, so ChartRedraw.ChartCentre is not
    // exposed to changes through the pointer. The copy also keeps the centre as it was before
    // ApplyScaleStep ran.
    TPoint centre = ChartRedraw.ChartCentre;
    g_map->BeginUpdate();
    // Zooming out recentres before the scale changes, zooming in after it; both happen inside the
    // one update bracket.
    if (!in)
        g_map->SetCentreAtPoint(&centre);
    StartupSteps.ScaleStepIndex += in ? -1 : 1;
    f.ApplyScaleStep(false);
    if (in)
        g_map->SetCentreAtPoint(&centre);
    g_map->EndUpdate(false);
    cursorModes.CentrePointerPending = true;
}

// Scroll buttons NW, N, NE, W, off, E, SW, S, SE of the scroll panel.
constexpr const char* kScrollButtons[9] = {"btnScrollNW", "btnScrollN",   "btnScrollNE",
                                           "btnScrollW",  "btnScrollOff", "btnScrollE",
                                           "btnScrollSW", "btnScrollS",   "btnScrollSE"};

// The direction indexes kScrollButtons directly and is not checked, so callers must pass 0..8. A
// missing button is skipped, and Qt's click() does nothing on a disabled one.
void Scroll(TForm1& f, int direction)
{
    if (auto* button = FindNamed<QAbstractButton>(&f, kScrollButtons[direction]))
        button->click();
}

// One key alternates between the two displays: with the standard button checked or held down it
// presses the user command, otherwise it runs the standard one.
void PressStdOrUser(TForm1& f)
{
    if (f.StdBtn->isChecked() || f.StdBtn->isDown())
        PressCommand(f.UserBtn, f.UserBtn2);
    else
        f.StdExecute(nullptr);
}

// If just one of the two target buttons is on, the other is toggled to join it. If both are on or
// both are off, both are toggled, so from a mixed state the first press gives both on and the next
// both off.
void ToggleTargets(TForm1& f)
{
    const bool arpa = f.Arpa1Btn->isChecked();
    const bool ais = f.AisBtn->isChecked();
    if (arpa && !ais) {
        ToggleCommand(f.AisBtn, f.AisBtn2);
    } else if (ais && !arpa) {
        ToggleCommand(f.Arpa1Btn, f.Arpa1Btn2);
    } else {
        ToggleCommand(f.Arpa1Btn, f.Arpa1Btn2);
        ToggleCommand(f.AisBtn, f.AisBtn2);
    }
}

// Key 21 on a selected line: it floats from the cursor's position, or, floating, returns to own ship.
void ToggleFloatingOrigin(NavigationToolState& tools, int selection)
{
    // Selections 1 and 2 map to EblOrigin[0] and [1], 3 and 4 to VrmOrigin[0] and [1]. There is no
    // range check here; the caller in ChartDigit admits 1..4 alone.
    FloatingOrigin& origin = selection <= 2 ? tools.EblOrigin[selection - 1] : tools.VrmOrigin[selection - 3];
    origin.on = !origin.on;
    if (!origin.on)
        return;
    origin.position = CursorGeo;
    // The geographic position is stored even without a map; the screen point then keeps its
    // previous value.
    if (g_map)
        g_map->GeoToPoint(&origin.position, &origin.point);
}

// A line's value the knob stepped, on its panel.
void ShowSteppedValue(QLabel* text, float value, int decimals)
{
    if (!text)
        return;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    text->setText(QString::fromLatin1(buffer));
}

} // namespace

// Selections 1 and 2 are the EBLs, 3 and 4 the VRMs. A hidden line is chosen first; with both
// shown, repeated presses alternate. For example, with vrm set and both shown, selection 3 gives 4
// and 4 gives 3, while an EBL selection gives 3.
int EblVrmSelectionAfterLineOn(int selection, bool vrm, bool firstHidden, bool secondHidden)
{
    const int base = vrm ? 3 : 1;
    if (firstHidden)
        return base;
    if (secondHidden)
        return base + 1;
    return selection == base ? base + 1 : base;
}

// The line's own kind is searched before the other one. Switching off an EBL with just the second
// VRM still shown tries 1, 2 and 3, then returns 4; with no line shown the result is 0, no
// selection.
int EblVrmSelectionAfterLineOff(bool vrm, const std::array<bool, 4>& shown)
{
    const int order[4] = {vrm ? 3 : 1, vrm ? 4 : 2, vrm ? 1 : 3, vrm ? 2 : 4};
    for (int selection : order)
        if (shown[selection - 1])
            return selection;
    return 0;
}

// The step grows with the square of the turn and keeps its sign, so slow turns are fine and fast
// ones coarse: knob 1 adds 0.1 degrees, knob 3 adds 0.9. From 359.5, knob 3 passes 360 and comes
// out at 0.4.
float SteppedEblBearing(float bearing, int knob)
{
    bearing += static_cast<float>(knob * std::abs(knob)) * 0.1f;
    if (bearing >= 360.0f)
        bearing -= 360.0f;
    if (bearing < 0.0f)
        bearing += 360.0f;
    return bearing;
}

float SteppedVrmRange(float range, int knob, float pixelsPerMile)
{
    return std::max(0.0f, range + static_cast<float>(knob * std::abs(knob)) / pixelsPerMile);
}

void TForm1::iThreadTimers1Timer1(QObject*)
{
    operatorPanels.DrainInput();
}

bool TForm1::PollOperatorPanel()
{
    return operatorPanels.PollOperatorPanel();
}

void TForm1::DispatchPanelKey(int code, int value)
{
    operatorPanels.DispatchPanelKey(code, value);
}

bool TForm1::ExecutePanelKey(int n)
{
    return operatorPanels.ExecutePanelKey(n);
}

// EBL or VRM lines on (key 11, 31): the first hidden line is shown and selected.
void OperatorPanelController::LineOn(bool vrm)
{
    QWidget* first = vrm ? form_.pnVRM1 : form_.pnEBL1;
    QWidget* second = vrm ? form_.pnVRM2 : form_.pnEBL2;
    if (!first || !second)
        return;
    // Both states are read before a line is shown, so the selection rule and the branches below
    // judge the same situation. One press shows at most one line: with both hidden the first
    // appears, and the second needs another press.
    const bool firstHidden = first->isHidden();
    const bool secondHidden = second->isHidden();
    EblVrmSelection = EblVrmSelectionAfterLineOn(EblVrmSelection, vrm, firstHidden, secondHidden);
    form_.ShowEblVrmLamps(EblVrmSelection);
    // A line shown again starts at zero from own ship.
    NavigationToolState& tools = form_.navTools;
    if (firstHidden) {
        first->show();
        first->raise();
        (vrm ? tools.VrmRange1 : tools.EblBearing1) = 0.0f;
        (vrm ? form_.txVRM1 : form_.txEBL1)->setText(QStringLiteral("0.0"));
        (vrm ? tools.VrmOrigin : tools.EblOrigin)[0].on = false;
    } else if (secondHidden) {
        second->show();
        second->raise();
        (vrm ? tools.VrmRange2 : tools.EblBearing2) = 0.0f;
        (vrm ? form_.txVRM2 : form_.txEBL2)->setText(QStringLiteral("0.0"));
        (vrm ? tools.VrmOrigin : tools.EblOrigin)[1].on = false;
    }
    // This also runs when both lines were already shown and the press merely moved the selection.
    form_.ArrangeToolWindows();
}

// Off (key 10, 30) hides the selected line of its kind and selects what is left.
void OperatorPanelController::LineOff(bool vrm)
{
    // The array order matches the selection numbers, so a line is found at selection - 1.
    QWidget* lines[4] = {form_.pnEBL1, form_.pnEBL2, form_.pnVRM1, form_.pnVRM2};
    const int base = vrm ? 3 : 1;
    // If the selected line is of the other kind, nothing is hidden, but the selection below still
    // moves to this kind when one of its lines is shown. With EBL 1 selected and VRM 1 shown, the
    // first key 30 selects the VRM and the second hides it.
    if (EblVrmSelection == base || EblVrmSelection == base + 1) {
        if (QWidget* line = lines[EblVrmSelection - 1])
            line->hide();
    }
    // Visibility is read after the hide above, so the line just removed cannot be selected again.
    std::array<bool, 4> shown{};
    for (int i = 0; i < 4; ++i)
        shown[i] = lines[i] && lines[i]->isVisible();
    EblVrmSelection = EblVrmSelectionAfterLineOff(vrm, shown);
    form_.ShowEblVrmLamps(EblVrmSelection);
    form_.ArrangeToolWindows();
}

void OperatorPanelController::StepEbl(int knob)
{
    // With a VRM or nothing selected the pointer is null and the knob has no effect. The label
    // chosen below is then not used either.
    float* bearing = EblVrmSelection == 1   ? &form_.navTools.EblBearing1
                     : EblVrmSelection == 2 ? &form_.navTools.EblBearing2
                                            : nullptr;
    QLabel* text = EblVrmSelection == 1 ? form_.txEBL1 : form_.txEBL2;
    if (!bearing)
        return;
    *bearing = SteppedEblBearing(*bearing, knob);
    ShowSteppedValue(text, *bearing, 1);
    form_.RefreshChartScreen(false);
}

// The brilliance knobs move the monitor's brilliance slider one position per turn; the slider's own change
// tells the monitor.
void OperatorPanelController::StepBrilliance(int knob)
{
    TForm1& f = form_;
    if (!f.sBrillVal)
        return;
    if (f.pnBrill && f.pnBrill->isHidden())
        f.DaylightDropDown(nullptr);
    // Only the direction of the turn counts here, not its size, unlike the EBL and VRM knobs. At
    // either end of the slider no value is set.
    const int position = f.sBrillVal->value();
    if (knob > 0 && position < kBrillianceSliderMax)
        f.sBrillVal->setValue(position + 1);
    else if (knob < 0 && position > 0)
        f.sBrillVal->setValue(position - 1);
}

// The transparency knob moves the radar panel's slider one step per turn while the panel is up; the
// overlay takes the transparency again even when the slider stays.
void OperatorPanelController::StepRadarTransparency(int knob)
{
    TForm1& f = form_;
    if (!f.pnRadar || f.pnRadar->isHidden() || !f.slRadarTrans)
        return;
    const int position = f.slRadarTrans->value();
    if (knob > 0 && position < f.slRadarTrans->maximum())
        f.slRadarTrans->setValue(position + 1);
    else if (knob < 0 && position > 0)
        f.slRadarTrans->setValue(position - 1);
    f.slRadarTransPositionChangeFinished(f.slRadarTrans);
}

void OperatorPanelController::StepVrm(int knob)
{
    float* range = EblVrmSelection == 3   ? &form_.navTools.VrmRange1
                   : EblVrmSelection == 4 ? &form_.navTools.VrmRange2
                                          : nullptr;
    // The scale check protects the division in SteppedVrmRange, which divides by this value.
    if (!range || ChartRedraw.PixelsPerMile <= 0.0f)
        return;
    *range = SteppedVrmRange(*range, knob, ChartRedraw.PixelsPerMile);
    // ShowVrmRange takes the ring's number, 1 or 2, not the selection number 3 or 4.
    form_.ShowVrmRange(EblVrmSelection == 3 ? 1 : 2);
    form_.RefreshChartScreen(false);
}

// Enter/Tab (key 29): the first rule that applies.
void OperatorPanelController::EnterOrTab()
{
    TForm1& f = form_;
    // The order of the rules matters: an open entry window takes the key as Tab before the chart
    // can react, and a query button that is down is released before a new query can start.
    if (NamedShown(&f, "LatLonDlg")) {
        InjectKeyDown(vk::Tab);
        return;
    }
    if (NamedShown(&f, "MarCalc") || NamedShown(&f, "OffsetPanel") || NamedShown(&f, "pnDR")) {
        InjectKeyDown(vk::Tab);
        return;
    }
    if (f.QueryBtn->isChecked()) {
        // Changing a button's checked state from code does not emit clicked in Qt, so the signal
        // is sent by hand for its handlers to run.
        SetPair(f.QueryBtn, f.QueryBtn2, false);
        emit f.QueryBtn->clicked(false);
        return;
    }
    // On the chart, with no entry mode set, one key both presses the query button and acts at the
    // cursor's present point, using the shift state of the last key.
    if (OperatorKeypad.PanelEntryMode == 0 && ChartCursorActive()) {
        PressCommand(f.QueryBtn, f.QueryBtn2);
        f.CursorAction(nullptr, 0, ModifiersOf(LastKeyShift), chartCursor.CursorPoint.x,
                       chartCursor.CursorPoint.y);
    }
}

// The key that ends the external video does not run its usual toggle. The standard key makes sure
// the standard display is on and never switches to the user one; the auto key needs a live
// position; other keys just bring the monitor's input back.
void OperatorPanelController::ReturnFromVideo(bool standardKey, bool autoKey)
{
    TForm1& f = form_;
    f.RestoreMonitorInput();
    if (standardKey && !f.StdBtn->isChecked())
        f.StdExecute(nullptr);
    if (autoKey && mainWindowState.LivePositionReceived)
        SetAutoButtons(f, true);
}

// Chart commands of the digit keys (entry mode 0), by digit.
void OperatorPanelController::ChartDigit(int code)
{
    TForm1& f = form_;
    switch (code) {
    case 18:
        // Function keys are counted from F1, so this sends F8 while the symbol or line bar is
        // shown and F7 otherwise.
        InjectKeyDown(NamedShown(&f, "SymbBar") || NamedShown(&f, "LineBar") ? vk::F1 + 7 : vk::F1 + 6);
        break;
    case 19: {
        const int index = f.Daylight->currentIndex();
        // The index runs 0, 1, 2 and back to 0; an empty selection, -1 in Qt, also goes to 0.
        f.Daylight->setCurrentIndex(index >= 2 ? 0 : index + 1);
        // The colour change tells the panel its key backlight.
        f.DaylightChange(nullptr);
        break;
    }
    case 20: {
        // The mode runs 0, 1, 2, 3 and back to 0, and the twin box takes the same index. Qt emits
        // activated for a user's choice but not for setCurrentIndex, which is why it is emitted
        // below.
        const int index = f.DispMode->currentIndex();
        f.DispMode->setCurrentIndex(index >= 3 ? 0 : index + 1);
        f.DispMode2->setCurrentIndex(f.DispMode->currentIndex());
        // The display-mode command runs on the box's own activation.
        emit f.DispMode->activated(f.DispMode->currentIndex());
        break;
    }
    case 21:
        // The selected EBL/VRM line floats from the cursor or returns to own ship; with none selected the
        // chart centres at the cursor.
        if (EblVrmSelection >= 1 && EblVrmSelection <= 4) {
            ToggleFloatingOrigin(f.navTools, EblVrmSelection);
            f.RefreshChartScreen(false);
        } else {
            PanMainView(f, chartCursor.CursorPoint);
            cursorModes.CentrePointerPending = true;
        }
        break;
    case 22:
        // The first press opens the scroll panel, the next presses its off button, index 4 of
        // kScrollButtons. While the panel is open DispatchPanelKey turns the other digit keys into
        // directions but lets this one through, so it can still reach the off button.
        if (NamedShown(&f, "pnScroll")) {
            Scroll(f, 4);
        } else if (QWidget* scroll = FindNamedWidget(&f, "pnScroll")) {
            // The pointer is placed 20 pixels inside the off button, after the panel is shown.
            scroll->show();
            SetAutoButtons(f, false);
            if (QWidget* off = FindNamedWidget(&f, kScrollButtons[4]))
                QCursor::setPos(off->mapToGlobal(QPoint(20, 20)));
        }
        break;
    case 23:
        InjectKeyDown(vk::F1 + 8);
        break;
    case 24:
        // With the route bar shown, a ready route is calculated; a missing route or one in another
        // mode presses the bar's OK button instead. Without the bar the key toggles the route
        // buttons.
        if (NamedShown(&f, "RouteBar") && CurrentRoute && CurrentRoute->mode == kRouteReady)
            f.RtCalcExecute(nullptr);
        else if (NamedShown(&f, "RouteBar"))
            PressNamedCommand(f, "btnRtOk", nullptr);
        else
            ToggleNamedCommand(f, "RouteBtn", "RouteBtn2");
        break;
    case 25:
        ToggleCommand(f.ConningBtn, f.ConningBtn2);
        break;
    case 26:
        if (ChartCursorActive())
            InjectKeyDown(vk::Return);
        break;
    case 27:
        ToggleNamedCommand(f, "btnNmeaData", nullptr);
        break;
    case 28:
        if (mainWindowState.LivePositionReceived)
            SetAutoButtons(f, true);
        break;
    default:
        break;
    }
}

void OperatorPanelController::DrainInput()
{
    // Without a device nothing waits to be read.
    if (!OperatorDevicePresent())
        return;
    // The loop runs until the poll returns false, and presence is tested before each read, so a
    // panel marked absent while a key is handled ends it. The click timing after it runs once per
    // drain, not once per word.
    while (OperatorKeypad.PanelPresent && PollOperatorPanel()) {
    }
    PanelClickTiming();
    while (OperatorKeypad.Keyboard1Present && ExecutePanelKey(1)) {
    }
    while (OperatorKeypad.Keyboard2Present && ExecutePanelKey(2)) {
    }
}

// Reads and carries out one word from the panel; false means that nothing was read, which ends the
// drain.
bool OperatorPanelController::PollOperatorPanel()
{
    if (!OperatorKeypad.PanelPresent || !OperatorKeypad.Keypad.VFKBGetCmd)
        return false;
    const unsigned word = static_cast<unsigned>(OperatorKeypad.Keypad.VFKBGetCmd());
    if (word == 0)
        return false;
    NoteOperatorActivity(0);
    // The upper 16 bits are the key or knob code, the lower 16 its value, and a knob's turn is the
    // low byte read as signed. The word 0x002800FF is code 40 with turn -1, one step back for the
    // EBL.
    const int code = static_cast<int>(word >> 16);
    const int value = static_cast<int>(word & 0xFFFF);
    const int d = static_cast<signed char>(value & 0xFF);
    switch (code) {
    case 40:
        StepEbl(d);
        break;
    case 41:
    case 42:
        StepBrilliance(d);
        break;
    case 43: {
        // Each unit of turn changes the brilliance by 10, so 250 and a turn of 1 stop at 255. The
        // clamp also keeps the number within the three digits of the command.
        OperatorKeypad.KeypadBrilliance = std::clamp(OperatorKeypad.KeypadBrilliance + d * 10, 0, 255);
        char text[16];
        std::snprintf(text, sizeof text, "A01,%03d", OperatorKeypad.KeypadBrilliance);
        SendPanelCommand(text);
        break;
    }
    case 44:
        StepRadarTransparency(d);
        break;
    case 45:
        StepVrm(d);
        break;
    default:
        // A key that the dispatch drops still counts as read, so the words behind it are taken in
        // the same drain.
        DispatchPanelKey(code, value);
        break;
    }
    return true;
}

void OperatorPanelController::DispatchPanelKey(int code, int)
{
    TForm1& f = form_;
    // A repeat of the same key is dropped while the guard runs, and a different key passes at
    // once. Dropped repeats do not renew the guard, so a held key acts again once it has run out.
    if (code == OperatorKeypad.LastPanelKey && OperatorKeypad.PanelKeyGuard > 0)
        return;
    if (f.bridgeMonitor.ExternalVideoSelected) {
        ReturnFromVideo(code == 15, code == 28);
        return;
    }
    // A different key starts its own tap count, so taps on one key are not counted towards the
    // next.
    if (code != OperatorKeypad.LastPanelKey)
        OperatorKeypad.PanelTapCount = 0;
    OperatorKeypad.LastPanelKey = code;
    OperatorKeypad.PanelKeyGuard = kPanelKeyGuardTicks;

    const bool digitKey = PanelKeyDigit(code) != 0;
    const bool scrollShown = NamedShown(&f, "pnScroll");
    // With the scroll panel open this comes before text entry, so digits scroll even in an entry
    // mode. Code 18 becomes direction 0, NW, and 26 becomes 8, SE; 22 and 28 keep their own
    // commands.
    if (digitKey && code != 22 && code != 28 && scrollShown) {
        Scroll(f, code - 18);
        return;
    }
    // In an entry mode the digit keys type instead of commanding the chart, and key 27 serves as
    // Backspace. One press can yield several keystrokes, injected in the order given.
    if ((digitKey || code == 27) && OperatorKeypad.PanelEntryMode != 0) {
        if (code == 27) {
            InjectKeyDown(vk::Back);
            return;
        }
        for (int key :
             PanelEntryKeystrokes(code, OperatorKeypad.PanelEntryMode, OperatorKeypad.PanelTapCount))
            InjectKeyDown(key);
        return;
    }
    OperatorKeypad.PanelTapCount = 0;
    switch (code) {
    case 10:
    case 30:
        LineOff(code == 30);
        break;
    case 11:
    case 31:
        LineOn(code == 31);
        break;
    case 12:
    case 13:
        // The knob keys turn the autopilot panel's knob while it is up.
        if (APForm && APForm->isVisible())
            APForm->iKnob->SetPosition(APForm->iKnob->Position() + (code == 12 ? -1 : 1));
        else
            f.RunFunctionKeyAction(code == 12 ? SetupParameters.f1_function : SetupParameters.f2_function);
        break;
    case 14:
        HandleAlertKey(false, false, 0);
        break;
    case 15:
        PressStdOrUser(f);
        break;
    case 17:
        ToggleCommand(f.RadarBtn, f.RadarBtn2);
        break;
    case 29:
        EnterOrTab();
        break;
    case 32:
        ToggleCommand(f.ToolBtn, f.ToolBtn2);
        break;
    case 33:
        InjectKeyDown(vk::F1 + 9);
        break;
    case 34:
        InjectKeyDown(vk::F1 + 11);
        break;
    case 35:
        ZoomAtCentre(f, false);
        break;
    case 36:
        ZoomAtCentre(f, true);
        break;
    case 37:
        ToggleTargets(f);
        break;
    default:
        // Digit keys that neither scrolled nor typed end up here; a code ChartDigit does not know
        // has no effect.
        ChartDigit(code);
        break;
    }
}

bool OperatorPanelController::ExecutePanelKey(int n)
{
    TForm1& f = form_;
    if ((n != 1 && n != 2) || !(n == 1 ? OperatorKeypad.Keyboard1Present : OperatorKeypad.Keyboard2Present))
        return false;
    // Bit 0x400 marks the keyboard busy and is stored even when no key waits, because
    // KeyboardLedStep holds back lamp commands by it. Bit 0x200 says that a key can be fetched.
    const int status = n == 1 ? OperatorKeypad.Keypad.VKKBGetStat() : OperatorKeypad.Keypad.VKKB2GetStat();
    (n == 1 ? OperatorKeypad.Keyboard1Busy : OperatorKeypad.Keyboard2Busy) = (status & 0x400) != 0;
    if (!(status & 0x200))
        return false;
    // The key is fetched before the hold-off and video tests, so a press that is ignored is not
    // left waiting, and true lets the drain go on to the next.
    const unsigned key = static_cast<unsigned>(n == 1 ? OperatorKeypad.Keypad.VKKBGetKB()
                                                      : OperatorKeypad.Keypad.VKKB2GetKB());
    // A held alert key press lets no key through, its own repeats included.
    if (OperatorKeypad.AlertKeyHoldOff > 0)
        return true;
    if (f.bridgeMonitor.ExternalVideoSelected) {
        ReturnFromVideo(key == 0x8, key == 0x10000);
        return true;
    }
    NoteOperatorActivity(0);
    // Scroll keys NW, N, NE, W, E, S, SE by their bits.
    constexpr unsigned kScrollBits[7] = {0x1000, 0x2000, 0x4000, 0x8000, 0x20000, 0x80000, 0x100000};
    // These are indexes into kScrollButtons: bit 0x20000 is entry 4 here and gives direction 5, E.
    // Direction 4 is the off button, and 6, SW, is missing because its key doubles as the alert
    // key below.
    constexpr int kScrollDirection[7] = {0, 1, 2, 3, 5, 7, 8};
    for (int i = 0; i < 7; ++i) {
        if (key == kScrollBits[i]) {
            SetAutoButtons(f, false);
            Scroll(f, kScrollDirection[i]);
            return true;
        }
    }
    // The entry block's digits 1..9.
    constexpr unsigned kDigitBits[9] = {0x40000200, 0x40000400, 0x40000800, 0x40001000, 0x40002000,
                                        0x40004000, 0x40008000, 0x40010000, 0x40020000};
    // Whole key words are compared, not single bits, since the entry block reuses low bits of
    // other keys: 0x1000 scrolls NW while 0x40001000 types 4. Zero has its own case in the switch.
    for (int i = 0; i < 9; ++i) {
        if (key == kDigitBits[i]) {
            InjectKeyDown('1' + i);
            return true;
        }
    }
    switch (key) {
    case 0x4:
        f.RunFunctionKeyAction(SetupParameters.f1_function);
        break;
    case 0x8:
        PressStdOrUser(f);
        break;
    case 0x10:
        ToggleNamedCommand(f, "RouteBtn", "RouteBtn2");
        break;
    case 0x20:
        f.RunFunctionKeyAction(SetupParameters.f2_function);
        break;
    case 0x40:
        // Unlike EnterOrTab, releasing the query does not end the key's work: over the chart the
        // button is pressed again at once, so a repeated press queries the new cursor point.
        // Elsewhere the query is just released.
        if (f.QueryBtn->isChecked()) {
            SetPair(f.QueryBtn, f.QueryBtn2, false);
            emit f.QueryBtn->clicked(false);
        }
        if (ChartCursorActive()) {
            PressCommand(f.QueryBtn, f.QueryBtn2);
            f.CursorAction(nullptr, 0, ModifiersOf(LastKeyShift), chartCursor.CursorPoint.x,
                           chartCursor.CursorPoint.y);
        }
        break;
    case 0x100:
        ToggleTargets(f);
        break;
    case 0x200:
        ZoomAtCentre(f, true);
        break;
    case 0x400:
        SetPair(f.BearingBtn, f.BearingBtn2, !f.BearingBtn->isChecked());
        f.BearingExecute(nullptr);
        break;
    case 0x800:
        ZoomAtCentre(f, false);
        break;
    case 0x40000:
    case 0x20040000:
        // The alert handling has first claim on this key, and when it takes the press the hold-off
        // starts. When it returns false the key is the SW scroll key.
        if (HandleAlertKey(true, false, 0)) {
            OperatorKeypad.AlertKeyHoldOff = kAlertKeyHoldTicks;
        } else {
            SetAutoButtons(f, false);
            Scroll(f, 6);
        }
        break;
    case 0x10000:
        SetPair(f.AutoBtn, f.AutoBtn2, true);
        f.AutoExecute();
        break;
    case 0x40000040:
        InjectKeyDown(vk::Back);
        break;
    case 0x40000100:
        InjectKeyDown(vk::Tab);
        break;
    case 0x40080000:
        InjectKeyDown('0');
        break;
    case 0x40100000:
        InjectKeyDown(vk::Return);
        break;
    case 0x80000010:
        if (auto* swap = FindNamed<QAbstractButton>(&f, "btnRx"); swap && swap->isEnabled())
            swap->click();
        break;
    case 0x80000040:
        ToggleNamedCommand(f, "btnPosition", nullptr);
        break;
    default:
        break;
    }
    // Unknown keys return true as well, otherwise one of them would end the drain with later keys
    // still waiting.
    return true;
}

void OperatorPanelController::KeyboardLedStep()
{
    const TForm1& f = form_;
    // A busy keyboard is passed over without touching its stored mask, so the change is still
    // pending and goes out on a later step.
    const bool send1 = OperatorKeypad.Keyboard1Present && !OperatorKeypad.Keyboard1Busy;
    const bool send2 = OperatorKeypad.Keyboard2Present && !OperatorKeypad.Keyboard2Busy;
    if (!send1 && !send2)
        return;
    KeyboardLedInputs in;
    in.dayScheme = UiColours.CurrentColourScheme == 0;
    in.stdDown = f.StdBtn->isChecked() || f.StdBtn->isDown();
    in.userObjectWindowShown = ToolWindowVisible("DbObj");
    in.queryDown = f.QueryBtn->isChecked();
    in.entryFieldFocused = LampedEntryFieldFocused();
    in.targetsDown = f.AisBtn->isChecked() || f.Arpa1Btn->isChecked() || f.Arpa2Btn->isChecked();
    in.bearingDown = f.BearingBtn->isChecked();
    in.alertPanelLevel = f.alertPanel.alertRefresh.AlertPanelLevel;
    in.activeAlarms = f.alertPanel.alertRefresh.ActiveAlarmCount();
    // One mask serves both keyboards, but each remembers what it was last sent, so a lamp command
    // goes out just when that keyboard's own mask differs.
    const int mask = KeyboardLedMaskOf(in);
    if (send1 && mask != OperatorKeypad.Keyboard1LedMask) {
        OperatorKeypad.Keyboard1LedMask = mask;
        OperatorKeypad.Keypad.VKKBPutLedCmd(mask);
    }
    if (send2 && mask != OperatorKeypad.Keyboard2LedMask) {
        OperatorKeypad.Keyboard2LedMask = mask;
        OperatorKeypad.Keypad.VKKB2PutLedCmd(mask);
    }
}
