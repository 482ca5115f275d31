// Editing in the waypoint grid: typed cells, Tab order, Insert and Delete, mouse toggles and the wheel, and
// the edit applied to the route and its stored form.
#include "routes/WpDlg.h"

#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "routes/GridPositionText.h"
#include "routes/RouteComputation.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteMonitoringState.h"
#include "routes/WpGridDelegate.h"
#include "sensors/OperatorKey.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/OutputSettings.h"
#include "sensors/SensorDataAge.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "userdb/QueryDlg.h"
#include "userdb/StoredWaypointWrite.h"
#include "userdb/TDbObj.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numbers>

namespace {

// Turns keys, clicks and wheel steps in the waypoint grid into changes of CurrentRoute. An edit
// waits in editRow, editCol and editText with typing set, until ApplyCellEdit parses the text by
// column, writes the waypoint, hands it to WriteBackWaypoint, recomputes the geometry and has
// UpdateRoute refill the grid. The order matters, because UpdateRoute calls ApplyCellEdit for a
// pending edit and gives up while typing is set, so the flags must be cleared first. Row numbers
// passed between these methods count from 1; waypoint indexes and Qt's rows count from 0.
WP_typ& Wp(R_typ& route, int i)
{
    return route.wp[static_cast<std::size_t>(i)];
}

// The number at the start of a cell text ("12.5 kn", "0,35"); 0 when there is none.
double CellValue(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    int end = 0;
    while (end < t.size() &&
           (t[end].isDigit() || t[end] == u'.' || (end == 0 && (t[end] == u'-' || t[end] == u'+'))))
        ++end;
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok ? v : 0.0;
}

// A position text of the grid (latitude " DD° MM.mmm' N", longitude "DDD° MM.mmm' E") in engine units.
std::int32_t PositionOf(const QString& text, bool longitude)
{
    const GridPosition p = ReadGridPosition(text, longitude);
    // The added 0.000008 degrees are 0.00048 minutes, just under half of the last digit of the
    // text, so the value lies inside the typed thousandth and not on its lower edge. It is added
    // before the sign is set and so points away from zero in both hemispheres.
    double value = p.degrees + p.minutes / 60.0 + p.thousandths / 60000.0 + 0.000008;
    if (p.hemisphere == (longitude ? u'W' : u'S'))
        value = -value;
    return deg2nrm(value);
}

// Without a main window or its button the mode counts as off.
bool AutoModeOn()
{
    const QAbstractButton* autoBtn = MainWindow() ? MainWindow()->Control(MainControl::AutoBtn).top : nullptr;
    return autoBtn && autoBtn->isChecked();
}

} // namespace

// Gives 0 when the grid has no current cell, since Qt then reports -1; row tests such as row < 1
// or row > 1 reject that.
int TWpDlg::CurrentGridRow() const
{
    return Grid->currentRow() + 1;
}

int TWpDlg::CurrentGridCol() const
{
    return Grid->currentColumn();
}

// Says which columns can hold the selection; CellSelected moves the selection away from the
// others. The position columns open only while the waypoint editing box is ticked.
bool TWpDlg::Selectable(int col) const
{
    if (col == kColLegIcon || col == kColDistance || col == kColCourse || col == kColNotes ||
        col == kColNumber || col == kColIconCode)
        return false;
    if ((col == kColLat || col == kColLon) && !ckEditWp->isChecked())
        return false;
    const R_typ& r = *CurrentRoute;
    // In a ready route one leg of type 1 is enough to lock the columns before kColSpeed on all
    // rows, even with the editing box ticked.
    if (r.mode == kRouteReady && col < kColSpeed)
        for (int i = 0; i < r.count; ++i)
            if (r.wp[static_cast<std::size_t>(i)].legType == 1)
                return false;
    return true;
}

void TWpDlg::StartNewRoute()
{
    // The row must exist first, because SelectCell ignores a row beyond the row count.
    SetRowCount(1);
    // Without a current column Qt gives -1, which becomes column 0 here.
    SelectCell(1, std::max(0, Grid->currentColumn()));
}

void TWpDlg::SelectCell(int row, int col)
{
    if (row < 1 || row > Grid->rowCount())
        return;
    // CellSelected returns at once while selecting_ is set, so a selection made by code neither
    // applies an edit nor opens the notes. For the same reason selRow and selCol are set here by
    // hand.
    selecting_ = true;
    Grid->setCurrentCell(row - 1, col);
    selecting_ = false;
    selRow = row;
    selCol = col;
}

