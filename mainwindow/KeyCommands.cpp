#include "mainwindow/KeyCommands.h"

#include "alerts/AlarmManager.h"
#include "app/ChartRedrawSteps.h"
#include "app/Form1.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/KeyCodes.h"
#include "common/ScaleControls.h"
#include "mainwindow/NamedWidgets.h"
#include "mainwindow/NavigationMarks.h"
#include "overlays/ChartFollowing.h"
#include "overlays/PaletteColours.h"
#include "platform/vcl/MessageBox.h"
#include "sensors/DeadReckoning.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/ShipGeometry.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/ServiceMarkers.h"
#include "state/ShipClock.h"
#include "state/StartupSteps.h"
#include "state/UiColours.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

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
    SetPair(top, side ? side : top, true);
    emit top->clicked(top->isChecked());
}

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

void SetAutoButtons(TForm1& form, bool down)
{
    SetPair(form.AutoBtn, form.AutoBtn2, down);
    ChartTools.autoMode = down;
    ChartFollow.autoOn = down;
}

void PanMainView(TForm1& form, TPoint at)
{
    SetAutoButtons(form, false);
    if (g_map && g_map->SetCentreAtPoint(&at))
        ChartRedrawAge = 0;
}

void StepDaylight(TForm1& form, int step)
{
    form.Daylight->setCurrentIndex(std::clamp(form.Daylight->currentIndex() + step, 0, 2));
    form.Daylight2->setCurrentIndex(form.Daylight->currentIndex());
    form.DaylightChange(nullptr);
}

