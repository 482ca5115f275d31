/*
 * Turns key codes into chart, tool-bar and window commands. FindKeyCommand looks a code up in a
 * constant table of ranges whose rows name a handler. The handler takes the key, the shift state,
 * the panning point and the link to the main window from a KeyContext. It presses button pairs,
 * runs main window commands or changes shared state, and answers Done, or Leave where an open list
 * or calendar, for example, needs the key. The button, panning and daylight helpers ahead of the
 * unnamed namespace serve the handlers and can be called from elsewhere.
 */
#include "mainwindow/KeyCommands.h"

#include "alerts/AlarmManager.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/KeyCodes.h"
#include "common/ScaleControls.h"
#include "mainwindow/NamedWidgets.h"
#include "mainwindow/NavigationMarks.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/PaletteColours.h"
#include "platform/vcl/MessageBox.h"
#include "sensors/DeadReckoning.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/ShipGeometry.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/KeyboardFlags.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/ServiceMarkers.h"
#include "state/ShipClock.h"
#include "state/StartupSteps.h"
#include "state/UiColours.h"
#include "userdb/TDbObj.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

// The new state is the opposite of the top button's, and the side button is made to match it.
// Setting a button's state does not emit clicked, so the signal is sent by hand to run the
// command. Without a side button the top one stands in for both; without a top button nothing
// happens.
void ToggleCommand(QAbstractButton* top, QAbstractButton* side)
{
    if (!top)
        return;
    const bool down = !top->isChecked();
    if (side)
        SetPair(top, side, down);
    else
        SetPair(top, top, down);
    emit top->clicked(down);
}

void PressCommand(QAbstractButton* top, QAbstractButton* side)
{
    if (!top)
        return;
    // The state is read back for the signal because a button that is not checkable stays unchecked
    // and must report false.
    SetPair(top, side ? side : top, true);
    emit top->clicked(top->isChecked());
}

// A name that is not found gives a null button: a missing side button is tolerated, a missing top
// button makes the command do nothing.
void ToggleNamedCommand(QWidget& form, const char* top, const char* side)
{
    ToggleCommand(FindNamed<QAbstractButton>(&form, top),
                  side ? FindNamed<QAbstractButton>(&form, side) : nullptr);
}

void PressNamedCommand(QWidget& form, const char* top, const char* side)
{
    PressCommand(FindNamed<QAbstractButton>(&form, top),
                 side ? FindNamed<QAbstractButton>(&form, side) : nullptr);
}

// The automatic state is held in three places, the button pair, the chart tools and the chart
// following, which have to change together.
void SetAutoButtons(MainWindowLink& main, bool down)
{
    const MainControlPair autoPair = main.Control(MainControl::AutoBtn);
    SetPair(autoPair.top, autoPair.side, down);
    cursorModes.ChartTools.autoMode = down;
    ChartFollow.autoOn = down;
}

void PanMainView(MainWindowLink& main, TPoint at)
{
    // Following is switched off before the view is moved, and stays off even when the move fails.
    // The redraw age is reset only after a successful move.
    SetAutoButtons(main, false);
    if (g_map && g_map->SetCentreAtPoint(&at))
        ChartRedrawAge = 0;
}

void StepDaylight(MainWindowLink& main, int step)
{
    auto* top = static_cast<QComboBox*>(main.Area(MainArea::Daylight));
    auto* side = static_cast<QComboBox*>(main.Area(MainArea::Daylight2));
    // The index is held between 0 and 2: a step of 1 from index 2 stays at 2, and the command
    // still runs. The side box copies the top one, so both boxes must exist.
    top->setCurrentIndex(std::clamp(top->currentIndex() + step, 0, 2));
    side->setCurrentIndex(top->currentIndex());
    main.Run(MainCommand::DaylightChange);
}

