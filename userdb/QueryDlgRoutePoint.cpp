// The information window's "Warning before wp." of a route's waypoint or critical point, and the critical
// point made from a picked leg: shown from the store, written to the store and to the route in memory.
#include "state/CursorModes.h"
#include "state/RouteRecords.h"
#include "userdb/QueryDlg.h"
#include "userdb/RoutePointWarning.h"
#include "userdb/StoredWaypointWrite.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

constexpr int kFirstCriticalPointQueryDlgRoutePoint = 500;

bool CriticalPointPicked()
{
    return !UserDrawing.UserPick.legPicked &&
           UserDrawing.UserPick.pickedPointIndex >= kFirstCriticalPointQueryDlgRoutePoint;
}

// A waypoint of a route loaded "Retour" has no direction flag.
bool LoadedReversed(const R_typ& route, int index)
{
    return index >= 0 && index < route.count && route.wp[static_cast<std::size_t>(index)].forward == 0;
}

WP_typ* Slot(R_typ* route, int index)
{
    if (!route || index < 0 || index >= kRouteSlotCount)
        return nullptr;
    return &route->wp[static_cast<std::size_t>(index)];
}

} // namespace

// The buffered route that holds the picked route, or null when it is only stored.
R_typ* TQueryDlg::PickedRouteInMemory() const
{
    for (R_typ* r : {CurrentRoute, &PrimaryRoute, &SecondaryRoute})
        if (r && r->id != 0 && r->id == static_cast<std::uint32_t>(DbObj.PickedObjectRecord.id))
            return r;
    return nullptr;
}

// The stored number of the picked waypoint or critical point; for a leg, of the waypoint that starts it in
// the slot (on a route loaded reversed, the one that ends it in the store).
int TQueryDlg::PickedPointNumber() const
{
    const int index = UserDrawing.UserPick.pickedPointIndex;
    R_typ* route = PickedRouteInMemory();
    if (CriticalPointPicked()) {
        const WP_typ* w = Slot(route, index);
        return w ? w->turnRadius : -1; // an extra point keeps its stored number there
    }
    if (route && index < route->count)
        return StoredPointNumber(*route, index, !LoadedReversed(*route, index));
    return index + 1;
}

ObjectPickDetail TQueryDlg::PickDetail() const
{
    ObjectPickDetail d;
    d.pointIndex = UserDrawing.UserPick.pickedPointIndex;
    d.legPicked = UserDrawing.UserPick.legPicked;
    if (DbObj.PickedObjectRecord.kind != kObjRoute)
        return d;
    d.storedNumber = PickedPointNumber();
    if (const R_typ* route = PickedRouteInMemory()) {
        d.reversed = d.pointIndex < route->count && LoadedReversed(*route, d.pointIndex);
        d.extended = route->extended;
        d.heldLength = route->length;
        d.heldCount = route->count;
    }
    return d;
}

void TQueryDlg::FillWarning()
{
    const UserObjectRecord& r = DbObj.PickedObjectRecord;
    const bool route = r.kind == kObjRoute;
    pnWarning->setVisible(route || r.kind == kObjReceived8);
    for (QWidget* w : std::initializer_list<QWidget*>{ckWarning, seMinutes, rbMinutes, rbNm})
        w->setVisible(route);
    if (!route)
        return;
    warning_ = PointWarning{};
    if (!UserDrawing.UserPick.legPicked)
        ReadPointWarning(r.id, PickedPointNumber(), &warning_);
    const bool waypoint = !UserDrawing.UserPick.legPicked;
    ckWarning->setChecked(waypoint && warning_.mode > 0);
    (warning_.mode == 2 ? rbNm : rbMinutes)->setChecked(true);
    seMinutes->setValue(warning_.value);
    seMinutes->setVisible(ckWarning->isChecked() && waypoint);
    rbMinutes->setVisible(seMinutes->isVisibleTo(this));
    rbNm->setVisible(seMinutes->isVisibleTo(this));
    const R_typ* inMemory = PickedRouteInMemory();
    const bool extended = inMemory && inMemory->extended;
    // The first point keeps the route's defaults where the others keep their warning.
    const bool firstPoint = waypoint && !CriticalPointPicked() && PickedPointNumber() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{ckWarning, seMinutes, rbMinutes, rbNm})
        w->setEnabled(!extended && !firstPoint);
}

void TQueryDlg::ckWarningClick()
{
    if (filling_)
        return;
    warning_.mode = !ckWarning->isChecked() ? 0 : rbNm->isChecked() ? 2 : 1;
    // A leg has no value of its own yet: the spin edit shows for it too once the box is checked.
    for (QWidget* w : std::initializer_list<QWidget*>{seMinutes, rbMinutes, rbNm})
        w->setVisible(ckWarning->isChecked());
    SettingsChanged = true;
}

void TQueryDlg::seMinutesChange()
{
    if (filling_)
        return;
    warning_.value = seMinutes->value();
    if (WP_typ* w = Slot(PickedRouteInMemory(), UserDrawing.UserPick.pickedPointIndex);
        w && !UserDrawing.UserPick.legPicked)
        w->cpAlerted = 0; // the changed warning is given again
    SettingsChanged = true;
}

void TQueryDlg::StoreWarning()
{
    const std::int32_t id = DbObj.PickedObjectRecord.id;
    R_typ* route = PickedRouteInMemory();
    const int index = UserDrawing.UserPick.pickedPointIndex;
    if (UserDrawing.UserPick.legPicked) {
        // A new critical point where the leg was picked, measured back from the leg's end in the store: on a
        // route loaded reversed that end is the slot's leg start, and the stored leg starts at the next slot.
        if (!route || index < 0 || index + 1 >= route->count || warning_.mode == 0)
            return;
        const bool reversed = LoadedReversed(*route, index);
        const WP_typ& end = *Slot(route, reversed ? index : index + 1);
        const int legStart = StoredPointNumber(*route, reversed ? index + 1 : index, !reversed);
        const int number = AddCriticalPoint(id, legStart, pickedAt_, end.Position(), warning_);
        if (number < 0)
            return;
        cursorModes.chartQuery.PickedWaypointNumber = number;
        ReloadBufferedRoute(*route);
        ChartRedrawPending = true;
        return;
    }
    const int number = PickedPointNumber();
    if (CriticalPointPicked() && warning_.mode == 0) {
        // A critical point without its warning is no longer in use.
        if (DeleteCriticalPoint(id, number) && route)
            ReloadBufferedRoute(*route);
        ChartRedrawPending = true;
        return;
    }
    if (!WritePointWarning(id, number, warning_))
        return;
    if (WP_typ* w = Slot(route, index)) {
        w->warnKind = static_cast<std::int16_t>(warning_.mode);
        w->warnValue = static_cast<std::uint16_t>(warning_.value);
    }
    ChartRedrawPending = true;
}
