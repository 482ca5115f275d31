// The mariner's own objects: the symbol and line tools, entry, selection, information, import and export.
#include "alerts/AlarmManager.h"
#include "mainwindow/EventMarkEntry.h"
#include "mainwindow/Form1.h"
#include "mainwindow/UserLineEditing.h"
#include "overlays/OwnShipLayer.h"
#include "overlays/UserObjectLayer.h"
#include "overlays/ViewOverlayContext.h"
#include "safety/LookAheadChoices.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"
#include "targets/TargetHooks.h"
#include "userdb/CrossingAlarms.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserObjectEntry.h"
#include "windows/userdb/SymbDlg.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>

namespace {

constexpr int kDangerObjectAlert = 267;
// Raise and Clear in CheckMarinersDangerObjects are given this key and alert number together, so
// the clear names the same alarm as the raise.
constexpr int kDangerObjectKey = 1267;

// Keeps the chart click's view of the line bar as it is shown and hidden.
class LineBarWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt changes the visible state before it delivers either event, so isVisible() already
        // gives the new state. The cast holds because the watcher is installed on LineBar alone.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            cursorModes.ChartTools.lineBarVisible = static_cast<QWidget*>(watched)->isVisible();
        // False lets the bar handle the event itself.
        return false;
    }
};

void ObjectsChanged()
{
    InvalidateUserObjectLayer();
    ChartRedrawPending = true;
}

constexpr int kCalculatorFixSymbol = 54;
constexpr int kCalculatorFixGroup = 4;

// The calculator places its fixes itself while it runs two lines of position into dead reckoning.
bool CalculatorPlacesFixes()
{
    QWidget* calc = FindToolWindow("MarCalc");
    if (!calc)
        return false;
    // A button that is not found counts as not pressed.
    auto down = [calc](const char* name) {
        auto* b = calc->findChild<QAbstractButton*>(QString::fromLatin1(name));
        return b && b->isChecked();
    };
    return (down("btnAutoLop") || down("btnAutoLop2")) && down("ckAutoDr");
}

void InstallUserObjectServices()
{
    cursorRows.CursorServiceHooks.addEventMark = [](int lon, int lat, int symbol, int colour) {
        AddEventMark(GeoPoint{lon, lat}, symbol, colour);
    };
    // The arguments go unused: the symbol appears through a redraw of the whole object layer.
    cursorRows.CursorServiceHooks.drawEventSymbol = [](int, int, int, int) { ObjectsChanged(); };
    cursorRows.CursorServiceHooks.moveHeldSymbol = [](int id, int lon, int lat, int symbol, int colour) {
        // The redraw follows even a failed move; the caller learns the outcome from the returned
        // value.
        const bool moved = MoveUserSymbol(id, GeoPoint{lon, lat}, symbol, colour);
        ObjectsChanged();
        return moved;
    };
    cursorRows.CursorServiceHooks.updateUserObjectType = [] {
        SetUserObjectType(DbObj.PickedObjectRecord.id, SetupParameters.track_colour);
        ObjectsChanged();
    };
    // Targets whose predicted movement crosses an alarm object.
    TargetHooks.findCrossedObject = [](const GeoPoint& from, const GeoPoint& to) {
        // A movement has no width, so each end is given twice: from A to B becomes the
        // four-cornered area A, A, B, B, the form FindCrossedObject also takes for the own-ship
        // swath.
        const GeoPoint movement[4] = {from, from, to, to};
        return FindCrossedObject(movement, false);
    };
}

} // namespace

void TForm1::CreateUserObjectTools()
{
    CreateSymbolBar();
    CreateLineBar();
    // LineBar must exist by now. It owns the watcher, which is deleted with it.
    LineBar->installEventFilter(new LineBarWatch(LineBar));
    InstallUserObjectServices();
    InstallUserLineRows();
    SetCursorRowHandler(CursorRow::SymbolFinish, [this](const CursorClick&) {
        SyOkExecute(nullptr);
        return true;
    });
    SetCursorRowHandler(CursorRow::LineFinish, [this](const CursorClick&) {
        LiOkExecute(nullptr);
        return true;
    });
}

void TForm1::LoadUserObjectToolsInitials()
{
    LoadObjectFilterFromSettings();
    ApplyQuickSymbolPictures();
}

std::int32_t AddEventMark(const GeoPoint& at, int symbol, int group)
{
    const UserObjectRecord r =
        AddUserSymbol(at, symbol, group, static_cast<std::uint32_t>(tickClock.TickTime));
    // Id 0 means no symbol was added, and callers get the same 0 back.
    if (r.id == 0)
        return 0;
    // The flag set here also keeps the information window below from opening.
    if (ShowNewObjectInFilter(group, true))
        ChartRedrawPending = true;
    // This return comes after the filter step, so a calculator fix can still cause a redraw but
    // never opens the information window.
    if (symbol == kCalculatorFixSymbol && group == kCalculatorFixGroup && CalculatorPlacesFixes())
        return r.id;
    // Named marks (man overboard) need no information, and a coming redraw would cover the window.
    if (r.name[0] == 0 && !ChartRedrawPending) {
        DbObj.PickedObjectRecord = r;
        SetToolWindowVisible("QueryDlg", true);
    }
    return r.id;
}

void TForm1::UserObjectToolsSecondTick()
{
    // A delayed redraw of the user objects: several changes in a row give one picture.
    int& delay = mainWindowState.ObjectRedrawCountdown;
    // A countdown of 3 falls to 2, 1, 0 and redraws on the third tick; at 0 it rests. Setting it
    // again before then restarts the wait.
    if (delay > 0 && --delay == 0) {
        InvalidateUserObjectLayer();
        mainWindowState.ChartRedrawRequest = true;
    }
    CheckMarinersDangerObjects();
}

void TForm1::CheckMarinersDangerObjects()
{
    if (!AlarmMgr)
        return;
    const OwnShipLayerInput own = CurrentOwnShip();
    bool crossed = false;
    // Without a valid position crossed stays false, so a standing alarm is cleared.
    if (own.positionValid) {
        const TSetupParameters& s = SetupParameters;
        GeoPoint swath[4];
        // The swath's length grows with speed: a safe_fwd_value of 360 at sog 10 gives 360 * 10 /
        // 3600.0 = 1.0.
        OwnShipSwath(own.position, own.cog, s.safe_fwd_value * own.sog / 3600.0,
                     SectorHalfWidthOfChoice(s.safe_sector), swath);
        crossed = FindCrossedObject(swath, true) == 1;
    }
    // One of the two calls is made on every check, so the alarm ends by itself once the swath no
    // longer meets a danger object.
    if (crossed)
        AlarmMgr->Raise(kDangerObjectKey, kDangerObjectAlert, "", nullptr, "Mariners danger object");
    else
        AlarmMgr->Clear(kDangerObjectKey, kDangerObjectAlert);
}