namespace {

bool DroppedDown(const QComboBox* box)
{
    return box && box->view() && box->view()->isVisible();
}

bool LogCalendarDroppedDown(TForm1& form)
{
    const auto* date = FindNamed<QDateTimeEdit>(&form, "dtLogDate");
    return date && date->calendarPopup() && date->calendarWidget() && date->calendarWidget()->isVisible();
}

void CursorActionAt(KeyContext& c, QObject* sender, int button, TPoint at)
{
    c.form.CursorAction(sender, button, ModifiersOf(c.shift), at.x, at.y);
}

// The OK button of an entry bar, when the bar is shown: pressed, its command run.
bool FinishBar(KeyContext& c, const char* bar, const char* ok, int times = 1)
{
    if (!NamedShown(&c.form, bar))
        return false;
    for (int i = 0; i < times; ++i)
        PressNamedCommand(c.form, ok, nullptr);
    return true;
}

KeyResult Enter(KeyContext& c)
{
    CursorActionAt(c, nullptr, 0, CursorPoint);
    return KeyResult::Done;
}

KeyResult Escape(KeyContext& c)
{
    if (c.form.F1Panel)
        c.form.F1Panel->hide();
    c.form.EndScreenTest();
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
    if (LogCalendarDroppedDown(c.form))
        return KeyResult::Leave;
    if (c.key == vk::Prior)
        c.form.ZoomOutBtnMouseDown(c.sender, 0);
    else
        c.form.ZoomInBtnMouseDown(c.sender, 0);
    return KeyResult::Done;
}

KeyResult Home(KeyContext& c)
{
    SetAutoButtons(c.form, true);
    return KeyResult::Done;
}

KeyResult PanSideways(KeyContext& c)
{
    if (NamedFocused(&c.form, "tbBoatOff") || NamedFocused(&c.form, "tbBoatSens") ||
        LogCalendarDroppedDown(c.form) || NamedShown(&c.form, "OffsetPanel"))
        return KeyResult::Leave;
    TPoint at = c.panPoint;
    at.x += c.key == vk::Left ? -c.panStepX : c.panStepX;
    PanMainView(c.form, at);
    return KeyResult::Done;
}

KeyResult PanUpDown(KeyContext& c)
{
    TForm1& f = c.form;
    for (const QComboBox* box : {f.Daylight, f.Daylight2, f.DispMode, f.DispMode2})
        if (DroppedDown(box))
            return KeyResult::Leave;
    for (const char* name : {"cbFwd", "cbBoatVector", "cbSector"})
        if (DroppedDown(FindNamed<QComboBox>(&f, name)))
            return KeyResult::Leave;
    if (LogCalendarDroppedDown(f) || NamedShown(&f, "AlarmDlg"))
        return KeyResult::Leave;
    TPoint at = c.panPoint;
    at.y += c.key == vk::Up ? -c.panStepY : c.panStepY;
    PanMainView(f, at);
    return KeyResult::Done;
}

KeyResult Insert(KeyContext& c)
{
    ToggleNamedCommand(c.form, "btnPosition", nullptr);
    return KeyResult::Done;
}

KeyResult Delete(KeyContext& c)
{
    SetAutoButtons(c.form, true);
    c.form.StdExecute(nullptr);
    return KeyResult::Done;
}

KeyResult Digit(KeyContext& c)
{
    TForm1& f = c.form;
    switch (c.key) {
    case '0':
        ToggleCommand(f.AisBtn, f.AisBtn2);
        break;
    case '1':
    case '2': {
        QComboBox* box = c.key == '1' ? (UseToolBar2 ? f.Daylight2 : f.Daylight)
                                      : (UseToolBar2 ? f.DispMode2 : f.DispMode);
        box->setFocus();
        box->showPopup();
        return KeyResult::Leave;
    }
    case '3':
        f.StdExecute(nullptr);
        break;
    case '4':
        if (ServiceMode && (c.shift & kShiftBit)) {
            if (!g_MapManager)
                break;
            g_MapManager->SetCalibratedPalette(f.StandardPaletteSelected);
            f.StandardPaletteSelected = !f.StandardPaletteSelected;
            ApplyPaletteColoursOfView(CurrentColourScheme, g_map);
        } else {
            PressCommand(f.UserBtn, f.UserBtn2);
        }
        break;
    case '5': {
        // The button and the docking window only; the button's own command is not run.
        SetPair(f.ConningBtn, f.ConningBtn2, !f.ConningBtn->isChecked());
        if (QWidget* docking = FindNamedWidget(&f, "DockingForm"))
            docking->setVisible(f.ConningBtn->isChecked());
        break;
    }
    case '6':
        ToggleCommand(f.WeatherBtn, f.WeatherBtn2);
        break;
    case '7':
        ToggleCommand(f.RadarBtn, f.RadarBtn2);
        break;
    case '8':
        SetPair(f.BearingBtn, f.BearingBtn2, !f.BearingBtn->isChecked());
        f.BearingExecute(nullptr);
        break;
    case '9':
        ToggleCommand(f.Arpa1Btn, f.Arpa1Btn2);
        break;
    default:
        break;
    }
    return KeyResult::Done;
}

KeyResult BandLetter(KeyContext& c)
{
    if (c.key == 'D' && (c.shift & kCtrlBit)) {
        PressCommand(c.form.DefBtn, c.form.DefBtn2);
        return KeyResult::Done;
    }
    c.form.UsageBandExecute(c.sender, 1 + (c.key - 'A'));
    return KeyResult::Done;
}

KeyResult Heartbeat(KeyContext& c)
{
    if (ServiceMode)
        return KeyResult::Done;
    constexpr int kAll = kShiftBit | kAltBit | kCtrlBit;
    if ((c.shift & kAll) == kAll) {
        c.form.HeartbeatStopped = true;
        ShowMessageBox(nullptr, QStringLiteral("STOPPED !"), QStringLiteral("Heartbeat"),
                       MB_ICONERROR | MB_TASKMODAL);
    } else {
        c.form.HeartbeatStopped = false;
    }
    return KeyResult::Done;
}

KeyResult DeadReckoning(KeyContext& c)
{
    TForm1& f = c.form;
    if (DeadReckoningActive) {
        DeadReckoningActive = false;
        DeadReckoningPanelShown = false;
        if (f.pnDR)
            f.pnDR->hide();
        for (MapView* view : {g_map, g_mini})
            if (view)
                view->ClearOwnShip();
        ChartRedrawPending = true;
        return KeyResult::Done;
    }
    if (LivePositionReceived || !g_map)
        return KeyResult::Done;
    double scale = 0.0, rotation = 0.0;
    GeoPoint centre;
    g_map->GetState(&scale, &centre.lon, &centre.lat, &rotation, nullptr);
    SetDeadReckoningOrigin(centre, -1);
    DeadReckoningActive = true;
    f.ShowDeadReckoningPanel();
    ComputeShipGeometryOffsets();
    ChartRedrawPending = true;
    return KeyResult::Done;
}

KeyResult ScreenTest(KeyContext& c)
{
    c.form.ScreenTestT(c.shift);
    return KeyResult::Done;
}

KeyResult Global(KeyContext& c)
{
    c.form.GlobalExecute(c.sender);
    return KeyResult::Done;
}

KeyResult DaylightKey(KeyContext& c)
{
    StepDaylight(c.form, c.key == vk::Multiply ? -1 : 1);
    return KeyResult::Done;
}

KeyResult CentreAction(KeyContext& c)
{
    CursorActionAt(c, c.sender, c.key == vk::Add ? 0 : 1, ChartCentre);
    return KeyResult::Done;
}

KeyResult FunctionKey(KeyContext& c)
{
    TForm1& f = c.form;
    switch (c.key - vk::F1 + 1) {
    case 1:
        if (f.F1Panel->isVisible()) {
            f.F1Panel->hide();
        } else {
            f.F1Panel->show();
            f.F1Panel->raise();
        }
        break;
    case 2:
        ToggleCommand(f.QueryBtn, f.QueryBtn2);
        break;
    case 3:
        // The name-base program needs the cursor and position exchange library, which this system has not.
        break;
    case 4:
        PressNamedCommand(f, "btnLegend", nullptr);
        break;
    case 5:
        ToggleCommand(f.ToolBtn, f.ToolBtn2);
        if (auto* x = FindNamed<QAbstractButton>(&f, "ToolBtnX"))
            SetPair(x, x, f.ToolBtn->isChecked());
        break;
    case 6:
        if (!FinishBar(c, "RouteBar", "btnRtOk"))
            ToggleNamedCommand(f, "RouteBtn", "RouteBtn2");
        break;
    case 7:
        if (!FinishBar(c, "SymbBar", "btnSyOk", 2)) {
            if (QWidget* symbols = FindNamedWidget(&f, "SymbDlg"))
                if (auto* edit = symbols->findChild<QAbstractButton*>(QStringLiteral("btnEditSymb")))
                    edit->click();
            PressNamedCommand(f, "btnSyDraw", nullptr);
        }
        break;
    case 8:
        if (!FinishBar(c, "LineBar", "btnLiOk", 2)) {
            if (QWidget* symbols = FindNamedWidget(&f, "SymbDlg"))
                if (auto* edit = symbols->findChild<QAbstractButton*>(QStringLiteral("btnEditLine")))
                    edit->click();
            PressNamedCommand(f, "btnLiDraw", nullptr);
        }
        break;
    case 9: {
        const int now = static_cast<int>(ShipTime());
        if (now >= f.LastTrackMarkTime + 60) {
            f.TrackMarkRequest = true;
            f.LastTrackMarkTime = now;
        }
        break;
    }
    default:
        // F10 to F12 place own-ship marks, their kind the low byte of the key code: 'y', 'z', '{'.
        if (OwnShipMarksAllowed())
            PlaceOwnShipMark(f, static_cast<char>(c.key & 0xFF));
        break;
    }
    return KeyResult::Done;
}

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

const KeyCommand* FindKeyCommand(int key)
{
    const auto row = std::find_if(std::begin(kKeyCommands), std::end(kKeyCommands),
                                  [key](const KeyCommand& c) { return key >= c.first && key <= c.last; });
    return row == std::end(kKeyCommands) ? nullptr : row;
}
