// The operator panel and the two operator keyboards: the 20 ms drain of their input, the panel's keys and
// knobs, the keyboards' keys and lamps. Keys run the same commands as the tool bars and the PC keyboard;
// typed characters are injected as keys, so they reach the focused control and the key handler.
#include "alerts/AlarmManager.h"
#include "alerts/AlertRefresh.h"
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "common/KeyCodes.h"
#include "common/ScaleControls.h"
#include "mainwindow/KeyCommands.h"
#include "mainwindow/KeyboardLeds.h"
#include "mainwindow/NamedWidgets.h"
#include "sensors/OperatorKeypad.h"
#include "mainwindow/PanelEntry.h"
#include "common/ButtonPairs.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/NavigationTools.h"
#include "overlays/ScaleSteps.h"
#include "platform/vcl/Instruments.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/StartupState.h"
#include "state/StartupSteps.h"
#include "state/UiColours.h"
#include "tools/APForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <cstdio>

namespace {

// The chart cursors under which a panel key acts on the chart: the program's own cross cursors.
bool ChartCursorActive()
{
    // Slot 10 is not in the set, so this cannot be shortened to a range test from 9 to 13.
    return cursorModes.ChartCursorSlot == 9 || cursorModes.ChartCursorSlot == 11 ||
           cursorModes.ChartCursorSlot == 12 || cursorModes.ChartCursorSlot == 13;
}

// Moves the chart one scale step around its present centre. A lower ScaleStepIndex is a closer
// scale: zooming in stops at 0, zooming out at kLastScaleStep, and at either end the call returns
// without touching the chart.
void ZoomAtCentre(TForm1& f, bool in)
{
    if (!g_map || (in ? StartupSteps.ScaleStepIndex <= 0 : StartupSteps.ScaleStepIndex >= kLastScaleStep))
        return;
    // A local copy, because SetCentreAtPoint takes a pointer and the shared chart centre should
    // not be handed out while the scale is changing.
    TPoint centre = ChartRedraw.ChartCentre;
    // Everything up to EndUpdate belongs to one update of the map, so no return may be added
    // between the two calls.
    g_map->BeginUpdate();
    if (!in)
        g_map->SetCentreAtPoint(&centre);
    // Zooming out sets the centre before the new scale is applied, zooming in sets it afterwards.
    // ApplyScaleStep works from the index, so the index has to change first.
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

// The direction is an index into kScrollButtons, 0 to 8, and is not checked here, so callers must
// keep it in range. Clicking the real button runs whatever is connected to it; a button that is
// not found is passed over.
void Scroll(TForm1& f, int direction)
{
    if (auto* button = FindNamed<QAbstractButton>(&f, kScrollButtons[direction]))
        button->click();
}

// Std counts as on when it is checked or held down. The key therefore alternates: from Std it
// presses User, from anything else it runs Std.
void PressStdOrUser(TForm1& f)
{
    if (f.StdBtn->isChecked() || f.StdBtn->isDown())
        PressCommand(f.UserBtn, f.UserBtn2);
    else
        f.StdExecute(nullptr);
}

// With just one kind of target on, the other kind is toggled as well, so both end up on. With both
// on or both off the two are toggled together, and further presses switch them as a pair.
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

// EBL or VRM lines on (key 11, 31) or off (key 10, 30): the first hidden line is shown and selected; off
// hides the selected line and selects what is left.
void LineOn(TForm1& f, bool vrm)
{
    QWidget* first = vrm ? f.pnVRM1 : f.pnEBL1;
    QWidget* second = vrm ? f.pnVRM2 : f.pnEBL2;
    const int base = vrm ? 3 : 1;
    if (!first || !second)
        return;
    // The first line has priority: if only the second is up, the key brings the first one back. A
    // line that is shown again starts from zero, not from its former bearing or range.
    if (first->isHidden()) {
        first->show();
        first->raise();
        (vrm ? NavTools.VrmRange1 : NavTools.EblBearing1) = 0.0f;
        f.EblVrmSelection = base;
    } else if (second->isHidden()) {
        second->show();
        second->raise();
        (vrm ? NavTools.VrmRange2 : NavTools.EblBearing2) = 0.0f;
        f.EblVrmSelection = base + 1;
    } else {
        // With both lines up the key only moves the selection: from the first to the second, and
        // from anything else, including a line of the other kind, to the first.
        f.EblVrmSelection = f.EblVrmSelection == base ? base + 1 : base;
    }
    f.ArrangeToolWindows();
}

void LineOff(TForm1& f, bool vrm)
{
    QWidget* lines[4] = {f.pnEBL1, f.pnEBL2, f.pnVRM1, f.pnVRM2};
    const int base = vrm ? 3 : 1;
    // A line is hidden only if the selection is of the requested kind. With VRM 1 selected (3) and
    // EBL 1 also up, the EBL off key hides nothing at first; the loop below then selects 1, and a
    // second press hides EBL 1.
    if (f.EblVrmSelection == base || f.EblVrmSelection == base + 1) {
        if (QWidget* line = lines[f.EblVrmSelection - 1])
            line->hide();
    }
    f.EblVrmSelection = 0;
    // What is still shown is selected: the same kind first, then the other kind.
    const int order[4] = {vrm ? 3 : 1, vrm ? 4 : 2, vrm ? 1 : 3, vrm ? 2 : 4};
    // If none of the four lines is visible the selection stays 0, and the EBL and VRM knobs then
    // have no effect.
    for (int selection : order) {
        if (lines[selection - 1] && lines[selection - 1]->isVisible()) {
            f.EblVrmSelection = selection;
            break;
        }
    }
    f.ArrangeToolWindows();
}

void StepEbl(TForm1& f, int d)
{
    // The step grows with the square of the knob count and keeps its sign, so slow turns are fine
    // and fast ones coarse: d = 1 gives 0.1 degrees, d = 3 gives 0.9, d = -3 gives -0.9.
    const float step = static_cast<float>(d * std::abs(d)) * 0.1f;
    float* bearing = f.EblVrmSelection == 1   ? &NavTools.EblBearing1
                     : f.EblVrmSelection == 2 ? &NavTools.EblBearing2
                                              : nullptr;
    QLabel* text = f.EblVrmSelection == 1 ? f.txEBL1 : f.txEBL2;
    // Without a selected EBL the knob does nothing. The label chosen above is then meaningless, so
    // this return has to stay ahead of its use.
    if (!bearing)
        return;
    *bearing += step;
    // The bearing is carried round through north: 359.9 turned by d = 2 becomes 360.3 and is
    // stored as 0.3.
    if (*bearing >= 360.0f)
        *bearing -= 360.0f;
    if (*bearing < 0.0f)
        *bearing += 360.0f;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", *bearing);
    if (text)
        text->setText(QString::fromLatin1(buffer));
    f.RefreshChartScreen(false);
}

// The knob count squared is a distance in screen pixels, converted to miles by the current scale,
// so a turn moves the ring equally far on the screen at any scale. With d = 4 and 80 pixels per
// mile the range grows by 16 / 80 = 0.2 miles. It cannot fall below zero.
void StepVrm(TForm1& f, int d)
{
    float* range = f.EblVrmSelection == 3   ? &NavTools.VrmRange1
                   : f.EblVrmSelection == 4 ? &NavTools.VrmRange2
                                            : nullptr;
    QLabel* text = f.EblVrmSelection == 3 ? f.txVRM1 : f.txVRM2;
    // Needs a selected VRM and a known scale; the scale test also keeps the division below from
    // dividing by zero.
    if (!range || ChartRedraw.PixelsPerMile <= 0.0f)
        return;
    *range = std::max(0.0f, *range + static_cast<float>(d * std::abs(d)) / ChartRedraw.PixelsPerMile);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", *range);
    if (text)
        text->setText(QString::fromLatin1(buffer));
    f.RefreshChartScreen(false);
}

// Centring or the floating origin of the selected line (key 4 on the chart).
void CentreAtCursor(TForm1& f)
{
    if (f.EblVrmSelection != 0)
        return;
    PanMainView(f, chartCursor.CursorPoint);
}

// Enter/Tab (key 29): the first rule that applies.
void EnterOrTab(TForm1& f)
{
    // The open windows come first, because while one of them is up the key must move between its
    // fields and not start a query on the chart.
    if (NamedShown(&f, "LatLonDlg")) {
        InjectKeyDown(vk::Tab);
        return;
    }
    if (NamedShown(&f, "MarCalc") || NamedShown(&f, "OffsetPanel") || NamedShown(&f, "pnDR")) {
        InjectKeyDown(vk::Tab);
        return;
    }
    if (f.QueryBtn->isChecked()) {
        // Setting a button's state from code does not emit clicked, so the signal is emitted by
        // hand to run the query handler with "off".
        SetPair(f.QueryBtn, f.QueryBtn2, false);
        emit f.QueryBtn->clicked(false);
        return;
    }
    // Outside entry mode the key starts a query at the chart cursor. A panel key carries no
    // position or shift state of its own, so the stored cursor point and the last known shift
    // state are passed on.
    if (OperatorKeypad.PanelEntryMode == 0 && ChartCursorActive()) {
        PressCommand(f.QueryBtn, f.QueryBtn2);
        f.CursorAction(nullptr, 0, ModifiersOf(f.LastKeyShift), chartCursor.CursorPoint.x,
                       chartCursor.CursorPoint.y);
    }
}

// Chart commands of the digit keys (entry mode 0), by digit.
void ChartDigit(TForm1& f, int code)
{
    switch (code) {
    case 18:
        // The key is F8 while the symbol or line bar is shown, otherwise F7.
        InjectKeyDown(NamedShown(&f, "SymbBar") || NamedShown(&f, "LineBar") ? vk::F1 + 7 : vk::F1 + 6);
        break;
    case 19: {
        // Steps through the entries 0, 1, 2 and back to 0. Changing the index from code does not
        // activate the box, so DaylightChange is called directly. The panel then gets 100 for
        // entry 2 and 200 for the others, in the same command form that the brilliance knob uses.
        const int index = f.Daylight->currentIndex();
        f.Daylight->setCurrentIndex(index >= 2 ? 0 : index + 1);
        f.DaylightChange(nullptr);
        SendPanelCommand(f.Daylight->currentIndex() == 2 ? "A01,100" : "A01,200");
        break;
    }
    case 20: {
        // Steps through the entries 0 to 3 and back to 0; the second box is set to match so that
        // the two never disagree after this key.
        const int index = f.DispMode->currentIndex();
        f.DispMode->setCurrentIndex(index >= 3 ? 0 : index + 1);
        f.DispMode2->setCurrentIndex(f.DispMode->currentIndex());
        // The display-mode command runs on the box's own activation.
        emit f.DispMode->activated(f.DispMode->currentIndex());
        break;
    }
    case 21:
        CentreAtCursor(f);
        break;
    case 22:
        // Works as a switch for scroll mode: with the panel up it presses the "off" button (index
        // 4), otherwise it shows the panel and takes the chart out of automatic mode.
        if (NamedShown(&f, "pnScroll")) {
            Scroll(f, 4);
        } else if (QWidget* scroll = FindNamedWidget(&f, "pnScroll")) {
            scroll->show();
            SetAutoButtons(f, false);
        }
        break;
    case 23:
        InjectKeyDown(vk::F1 + 8);
        break;
    case 24:
        if (NamedShown(&f, "RouteBar"))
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
        // Automatic mode is refused until a live position has been received.
        if (mainWindowState.LivePositionReceived)
            SetAutoButtons(f, true);
        break;
    default:
        break;
    }
}

} // namespace

// Empties each input device in turn on every tick. The work is done in the loop conditions: each
// call handles one word or key and returns false once nothing is waiting.
void TForm1::iThreadTimers1Timer1(QObject*)
{
    // Without a device nothing waits to be read.
    if (!OperatorDevicePresent())
        return;
    // The presence flag is tested before each read, so the loop also ends if the panel is marked
    // absent while a key is being handled.
    while (OperatorKeypad.PanelPresent && PollOperatorPanel()) {
    }
    // Runs once per tick, after the panel's input is used up, and not once per key.
    PanelClickTiming();
    while (OperatorKeypad.Keyboard1Present && ExecutePanelKey(1)) {
    }
    while (OperatorKeypad.Keyboard2Present && ExecutePanelKey(2)) {
    }
}

// Handles one word from the panel and returns true if there was one, even if its code has no
// effect; the drain loop depends on this to reach the words behind it.
bool TForm1::PollOperatorPanel()
{
    if (!OperatorKeypad.PanelPresent || !OperatorKeypad.Keypad.VFKBGetCmd)
        return false;
    const unsigned word = static_cast<unsigned>(OperatorKeypad.Keypad.VFKBGetCmd());
    if (word == 0)
        return false;
    NoteOperatorActivity(0);
    // The upper 16 bits are the key or knob code and the low byte is a signed knob count. The word
    // 0x002800FE gives code 40 and d = -2, which turns the EBL back by 0.4 degrees.
    const int code = static_cast<int>(word >> 16);
    const int value = static_cast<int>(word & 0xFFFF);
    const int d = static_cast<signed char>(value & 0xFF);
    switch (code) {
    case 40:
        StepEbl(*this, d);
        break;
    case 41:
    case 42:
        // The bridge monitor's brilliance is not driven by this system.
        break;
    case 43: {
        // Ten units per knob count, linear unlike the EBL and VRM steps, and held within 0 to 255:
        // 250 with d = 1 gives 255, not 260. The value is sent with three digits, so 40 goes out
        // as "040".
        OperatorKeypad.KeypadBrilliance = std::clamp(OperatorKeypad.KeypadBrilliance + d * 10, 0, 255);
        char text[16];
        std::snprintf(text, sizeof text, "A01,%03d", OperatorKeypad.KeypadBrilliance);
        SendPanelCommand(text);
        break;
    }
    case 44:
        // The radar overlay's transparency slider comes with the radar window.
        break;
    case 45:
        StepVrm(*this, d);
        break;
    default:
        // Only codes that are not knobs get here, so knob turns are never held back by the repeat
        // guard of the keys.
        DispatchPanelKey(code, value);
        break;
    }
    return true;
}

// Passes a key through a series of filters, and the first that applies uses it up: repeat guard,
// external video, scroll panel, text entry, and finally the commands. The order decides what a
// digit key means at the moment.
void TForm1::DispatchPanelKey(int code, int)
{
    // The same key is dropped while its guard is running; a different key gets through at once.
    if (code == OperatorKeypad.LastPanelKey && OperatorKeypad.PanelKeyGuard > 0)
        return;
    // While another video source is on the monitor, a key mainly brings the own picture back. Only
    // Std (15) and automatic mode (28) have a further effect. The key is not recorded as the last
    // one.
    if (ExternalVideoSelected) {
        RestoreMonitorInput();
        if (code == 15 && !StdBtn->isChecked())
            StdExecute(nullptr);
        if (code == 28 && mainWindowState.LivePositionReceived)
            SetAutoButtons(*this, true);
        return;
    }
    // A different key ends a run of taps. This must be compared before LastPanelKey is overwritten
    // below.
    if (code != OperatorKeypad.LastPanelKey)
        OperatorKeypad.PanelTapCount = 0;
    OperatorKeypad.LastPanelKey = code;
    OperatorKeypad.PanelKeyGuard = kPanelKeyGuardTicks;

    const bool digitKey = PanelKeyDigit(code) != 0;
    const bool scrollShown = NamedShown(this, "pnScroll");
    // Keys 18 to 26 form the scroll grid, so 21 gives index 3, west. Key 22 is left out because it
    // has to reach ChartDigit to end scrolling, and key 28 because 28 - 18 = 10 lies beyond the
    // nine buttons.
    if (digitKey && code != 22 && code != 28 && scrollShown) {
        Scroll(*this, code - 18);
        return;
    }
    // In an entry mode the digit keys type. One key may yield several keystrokes, chosen by code,
    // mode and tap count, and key 27 is the backspace.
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
    // A command key breaks off any run of taps, so typing afterwards starts afresh.
    OperatorKeypad.PanelTapCount = 0;
    switch (code) {
    case 10:
    case 30:
        LineOff(*this, code == 30);
        break;
    case 11:
    case 31:
        LineOn(*this, code == 31);
        break;
    case 12:
    case 13:
        // The knob keys turn the autopilot panel's knob while it is up.
        if (APForm && APForm->isVisible())
            APForm->iKnob->SetPosition(APForm->iKnob->Position() + (code == 12 ? -1 : 1));
        else
            RunFunctionKeyAction(code == 12 ? SetupParameters.f1_function : SetupParameters.f2_function);
        break;
    case 14:
        HandleAlertKey(false, false, 0);
        break;
    case 15:
        PressStdOrUser(*this);
        break;
    case 17:
        ToggleCommand(RadarBtn, RadarBtn2);
        break;
    case 29:
        EnterOrTab(*this);
        break;
    case 32:
        ToggleCommand(ToolBtn, ToolBtn2);
        break;
    case 33:
        InjectKeyDown(vk::F1 + 9);
        break;
    case 34:
        InjectKeyDown(vk::F1 + 11);
        break;
    case 35:
        ZoomAtCentre(*this, false);
        break;
    case 36:
        ZoomAtCentre(*this, true);
        break;
    case 37:
        ToggleTargets(*this);
        break;
    default:
        // Digit keys outside entry mode end up here, as do unknown codes, which ChartDigit
        // ignores.
        ChartDigit(*this, code);
        break;
    }
}

// Takes one key from keyboard 1 or 2. It returns true whenever a key was read, even one without a
// command, so that the caller goes on to the next; false means an absent keyboard or no key
// waiting.
bool TForm1::ExecutePanelKey(int n)
{
    if ((n != 1 && n != 2) || !(n == 1 ? OperatorKeypad.Keyboard1Present : OperatorKeypad.Keyboard2Present))
        return false;
    // Bit 0x400 of the status means busy and is stored for KeyboardLedStep; bit 0x200 means a key
    // is waiting. Busy is stored before the key test so that it is refreshed by polls without a
    // key too.
    const int status = n == 1 ? OperatorKeypad.Keypad.VKKBGetStat() : OperatorKeypad.Keypad.VKKB2GetStat();
    (n == 1 ? OperatorKeypad.Keyboard1Busy : OperatorKeypad.Keyboard2Busy) = (status & 0x400) != 0;
    if (!(status & 0x200))
        return false;
    const unsigned key = static_cast<unsigned>(n == 1 ? OperatorKeypad.Keypad.VKKBGetKB()
                                                      : OperatorKeypad.Keypad.VKKB2GetKB());
    // The same rule as for the panel: the key brings the own picture back, and only Std (0x8) and
    // automatic mode (0x10000) do more.
    if (ExternalVideoSelected) {
        RestoreMonitorInput();
        if (key == 0x8 && !StdBtn->isChecked())
            StdExecute(nullptr);
        if (key == 0x10000 && mainWindowState.LivePositionReceived)
            SetAutoButtons(*this, true);
        return true;
    }
    NoteOperatorActivity(0);
    // Scroll keys NW, N, NE, W, E, S, SE by their bits.
    constexpr unsigned kScrollBits[7] = {0x1000, 0x2000, 0x4000, 0x8000, 0x20000, 0x80000, 0x100000};
    // Off (4) and SW (6) are missing on purpose of the layout: the bit in the middle, 0x10000,
    // runs automatic mode, and 0x40000 is shared with the alert key; both are handled in the
    // switch below.
    constexpr int kScrollDirection[7] = {0, 1, 2, 3, 5, 7, 8};
    for (int i = 0; i < 7; ++i) {
        // The whole word is compared, not single bits: 0x1000 scrolls NW, while 0x40001000 is the
        // digit 4 of the entry block.
        if (key == kScrollBits[i]) {
            SetAutoButtons(*this, false);
            Scroll(*this, kScrollDirection[i]);
            return true;
        }
    }
    // The entry block's digits 1..9.
    constexpr unsigned kDigitBits[9] = {0x40000200, 0x40000400, 0x40000800, 0x40001000, 0x40002000,
                                        0x40004000, 0x40008000, 0x40010000, 0x40020000};
    for (int i = 0; i < 9; ++i) {
        if (key == kDigitBits[i]) {
            // For digits the key code equals the character, so index 3 injects '4'. Zero has its
            // own case in the switch.
            InjectKeyDown('1' + i);
            return true;
        }
    }
    switch (key) {
    case 0x4:
        RunFunctionKeyAction(SetupParameters.f1_function);
        break;
    case 0x8:
        PressStdOrUser(*this);
        break;
    case 0x10:
        ToggleNamedCommand(*this, "RouteBtn", "RouteBtn2");
        break;
    case 0x20:
        RunFunctionKeyAction(SetupParameters.f2_function);
        break;
    case 0x40:
        // Unlike Enter on the panel, this key does not stop after ending a running query: if the
        // chart cursor is active, a new query starts at once at its position.
        if (QueryBtn->isChecked()) {
            SetPair(QueryBtn, QueryBtn2, false);
            emit QueryBtn->clicked(false);
        }
        if (ChartCursorActive()) {
            PressCommand(QueryBtn, QueryBtn2);
            CursorAction(nullptr, 0, ModifiersOf(LastKeyShift), chartCursor.CursorPoint.x,
                         chartCursor.CursorPoint.y);
        }
        break;
    case 0x100:
        ToggleTargets(*this);
        break;
    case 0x200:
        ZoomAtCentre(*this, true);
        break;
    case 0x400:
        SetPair(BearingBtn, BearingBtn2, !BearingBtn->isChecked());
        BearingExecute(nullptr);
        break;
    case 0x800:
        ZoomAtCentre(*this, false);
        break;
    case 0x40000:
    case 0x20040000:
        // The alert handler has first call on this key; only if it returns false does the key
        // scroll SW.
        if (!HandleAlertKey(true, false, 0)) {
            SetAutoButtons(*this, false);
            Scroll(*this, 6);
        }
        break;
    case 0x10000:
        SetPair(AutoBtn, AutoBtn2, true);
        AutoExecute();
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
        if (auto* swap = FindNamed<QAbstractButton>(this, "btnRx"); swap && swap->isEnabled())
            swap->click();
        break;
    case 0x80000040:
        ToggleNamedCommand(*this, "btnPosition", nullptr);
        break;
    default:
        break;
    }
    return true;
}

// Builds one lamp mask from the current state and sends it to each keyboard whose lamps differ. A
// busy keyboard is left out and its stored mask stays old, so the change is still found and sent
// on a later call.
void TForm1::KeyboardLedStep()
{
    const bool send1 = OperatorKeypad.Keyboard1Present && !OperatorKeypad.Keyboard1Busy;
    const bool send2 = OperatorKeypad.Keyboard2Present && !OperatorKeypad.Keyboard2Busy;
    if (!send1 && !send2)
        return;
    KeyboardLedInputs in;
    in.bearingFixedOrigin = cursorModes.ChartTools.bearingFixedOrigin;
    in.dayScheme = UiColours.CurrentColourScheme == 0;
    in.stdDown = StdBtn->isChecked() || StdBtn->isDown();
    in.userObjectWindowShown = cursorModes.ChartTools.userObjectWindowVisible;
    in.queryDown = QueryBtn->isChecked();
    // One lamp stands for all targets: it is lit if AIS or either radar target button is on.
    in.targetsDown = AisBtn->isChecked() || Arpa1Btn->isChecked() || Arpa2Btn->isChecked();
    in.bearingDown = BearingBtn->isChecked();
    in.alertPanelLevel = alertRefresh.AlertPanelLevel;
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