void TWpDlg::CellSelected(int row, int col, int oldRow, int oldCol)
{
    if (selecting_ || row < 1)
        return;
    // The typed text still belongs to editRow and editCol, so it is applied there before the
    // selection settles on the new cell.
    if (editPending && typing) {
        ApplyCellEdit();
        refreshPause = 1;
    }
    // The notes are edited in the waypoint's information.
    if (col == kColNotes && row <= CurrentRoute->count) {
        // The query goes by the waypoint's own number, not by its row in the grid.
        const int number = Wp(*CurrentRoute, row - 1).number;
        TQueryDlg::ShowRoutePoint(static_cast<std::int32_t>(CurrentRoute->id), number - 1, number);
    }
    if (!Selectable(col)) {
        // The new row is kept and only the column is corrected: a step from the longitude of row 3
        // onto the course of row 4 ends on the longitude of row 4. If the old column cannot be
        // selected either, the speed column is used, which passes all tests in Selectable.
        selecting_ = true;
        if (oldRow >= 1 && Selectable(oldCol))
            Grid->setCurrentCell(row - 1, oldCol);
        else
            Grid->setCurrentCell(row - 1, kColSpeed);
        selecting_ = false;
    }
    // Read back from the grid, because the cell may have been changed just above and no longer
    // match the arguments.
    selRow = CurrentGridRow();
    selCol = CurrentGridCol();
}

void TWpDlg::CentreWhenOffChart(int i)
{
    R_typ& r = *CurrentRoute;
    MainWindowLink* main = MainWindow();
    if (i < 0 || i >= r.count || !g_map || !main)
        return;
    WP_typ& w = Wp(r, i);
    // A latitude or longitude of exactly 0 counts as a position not yet entered, as it does in
    // ApplyCellEdit. The chart also stays put in auto mode and while a waypoint is being dragged.
    if (w.lat == 0 || w.lon == 0 || AutoModeOn() || cursorModes.DraggedWaypoint > 0)
        return;
    const QWidget* box = main->ChartBox() ? main->ChartBox() : main->ChartArea();
    // screenPos is compared in the coordinates of the chart widget; a waypoint already in view
    // leaves the chart where it is.
    if (box && box->rect().contains(w.screenPos[0], w.screenPos[1]))
        return;
    const GeoPoint at = w.Position();
    g_map->SetCentre(&at);
    TPoint p{};
    // Recentring moves the waypoint on the screen, so its stored place is renewed; the next call
    // would otherwise test the old one.
    if (g_map->GeoToPoint(&at, &p)) {
        w.screenPos[0] = p.x;
        w.screenPos[1] = p.y;
    }
}

// The mouse pointer onto waypoint i on the chart.
void TWpDlg::PointAtWaypoint(int i)
{
    const R_typ& r = *CurrentRoute;
    MainWindowLink* main = MainWindow();
    const QWidget* box = main ? (main->ChartBox() ? main->ChartBox() : main->ChartArea()) : nullptr;
    if (i < 0 || i >= r.count || !box)
        return;
    const GeoPoint at = r.wp[static_cast<std::size_t>(i)].Position();
    TPoint p{};
    // The chart gives widget coordinates while QCursor::setPos wants screen coordinates. If the
    // position cannot be converted, the pointer stays.
    if (g_map && g_map->GeoToPoint(&at, &p))
        QCursor::setPos(box->mapToGlobal(QPoint(p.x, p.y)));
}