namespace {

bool DroppedDown(const QComboBox* box)
{
    return box && box->view() && box->view()->isVisible();
}

QWidget& Window(const KeyContext& c)
{
    return *c.main.Window();
}

QComboBox* Combo(const KeyContext& c, MainArea which)
{
    // The cast is unchecked, so only areas that are combo boxes may be asked for.
    return static_cast<QComboBox*>(c.main.Area(which));
}

bool LogCalendarDroppedDown(const KeyContext& c)
{
    const auto* date = FindNamed<QDateTimeEdit>(&Window(c), "dtLogDate");
    return date && date->calendarPopup() && date->calendarWidget() && date->calendarWidget()->isVisible();
}

void CursorActionAt(KeyContext& c, QObject* sender, int button, TPoint at)
{
    c.main.CursorAction(sender, button, ModifiersOf(c.shift), at.x, at.y);
}

// The OK button of an entry bar, when the bar is shown: pressed, its command run.
bool FinishBar(KeyContext& c, const char* bar, const char* ok, int times = 1)
{
    // Visibility is tested once, before the first press, so a second press follows even if the
    // first one closed the bar.
    if (!NamedShown(&Window(c), bar))
        return false;
    for (int i = 0; i < times; ++i)
        PressNamedCommand(Window(c), ok, nullptr);
    return true;
}

// F7/F8: an open symbol or line bar finishes; else the symbol window's edit page opens and drawing starts.
void ToggleObjectDrawing(KeyContext& c, const char* bar, const char* ok, const char* editPage,
                         const char* draw)
{
    // An open bar gets its OK pressed twice and the key does nothing more. Otherwise the edit page
    // is clicked before drawing starts; without a symbol window only the draw button is pressed.
    if (FinishBar(c, bar, ok, 2))
        return;
    if (QWidget* symbols = FindNamedWidget(&Window(c), "SymbDlg"))
        if (auto* edit = symbols->findChild<QAbstractButton*>(QString::fromLatin1(editPage)))
            edit->click();
    PressNamedCommand(Window(c), draw, nullptr);
}

KeyResult Enter(KeyContext& c)
{
    // Acts at the chart cursor with button 0 and no sender, whereas the plus key does the same at
    // the chart centre.
    CursorActionAt(c, nullptr, 0, chartCursor.CursorPoint);
    return KeyResult::Done;
}

KeyResult Escape(KeyContext& c)
{
    if (QWidget* help = c.main.Area(MainArea::F1Panel))
        help->hide();
    c.main.Run(MainCommand::EndScreenTest);
    // Escape does not stop at the first thing it closes: each bar that is shown gets one OK, and
    // the alert key is handled after them.
    FinishBar(c, "RouteBar", "btnRtOk");
    FinishBar(c, "SymbBar", "btnSyOk");
    FinishBar(c, "LineBar", "btnLiOk");
    HandleAlertKey(true, false, 0);
    return KeyResult::Done;
}

KeyResult Space(KeyContext&)
{
    HandleAlertKey(false, false, 0);
    return KeyResult::Done;
}

KeyResult Zoom(KeyContext& c)
{
    if (LogCalendarDroppedDown(c))
        return KeyResult::Leave;
    // Page Up zooms out and Page Down zooms in.
    c.main.Run(c.key == vk::Prior ? MainCommand::ZoomOutBtnMouseDown : MainCommand::ZoomInBtnMouseDown,
               c.sender);
    return KeyResult::Done;
}

KeyResult Home(KeyContext& c)
{
    SetAutoButtons(c.main, true);
    return KeyResult::Done;
}

KeyResult PanSideways(KeyContext& c)
{
    QWidget& window = Window(c);
    // The arrows stay with the two boat fields while either has the focus, with the log calendar
    // while it is open, and with the offset panel while it is shown.
    if (NamedFocused(&window, "tbBoatOff") || NamedFocused(&window, "tbBoatSens") ||
        LogCalendarDroppedDown(c) || NamedShown(&window, "OffsetPanel"))
        return KeyResult::Leave;
    TPoint at = c.panPoint;
    // The moved point becomes the new centre: from x 400 with a step of 100, Left centres on 300.
    at.x += c.key == vk::Left ? -c.panStepX : c.panStepX;
    PanMainView(c.main, at);
    return KeyResult::Done;
}

KeyResult PanUpDown(KeyContext& c)
{
    // An open list uses the up and down keys to move its selection, so the chart must not pan
    // then.
    for (MainArea box : {MainArea::Daylight, MainArea::Daylight2, MainArea::DispMode, MainArea::DispMode2})
        if (DroppedDown(Combo(c, box)))
            return KeyResult::Leave;
    QWidget& window = Window(c);
    for (const char* name : {"cbFwd", "cbBoatVector", "cbSector"})
        if (DroppedDown(FindNamed<QComboBox>(&window, name)))
            return KeyResult::Leave;
    if (LogCalendarDroppedDown(c) || NamedShown(&window, "AlarmDlg"))
        return KeyResult::Leave;
    TPoint at = c.panPoint;
    // Screen y grows downwards, so Up subtracts the step.
    at.y += c.key == vk::Up ? -c.panStepY : c.panStepY;
    PanMainView(c.main, at);
    return KeyResult::Done;
}

KeyResult Insert(KeyContext& c)
{
    ToggleNamedCommand(Window(c), "btnPosition", nullptr);
    return KeyResult::Done;
}

KeyResult Delete(KeyContext& c)
{
    // Runs the same command as the digit 3, but switches the automatic state on first.
    SetAutoButtons(c.main, true);
    c.main.Run(MainCommand::StdExecute);
    return KeyResult::Done;
}

// Toggles a tool-bar pair and runs its command.
void TogglePair(const KeyContext& c, MainControl which)
{
    const MainControlPair pair = c.main.Control(which);
    ToggleCommand(pair.top, pair.side);
}

KeyResult Digit(KeyContext& c)
{
    switch (c.key) {
    case '0':
        TogglePair(c, MainControl::AisBtn);
        break;
    case '1':
    case '2': {
        // The list opens on the tool bar in use. Unlike the other digits, 1 and 2 answer Leave
        // after opening it.
        QComboBox* box = c.key == '1'
                             ? Combo(c, MainIniValues.UseToolBar2 ? MainArea::Daylight2 : MainArea::Daylight)
                             : Combo(c, MainIniValues.UseToolBar2 ? MainArea::DispMode2 : MainArea::DispMode);
        box->setFocus();
        box->showPopup();
        return KeyResult::Leave;
    }
    case '3':
        c.main.Run(MainCommand::StdExecute);
        break;
    case '4':
        // Shift with 4 swaps the palettes in service mode only; in every other case the digit
        // presses the user button.
        if (ServiceMarkers.ServiceMode && (c.shift & kShiftBit)) {
            if (!g_MapManager)
                break;
            // The flag is passed before it is flipped: with the standard palette selected, the
            // calibrated one is switched on and the flag becomes false. The view's colours are
            // applied again after that.
            g_MapManager->SetCalibratedPalette(c.flags.StandardPaletteSelected);
            c.flags.StandardPaletteSelected = !c.flags.StandardPaletteSelected;
            ApplyPaletteColoursOfView(UiColours.CurrentColourScheme, g_map);
        } else {
            const MainControlPair user = c.main.Control(MainControl::UserBtn);
            PressCommand(user.top, user.side);
        }
        break;
    case '5': {
        // The button and the docking window only; the button's own command is not run.
        const MainControlPair conning = c.main.Control(MainControl::ConningBtn);
        SetPair(conning.top, conning.side, !conning.top->isChecked());
        if (QWidget* docking = FindNamedWidget(&Window(c), "DockingForm"))
            docking->setVisible(conning.top->isChecked());
        break;
    }
    case '6':
        TogglePair(c, MainControl::WeatherBtn);
        break;
    case '7':
        TogglePair(c, MainControl::RadarBtn);
        break;
    case '8': {
        const MainControlPair bearing = c.main.Control(MainControl::BearingBtn);
        // Setting the pair emits no clicked here; the command is run through the main window
        // instead.
        SetPair(bearing.top, bearing.side, !bearing.top->isChecked());
        c.main.Run(MainCommand::BearingExecute);
        break;
    }
    case '9':
        TogglePair(c, MainControl::Arpa1Btn);
        break;
    default:
        break;
    }
    return KeyResult::Done;
}

KeyResult BandLetter(KeyContext& c)
{
    // Tested before the bands because D is also a band letter: without Ctrl it selects band 4.
    if (c.key == 'D' && (c.shift & kCtrlBit)) {
        const MainControlPair defaults = c.main.Control(MainControl::DefBtn);
        PressCommand(defaults.top, defaults.side);
        return KeyResult::Done;
    }
    // A gives band 1 and G band 7; band 0 belongs to the W key.
    c.main.UsageBandExecute(c.sender, 1 + (c.key - 'A'));
    return KeyResult::Done;
}

KeyResult Heartbeat(KeyContext& c)
{
    if (ServiceMarkers.ServiceMode)
        return KeyResult::Done;
    constexpr int kAll = kShiftBit | kAltBit | kCtrlBit;
    // All three modifiers have to be held to stop the heartbeat; Q with fewer of them lets it run
    // again.
    if ((c.shift & kAll) == kAll) {
        // Set before the message box, which holds this call until it is answered.
        c.flags.HeartbeatStopped = true;
        ShowMessageBox(nullptr, QStringLiteral("STOPPED !"), QStringLiteral("Heartbeat"),
                       MB_ICONERROR | MB_TASKMODAL);
    } else {
        c.flags.HeartbeatStopped = false;
    }
    return KeyResult::Done;
}

KeyResult DeadReckoning(KeyContext& c)
{
    // Switching off is tested first, so it works even when a live position has arrived or there is
    // no chart.
    if (mainWindowState.DeadReckoningActive) {
        mainWindowState.DeadReckoningActive = false;
        mainWindowState.DeadReckoningPanelShown = false;
        // The position state the panel gave the own ship goes with it.
        OwnShipState.fixQuality = 0;
        OwnShipState.talkerIndex = 0;
        if (QWidget* panel = c.main.Area(MainArea::DeadReckoning))
            panel->hide();
        for (MapView* view : {g_map, g_mini})
            if (view)
                view->ClearOwnShip();
        ChartRedrawPending = true;
        return KeyResult::Done;
    }
    // Dead reckoning does not start over a live position, and it needs the chart because the
    // chart's centre becomes its origin.
    if (mainWindowState.LivePositionReceived || !g_map)
        return KeyResult::Done;
    double scale = 0.0, rotation = 0.0;
    GeoPoint centre;
    g_map->GetState(&scale, &centre.lon, &centre.lat, &rotation, nullptr);
    SetDeadReckoningOrigin(centre, -1);
    mainWindowState.DeadReckoningActive = true;
    c.main.ShowDeadReckoningPanel();
    ComputeShipGeometryOffsets();
    ChartRedrawPending = true;
    return KeyResult::Done;
}

KeyResult ScreenTest(KeyContext& c)
{
    c.main.ScreenTestT(c.shift);
    return KeyResult::Done;
}

KeyResult Global(KeyContext& c)
{
    c.main.UsageBandExecute(c.sender, 0);
    return KeyResult::Done;
}

KeyResult DaylightKey(KeyContext& c)
{
    // The multiply key steps the daylight setting down and the divide key steps it up.
    StepDaylight(c.main, c.key == vk::Multiply ? -1 : 1);
    return KeyResult::Done;
}

KeyResult CentreAction(KeyContext& c)
{
    // Plus acts as button 0 and minus as button 1, both at the chart centre and not at the cursor.
    CursorActionAt(c, c.sender, c.key == vk::Add ? 0 : 1, ChartRedraw.ChartCentre);
    return KeyResult::Done;
}

KeyResult FunctionKey(KeyContext& c)
{
    QWidget& f = Window(c);
    // F1 gives 1 and F9 gives 9; F10 to F12 fall through to the default case.
    switch (c.key - vk::F1 + 1) {
    case 1: {
        QWidget* help = c.main.Area(MainArea::F1Panel);
        if (help->isVisible()) {
            help->hide();
        } else {
            help->show();
            help->raise();
        }
        break;
    }
    case 2:
        TogglePair(c, MainControl::QueryBtn);
        break;
    case 3:
        // The name-base program needs the cursor and position exchange library, which this system has not.
        break;
    case 4:
        PressNamedCommand(f, "btnLegend", nullptr);
        break;
    case 5: {
        const MainControlPair tools = c.main.Control(MainControl::ToolBtn);
        ToggleCommand(tools.top, tools.side);
        // The extra button is optional and copies the state the top button has after the toggle.
        if (auto* x = FindNamed<QAbstractButton>(&f, "ToolBtnX"))
            SetPair(x, x, tools.top->isChecked());
        break;
    }
    case 6:
        // An open route bar is finished with its OK; only when none is shown does F6 toggle the
        // route button.
        if (!FinishBar(c, "RouteBar", "btnRtOk"))
            ToggleNamedCommand(f, "RouteBtn", "RouteBtn2");
        break;
    case 7:
        ToggleObjectDrawing(c, "SymbBar", "btnSyOk", "btnEditSymb", "btnSyDraw");
        break;
    case 8:
        ToggleObjectDrawing(c, "LineBar", "btnLiOk", "btnEditLine", "btnLiDraw");
        break;
    case 9: {
        const int now = static_cast<int>(ShipTime());
        // At most one mark a minute: after a mark at second 1000, presses up to 1059 are ignored
        // and 1060 is accepted.
        if (now >= c.flags.LastTrackMarkTime + 60) {
            DbObj.TrackRecorder.EventMarkFlag = true; // the track recorder stores the next point now
            c.flags.LastTrackMarkTime = now;
        }
        break;
    }
    default:
        // F10 to F12 place own-ship marks, their kind the low byte of the key code: 'y', 'z', '{'.
        if (OwnShipMarksAllowed())
            c.main.PlaceOwnShipMark(static_cast<char>(c.key & 0xFF));
        break;
    }
    return KeyResult::Done;
}

// Both ends of a range belong to it, and the first matching row wins, so a new row must not
// overlap an earlier one. Keys sharing a handler have separate rows where another key's code lies
// between them, as Up does between Left and Right.
constexpr KeyCommand kKeyCommands[] = {
    {vk::Return, vk::Return, Enter},
    {vk::Escape, vk::Escape, Escape},
    {vk::Space, vk::Space, Space},
    {vk::Prior, vk::Next, Zoom},
    {vk::Home, vk::Home, Home},
    {vk::Left, vk::Left, PanSideways},
    {vk::Right, vk::Right, PanSideways},
    {vk::Up, vk::Up, PanUpDown},
    {vk::Down, vk::Down, PanUpDown},
    {vk::Insert, vk::Insert, Insert},
    {vk::Delete, vk::Delete, Delete},
    {'0', '9', Digit},
    {'A', 'G', BandLetter},
    {'Q', 'Q', Heartbeat},
    {'S', 'S', DeadReckoning},
    {'T', 'T', ScreenTest},
    {'W', 'W', Global},
    {vk::Multiply, vk::Multiply, DaylightKey},
    {vk::Divide, vk::Divide, DaylightKey},
    {vk::Add, vk::Add, CentreAction},
    {vk::Subtract, vk::Subtract, CentreAction},
    {vk::F1, vk::F12, FunctionKey},
};

} // namespace

// Returns a pointer into the constant table, which the caller must not free, or null for a key
// without a row: C finds the band letters, H finds nothing.
const KeyCommand* FindKeyCommand(int key)
{
    const auto row = std::find_if(std::begin(kKeyCommands), std::end(kKeyCommands),
                                  [key](const KeyCommand& c) { return key >= c.first && key <= c.last; });
    return row == std::end(kKeyCommands) ? nullptr : row;
}