// Keys of the grid when no cell is being typed: Insert, Delete, Tab, Escape, Shift.
bool TWpDlg::GridKeyDown(QKeyEvent* key)
{
    if (NoteOperatorKey())
        return true;
    const int col = CurrentGridCol();
    const int row = CurrentGridRow();
    switch (key->key()) {
    case Qt::Key_Shift:
        shiftDown = true;
        return false;
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Tab:
        return TabPressed(false);
    case Qt::Key_Backtab:
        return TabPressed(true);
    case Qt::Key_Insert:
        // A new waypoint goes between this row and the one above, so row 1 has no place for it.
        // The key is used up even when nothing is inserted.
        if (col >= kColLat && ckEditWp->isChecked() && row > 1)
            InsertWaypoint(row);
        return true;
    case Qt::Key_Delete:
        // Row 1 is excluded, so the start of the route cannot be deleted by key.
        if (col >= kColLat && ckEditWp->isChecked() && row > 1)
            DeleteWaypoint(row);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

// Keys of the in-place editor.
bool TWpDlg::EditorKey(QObject* editor, QKeyEvent* key)
{
    if (NoteOperatorKey())
        return true;
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Marks that the editor has been in use. CellSelected, TabPressed and UpdateRoute apply the
    // text only when typing is set as well.
    editPending = true;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (line) {
            // The text is taken as displayed because arrival times are read by fixed character
            // places; a lost blank would shift the digits.
            editText = line->displayText();
            editCol = CurrentGridCol();
            editRow = CurrentGridRow();
        }
        EnterPressed();
        return true;
    case Qt::Key_Escape:
        // Hiding applies what was typed.
        if (line)
            editText = line->displayText();
        hide();
        return true;
    case Qt::Key_Tab:
        return TabPressed(false);
    case Qt::Key_Backtab:
        return TabPressed(true);
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // These arrows apply the typed text but do not move to another cell. The left arrow is not
        // among them and falls through to the editor.
        if (typing) {
            if (line)
                editText = line->displayText();
            ApplyCellEdit();
        }
        return true;
    default:
        break;
    }
    const QString letter = key->text().toUpper();
    const int col = CurrentGridCol();
    if ((col == kColLat && (letter == u"N" || letter == u"S")) ||
        (col == kColLon && (letter == u"E" || letter == u"W"))) {
        // The hemisphere completes the position: Enter follows the letter.
        typing = true;
        // The Return is queued, not handled at once: this call returns false, the editor takes in
        // the letter, and then Return reads the complete position. Qt owns the posted event and
        // deletes it.
        QCoreApplication::postEvent(
            editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    }
    return false;
}

void TWpDlg::EnterPressed()
{
    // Row and column are kept first, so the later steps refer to the cell that was typed in,
    // wherever the selection is by then.
    const int row = editRow;
    const int col = editCol;
    ApplyCellEdit();
    // The editor is found by its object name, and the cast relies on the grid's item delegate
    // being a WpGridDelegate.
    if (QLineEdit* editor = Grid->findChild<QLineEdit*>(QStringLiteral("GridEditor")))
        static_cast<WpGridDelegate*>(Grid->itemDelegate())->Close(editor);
    Grid->setFocus();
    // The chart is centred before the pointer is placed, since centring changes where the waypoint
    // lies on the screen.
    CentreWhenOffChart(row - 1);
    PointAtWaypoint(row - 1);
    // Enter walks through positions: the latitude of row 4 leads to its longitude, and that to the
    // latitude of row 5. On the last row's longitude and in the other columns the selection stays.
    if (col == kColLat)
        SelectCell(row, kColLon);
    else if (col == kColLon && row < Grid->rowCount())
        SelectCell(row + 1, kColLat);
    else
        SelectCell(row, col);
    refreshPause = 1;
}

bool TWpDlg::TabPressed(bool back)
{
    int row = CurrentGridRow();
    int col = CurrentGridCol();
    // Outside the columns from latitude to stay the key is not taken and the result is false.
    if (col < kColLat || col > kColStay)
        return false;
    // Applied before the move, while editRow and editCol still name the cell that was typed in.
    if (editPending && typing) {
        if (auto* line = Grid->findChild<QLineEdit*>(QStringLiteral("GridEditor")))
            editText = line->displayText();
        ApplyCellEdit();
    }
    const bool edit = ckEditWp->isChecked();
    const int rows = Grid->rowCount();
    if (!back) {
        // Forward order is latitude, longitude, speed and on to stay, then the next row. Without
        // editing a row begins at speed. On the last row's stay column nothing moves.
        if (col == kColLat && edit)
            col = kColLon;
        else if (col <= kColDistance + 1)
            col = kColSpeed;
        else if (col < kColStay)
            ++col;
        else if (row < rows) {
            ++row;
            col = edit ? kColLat : kColSpeed;
            CentreWhenOffChart(row - 1);
        }
    } else {
        // The start of a row is the latitude while editing; otherwise all columns up to speed
        // count as the start. From there the way back leads to the stay column of the row above,
        // and row 1 keeps its cell.
        const bool first = edit ? col == kColLat : col <= kColSpeed;
        if (first) {
            if (row >= 2) {
                --row;
                col = kColStay;
                CentreWhenOffChart(row - 1);
            }
        } else if (edit && col >= kColDistance && col <= kColSpeed) {
            col = kColLon;
        } else if (edit && col == kColLon) {
            col = kColLat;
        } else if (col >= kColLane) {
            --col;
        }
    }
    SelectCell(row, col);
    Grid->setFocus();
    return true;
}

void TWpDlg::InsertWaypoint(int row)
{
    R_typ& r = *CurrentRoute;
    // Needs a waypoint on both sides, so row runs from 2 to r.count, and a free slot below
    // kMaxRouteWaypoints.
    if (r.mode != kRouteEdited || r.count >= kMaxRouteWaypoints || row < 2 || row > r.count)
        return;
    const WP_typ& a = Wp(r, row - 2);
    const WP_typ& b = Wp(r, row - 1);
    // Summed in 64 bits, since two large 32-bit coordinates overflow: 2000000000 + 1000000000 is
    // beyond the 32-bit limit, while half of it, 1500000000, fits. The mean is taken now because b
    // refers to the slot that is overwritten below.
    const GeoPoint middle{static_cast<std::int32_t>((static_cast<long long>(a.lon) + b.lon) / 2),
                          static_cast<std::int32_t>((static_cast<long long>(a.lat) + b.lat) / 2)};
    RouteCommand.CursorPosition = middle;
    // Counted from the other end in a reversed route: with 5 waypoints and row 2 the index is 1
    // forward and 4 reversed. It uses the count before the insertion.
    const int index = cursorModes.RouteForward ? row - 1 : r.count - row + 1;
    if (auto* main = MainWindow())
        main->RenumberRouteWaypoints(index, true);
    WP_typ& inserted = Wp(r, row - 1);
    inserted.lon = middle.lon;
    inserted.lat = middle.lat;
    ++r.count;
    ++cursorModes.EnteredPointCount;
    // The geometry comes before UpdateRoute, which builds times and totals from the leg lengths.
    ComputeRouteGeometry(r);
    modified = true;
    UpdateRoute(true);
    ChartRedrawPending = true;
    // Insertion leaves the cursor on the new waypoint's row, at the latitude or further right.
    SelectCell(row, std::max(CurrentGridCol(), int(kColLat)));
}

void TWpDlg::DeleteWaypoint(int row)
{
    R_typ& r = *CurrentRoute;
    if (r.mode != kRouteEdited || row < 2 || row > r.count)
        return;
    if (auto* main = MainWindow())
        main->RenumberRouteWaypoints(row, false);
    // EtaWaypoint is an index from 0. When row 3 (index 2) goes, an EtaWaypoint of 4 becomes 3,
    // while 2 or less stays. Only the primary route is monitored through it here.
    if (CurrentRoute == &PrimaryRoute && RouteMonitor.EtaWaypoint > row - 1)
        --RouteMonitor.EtaWaypoint;
    // The last slot is emptied before the count drops; afterwards r.count - 1 would name a
    // waypoint that remains.
    Wp(r, r.count - 1) = WP_typ{};
    --r.count;
    cursorModes.EnteredPointCount = std::max(0, cursorModes.EnteredPointCount - 1);
    ComputeRouteGeometry(r);
    modified = true;
    UpdateRoute(true);
    ChartRedrawPending = true;
    // After the last row is deleted, the selection goes to the new last row.
    SelectCell(std::min(row, Grid->rowCount()), CurrentGridCol());
}

void TWpDlg::ApplyCellEdit()
{
    // Serves two cases: a typed cell, and route defaults changed in the spin boxes. With neither
    // there is nothing to apply.
    if (!typing && !defaultsChanged)
        return;
    modified = true;
    // Cleared before the work starts, because UpdateRoute at the end would otherwise call back
    // into this method or return without filling the grid.
    typing = false;
    editPending = false;
    R_typ& r = *CurrentRoute;
    const bool defaults = defaultsChanged;
    const int w = editRow - 1;
    // An edit for a row without a waypoint is dropped; its flags are already cleared.
    if (!defaults && (w < 0 || w >= r.count)) {
        defaultsChanged = false;
        return;
    }
    if (!defaults) {
        WP_typ& wp = Wp(r, w);
        const double value = CellValue(editText);
        switch (editCol) {
        case kColLat:
            wp.lat = PositionOf(editText, false);
            break;
        case kColLon:
            wp.lon = PositionOf(editText, true);
            break;
        case kColSpeed:
            // Kept in tenths of a knot: "12.5 kn" gives floor(125.5) = 125. The clamp keeps the
            // number within 16 bits and turns negative input into 0, which stands for the route
            // default.
            wp.speed = static_cast<std::uint16_t>(std::clamp(std::floor(value * 10.0 + 0.5), 0.0, 65535.0));
            RouteChangeCountdown = 6;
            break;
        case kColLane:
            // Kept in hundredths of a mile, so "0.35 NM" becomes 35, and 0 again selects the route
            // default.
            wp.lane = static_cast<std::uint16_t>(std::clamp(std::floor(value * 100.0 + 0.5), 0.0, 65535.0));
            RouteChangeCountdown = 6;
            r.changed = 1;
            break;
        case kColRadius: {
            const int radius = static_cast<int>(std::clamp(std::floor(value * 100.0 + 0.5), 0.0, 65535.0));
            // A radius of 0 passes because it means the route default. A smaller one than the
            // minimum is refused before the waypoint is touched, and UpdateRoute puts the previous
            // value back into the cell.
            if (OutputSettings.TrackControlAvailable && radius > 0 &&
                radius < SetupParameters.tc_radius_min) {
                const std::string text = LanguageText(
                    "WpDlg", 19, "Turn radius below the minimum turn radius of the track control!");
                ShowMessageBox(this, QString::fromStdString(text), QStringLiteral("Warning !"),
                               MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST);
                defaultsChanged = false;
                UpdateRoute(true);
                return;
            }
            wp.turnRadius = static_cast<std::uint16_t>(radius);
            RouteChangeCountdown = 6;
            r.changed = 1;
            break;
        }
        case kColRot: {
            // Kept in tenths of a degree per minute, so "20°/min" becomes 200.
            wp.rot = static_cast<std::int32_t>(std::floor(value * 10.0 + 0.5));
            const int s = LegSpeedTenths(r, w);
            // The radius follows from speed and rate of turn: at 12 kn (s = 120) and 20°/min (rot
            // = 200) the divisor is 2.094, the quotient 57.3, and the radius 57, or 0.57 NM. A
            // rate of 0 or less leaves the radius alone and avoids the division by zero.
            if (wp.rot > 0)
                wp.turnRadius = static_cast<std::uint16_t>(std::clamp(
                    std::trunc(s / (wp.rot * std::numbers::pi / 180.0 * 0.6) + 0.5), 0.0, 65535.0));
            r.changed = 1;
            break;
        }
        case kColEta: {
            // The text has the layout "05.  14:30", counted from 1: day at 1 to 2, hour at 6 to 7,
            // minute at 9 to 10. Day 0, as from a cell without digits, removes the fixed arrival
            // time.
            const int day = GridTextNumber(editText, 1, 2);
            if (day == 0) {
                fixedEtaRow = -1;
                break;
            }
            const std::time_t now = std::time(nullptr);
            std::tm parts{};
            localtime_r(&now, &parts);
            // Month and year stay those of the present. mktime carries a day beyond the month's
            // end over, so day 31 in a 30-day month becomes the 1st of the next.
            parts.tm_mday = day;
            parts.tm_hour = GridTextNumber(editText, 6, 7);
            parts.tm_min = GridTextNumber(editText, 9, 10);
            parts.tm_sec = 1;
            parts.tm_isdst = 0;
            const std::time_t fixed = std::mktime(&parts);
            if (fixed == -1) {
                fixedEtaRow = -1;
            } else {
                fixedEtaTime = fixed;
                fixedEtaRow = editRow;
            }
            break;
        }
        case kColStay: {
            // Whole minutes; a fraction is cut off.
            wp.delay = static_cast<std::int16_t>(std::clamp(std::trunc(value), -32768.0, 32767.0));
            RouteChangeCountdown = 6;
            // The stay can change which waypoint counts as the first active one; the chart is
            // redrawn for that only if it did change.
            if (CurrentRoute == &PrimaryRoute) {
                const int before = RouteMonitor.EtaWaypoint;
                RouteMonitor.EtaWaypoint = FirstActiveWaypoint();
                if (RouteMonitor.EtaWaypoint != before)
                    ChartRedrawPending = true;
            }
            break;
        }
        case kColNotes:
            wp.notes = editText.toStdString();
            // Notes go straight to the database, and only for a route that has a stored record.
            // StoredPointNumber converts the index for the sailing direction.
            if (ckEditWp->isEnabled() && r.id != 0 && r.id != kUnstoredRouteId)
                DbObj.SaveObjectNotes(static_cast<std::int32_t>(r.id),
                                      StoredPointNumber(r, w, cursorModes.RouteForward), wp.notes);
            break;
        default:
            break;
        }
    }
    // Changed defaults belong to no cell, so they are written back together with the first
    // waypoint.
    const int stored = defaults ? 0 : w;
    const WP_typ& wp = Wp(r, stored);
    // A new waypoint is neither stored nor computed until both halves of its position are there:
    // after the latitude alone, the longitude is still 0.
    if (wp.lat != 0 && wp.lon != 0) {
        if (storeSuppressed == 0) {
            StoredRouteDefaults values;
            values.speed = udSpd->value();
            values.lane = udIdx->value();
            values.turnRadius = udTurn->value();
            if (WriteBackWaypoint(r, stored, cursorModes.RouteForward, defaults ? &values : nullptr))
                SetRowCount(r.count + 1);
            if (r.mode == kRouteDrawn) {
                // While a route is being drawn, the slot after the last waypoint backs the
                // trailing empty row and is kept blank.
                Wp(r, r.count) = WP_typ{};
                if (stored == r.count - 1)
                    cursorModes.StartGeo = wp.wheelOver;
            }
        }
        ComputeRouteGeometry(r);
        ChartRedrawPending = true;
    }
    // Must be cleared before UpdateRoute, which would otherwise call this method again without
    // end.
    defaultsChanged = false;
    UpdateRoute(true);
}

void TWpDlg::GridMousePress(QMouseEvent* mouse)
{
    NoteOperatorActivity(0);
    const QModelIndex index = Grid->indexAt(mouse->position().toPoint());
    if (!index.isValid())
        return;
    mouseCol = index.column();
    mouseRow = index.row() + 1;
    // Kept for GridMouseRelease, which acts only when press and release fall on the same leg icon.
    pressRow_ = mouseRow;
    pressCol_ = mouseCol;
    R_typ& r = *CurrentRoute;
    if (mouseRow == r.count + 1 && r.mode == kRouteDrawn)
        Wp(r, r.count) = WP_typ{};
    if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::MiddleButton) {
        if (mouseCol >= kColLat)
            CentreWhenOffChart(mouseRow - 1);
        if (mouseCol == kColLat || mouseCol == kColLon)
            OperatorKeypad.PanelEntryMode = 3;
        else if (mouseCol >= kColSpeed && mouseCol <= kColStay)
            OperatorKeypad.PanelEntryMode = 1;
        else if (mouseCol == kColNotes)
            OperatorKeypad.PanelEntryMode = 2;
        else
            OperatorKeypad.PanelEntryMode = 0;
    } else if (mouse->button() == Qt::RightButton && mouseRow <= r.count) {
        ToggleDefault(mouseRow, mouseCol);
    }
}

// A right click on a speed, lane or radius cell: the waypoint's own value goes back to the route default,
// or the default becomes the waypoint's own value.
void TWpDlg::ToggleDefault(int row, int col)
{
    R_typ& r = *CurrentRoute;
    WP_typ& w = Wp(r, row - 1);
    // Stays null for the other columns; a right click there only moves the selection.
    std::uint16_t* value = nullptr;
    int fallback = 0;
    if (col == kColSpeed) {
        value = &w.speed;
        fallback = r.defaultSpeed;
    } else if (col == kColLane) {
        value = &w.lane;
        fallback = r.defaultLane;
    } else if (col == kColRadius) {
        value = &w.turnRadius;
        fallback = r.defaultTurnRadius;
    }
    editRow = row;
    editCol = col;
    if (value) {
        if (*value != 0) {
            *value = 0;
            editText = QStringLiteral("0");
        } else {
            // Speeds are in tenths, lanes and radii in hundredths: a default speed of 125 gives
            // "12.50", which ApplyCellEdit reads back as 125. A default of 0 gives "0.00", so it
            // is not mistaken for the "0" of a value switched off.
            const double scale = col == kColSpeed ? 10.0 : 100.0;
            editText = QString::number(fallback / scale, 'f', 2);
        }
        typing = true;
        ApplyCellEdit();
        // The toggled-off value stays the default, not the number typed.
        if (editText == QLatin1String("0")) {
            *value = 0;
            UpdateRoute(true);
        }
    }
    SelectCell(row, col);
    Grid->setFocus();
}

void TWpDlg::GridMouseRelease(QMouseEvent* mouse)
{
    const QModelIndex index = Grid->indexAt(mouse->position().toPoint());
    if (!index.isValid() || mouse->button() != Qt::LeftButton)
        return;
    const int row = index.row() + 1;
    // Dragging off the icon before letting go cancels the toggle.
    if (index.column() != kColLegIcon || row != pressRow_ || pressCol_ != kColLegIcon)
        return;
    if (row <= CurrentRoute->count && CurrentRoute->mode != kRouteReady)
        ToggleLegType(row);
}

// The leg of a row becomes a great circle when it is long enough, else a rhumb line.
void TWpDlg::ToggleLegType(int row)
{
    R_typ& r = *CurrentRoute;
    WP_typ& w = Wp(r, row - 1);
    // The kind is read from the icon code. Outside a ready route an odd code is a great circle or
    // an intermediate point, and the danger marks add multiples of 16, which leave that unchanged:
    // 32 can become a great circle, 33 goes back to type 0.
    const int code = Cell(row, kColIconCode) ? Cell(row, kColIconCode)->text().toInt() : 0;
    w.legType = (code % 2 == 0 && w.legDist > 300.0f) ? 1 : 0;
    // Must come before typing is set, since UpdateGridRow does nothing during typing.
    UpdateGridRow(row - 1);
    editRow = row;
    // ApplyCellEdit has no case for this column, so it parses no text but still writes the
    // waypoint back and recomputes the route.
    editCol = kColLegIcon;
    typing = true;
    ApplyCellEdit();
}

void TWpDlg::GridWheel(QWheelEvent* wheel)
{
    NoteOperatorActivity(0);
    const int row = CurrentGridRow();
    const int col = CurrentGridCol();
    R_typ& r = *CurrentRoute;
    if (row < 1 || row > r.count)
        return;
    WP_typ& w = Wp(r, row - 1);
    const bool up = wheel->angleDelta().y() > 0;
    // One notch is one smallest unit and does not go below 0. For speed, lane and radius it starts
    // from the value in effect: a cell showing a default of 12.5 kn becomes an own 12.6 kn.
    auto step = [up](int current) { return up ? current + 1 : (current > 0 ? current - 1 : current); };
    QString text;
    switch (col) {
    case kColSpeed:
        w.speed = static_cast<std::uint16_t>(step(LegSpeedTenths(r, row - 1)));
        text = QString::asprintf("%.1f kn", w.speed / 10.0);
        break;
    case kColLane:
        w.lane = static_cast<std::uint16_t>(step(LegLaneHundredths(r, row - 1)));
        text = QString::asprintf("%.2f NM", w.lane / 100.0);
        break;
    case kColRadius:
        w.turnRadius = static_cast<std::uint16_t>(step(TurnRadiusHundredths(r, row - 1)));
        text = QString::asprintf("%.2f NM", w.turnRadius / 100.0);
        break;
    case kColStay:
        w.delay = static_cast<std::int16_t>(step(w.delay));
        text = QString::asprintf("%.0f mi", static_cast<double>(w.delay));
        break;
    default:
        return;
    }
    // The text is set directly because UpdateGridRow skips the grid while typing is set.
    if (QTableWidgetItem* item = Cell(row, col))
        item->setText(text);
    editRow = row;
    editCol = col;
    editText = text;
    // The step is left as a pending edit, so several notches are stored together when the
    // selection changes or UpdateRoute runs.
    editPending = true;
    typing = true;
    if (shown) {
        if (col == kColLane || col == kColRadius)
            r.changed = 1;
        RouteChangeCountdown = 6;
        refreshPause = 2;
    }
}
