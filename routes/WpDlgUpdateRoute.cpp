// The route computation of the waypoint editor: arrival times, rates of turn and totals of the current
// route, and the grid rows that show them.
#include "routes/WpDlg.h"

#include "common/Colours.h"
#include "common/GeoTexts.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/EtaList.h"
#include "routes/RouteComputation.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteRecomputedHook.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/RouteCommandState.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"
#include "state/UiColours.h"
#include "userdb/UserObjectRecords.h"

#include <QCheckBox>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

namespace {

// Computes arrival times, rates of turn and totals of CurrentRoute and shows them in the grid.
// UpdateRoute first applies a pending cell edit, then goes once through the rows, adding up
// lengths and hours and setting etaOffset, the seconds from the origin that TimeOrigin gives. With
// refresh false it ends there, which is enough for callers that need only the times; with refresh
// true FillRow rewrites the rows and the other displays are told. UpdateGridRow is the short way
// for the position, leg and radius of a single row.
constexpr int kDateOffsetDaysWpDlgUpdateRoute = 25569;
const QColor kGrey(128, 128, 128);
const QColor kAlert(220, 0, 0);
const QColor kActiveRow(0, 0, 200);

const WP_typ& WpWpDlgUpdateRoute(const R_typ& route, int i)
{
    return route.wp[static_cast<std::size_t>(i)];
}

// The way as sailed, turn plus straight part. Times and totals use it, whereas UpdateGridRow shows
// the plain legDist.
double SailedLength(const R_typ& route, int i)
{
    const WP_typ& w = WpWpDlgUpdateRoute(route, i);
    return static_cast<double>(w.turnLength) + w.legStraight;
}

// Engine units to 1/10000 minute for the position texts, to the nearest unit.
std::int32_t TextUnits(std::int32_t engine)
{
    // A degree has 60 x 10000 = 600000 of these units, so 53.5° gives 32100000; even 180° fits in
    // 32 bits.
    return static_cast<std::int32_t>(std::lround(nrm2deg(engine) * 600000.0));
}

QString DayTimeText(long long utcSeconds)
{
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm parts{};
    // A time before 1970 or one that cannot be converted shows as dashes.
    if (utcSeconds < 0 || gmtime_r(&t, &parts) == nullptr)
        return QStringLiteral("---");
    // ApplyCellEdit reads day, hour and minute from these same character places, so the layout
    // here and the places there must change together.
    return QString::asprintf("%02d.  %02d:%02d", parts.tm_mday, parts.tm_hour, parts.tm_min);
}

// Local TDateTime to seconds since 1970.
long long DateToSeconds(double date)
{
    // The local time is first treated as if it were UTC, only to look up the zone offset, which is
    // then taken off: 45000.5 gives 1678881600, and with an offset of one hour the result is
    // 1678878000.
    const double local = (date - kDateOffsetDaysWpDlgUpdateRoute) * 86400.0;
    const std::time_t guess = static_cast<std::time_t>(local);
    std::tm parts{};
    localtime_r(&guess, &parts);
    return static_cast<long long>(local) - parts.tm_gmtoff;
}

// Leg icon code of column 13: the leg kind plus the danger marks of the check.
int LegIconCode(const R_typ& r, const WP_typ& w)
{
    // The kind takes 0 to 3 and one mark adds 16, 32 or 48, the first matching flag in this order
    // winning. A great circle in an edited route with flag 1 gives 33. ToggleLegType relies on the
    // marks being even.
    int code = 0;
    if (w.legType == 1)
        code = r.mode != kRouteReady ? 1 : 2;
    else if (w.legType == 2)
        code = 3;
    if (w.dangerFlags & 4)
        code += 48;
    else if (w.dangerFlags & 1)
        code += 32;
    else if (w.dangerFlags & 16)
        code += 16;
    return code;
}

int IconIndex(int code)
{
    // Packs the codes into 16 pictures, four kinds for each mark: 48 to 51 become 0 to 3, 32 to 35
    // become 4 to 7, 16 to 19 become 8 to 11, and 0 to 3 become 12 to 15.
    if (code >= 48)
        return code - 48;
    if (code >= 32)
        return code - 28;
    if (code >= 16)
        return code - 8;
    return code + 12;
}

// The leg pictures: rhumb line, great circle while edited, great circle, intermediate point; by the check's
// marks in the scheme's object colours: black for a check that failed, red for the safety contour, yellow for
// a danger, green for a clear leg. A new scheme draws them anew.
const QIcon& LegIcon(int index)
{
    // Pictures are kept for the life of the program. The colour is part of the key, so a changed
    // scheme misses here and draws a new one. References into a std::map survive later insertions,
    // so a returned icon stays valid.
    static std::map<std::pair<int, TColor>, QIcon> icons;
    constexpr int kBandColour[4] = {6, 1, 4, 3};
    // Undoes the packing of IconIndex: index 5 is kind 1 in band 1.
    const int kind = index % 4;
    const int band = std::clamp(index / 4, 0, 3);
    const TColor colour = ObjectColours[kBandColour[band]];
    auto it = icons.find({index, colour});
    if (it != icons.end())
        return it->second;
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(ToQColor(colour), 2));
    // Kinds 1 to 3 share the arc, and kind 3 gets a small ring as well. Qt counts arc angles in
    // sixteenths of a degree, hence the factor 16.
    if (kind == 0)
        p.drawLine(3, 15, 15, 3);
    else
        p.drawArc(QRect(2, 4, 14, 20), 30 * 16, 120 * 16);
    if (kind == 3)
        p.drawEllipse(QPoint(9, 9), 2, 2);
    // Painting must end before the pixmap is copied into the icon.
    p.end();
    return icons.emplace(std::pair{index, colour}, QIcon(pixmap)).first->second;
}

} // namespace

// Empty until someone sets it; UpdateRoute tests it first, because calling an empty std::function
// throws.
std::function<void()> RouteRecomputed;

long long TWpDlg::TimeOrigin(bool refresh) const
{
    // The planned departure counts only for calls that do not refresh; the grid itself is computed
    // from the present tick. Any route other than the secondary one uses departure1.
    if (!refresh && usePlannedDeparture) {
        const double departure = CurrentRoute == &SecondaryRoute ? departure2 : departure1;
        return DateToSeconds(departure);
    }
    return tickClock.TickTime;
}

// Creates a missing item on first use, so null comes back only for a row outside the grid. The
// table owns the item once it is set.
QTableWidgetItem* TWpDlg::Cell(int row, int col)
{
    if (row < 1 || row > Grid->rowCount())
        return nullptr;
    QTableWidgetItem* item = Grid->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        Grid->setItem(row - 1, col, item);
    }
    return item;
}

void TWpDlg::SetCell(int row, int col, const QString& text, bool grey, bool alert)
{
    QTableWidgetItem* item = Cell(row, col);
    if (!item)
        return;
    item->setText(text);
    // An alert outranks grey, which marks a value taken from the defaults.
    item->setForeground(alert ? kAlert : grey ? kGrey : palette().color(QPalette::Text));
    // The flags are built anew on each write, so the position cells become typeable or locked when
    // they are next written after the editing box changes.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool typed = col == kColSpeed || col == kColLane || col == kColRadius || col == kColRot ||
                       col == kColEta || col == kColStay ||
                       ((col == kColLat || col == kColLon) && ckEditWp->isChecked());
    if (typed)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
}

void TWpDlg::SetRowCount(int rows)
{
    if (Grid->rowCount() != rows) {
        // Removing rows can move the current cell; with the signals blocked this does not look
        // like a selection by the user.
        const QSignalBlocker block(Grid);
        Grid->setRowCount(rows);
    }
}

void TWpDlg::UpdateGridRow(int i)
{
    R_typ& r = *CurrentRoute;
    // A row being typed into must not be overwritten.
    if (i < 0 || i >= Grid->rowCount() || typing)
        return;
    // Comes first, so that the distance and course shown below fit the present positions.
    UpdateLegCourse(r, i);
    const WP_typ& w = WpWpDlgUpdateRoute(r, i);
    const int row = i + 1;
    char lat[kGeoTextSize], lon[kGeoTextSize];
    FormatLatLon(TextUnits(w.lat), lat, false);
    FormatLatLon(TextUnits(w.lon), lon, true);
    SetCell(row, kColLat, QString::fromLatin1(lat));
    SetCell(row, kColLon, QString::fromLatin1(lon));
    // In an edited route the last waypoint has no leg. In the other modes only rows after the last
    // waypoint go without one, so a route being drawn shows the leg from its last waypoint.
    const bool noLeg = (r.mode == kRouteEdited && i == r.count - 1) || i >= r.count;
    SetCell(row, kColDistance, noLeg ? QStringLiteral("---") : QString::asprintf("%.1f NM", w.legDist));
    SetCell(row, kColCourse, noLeg ? QStringLiteral("---") : QString::asprintf("%05.1f\u00B0", w.course));
    SetCell(row, kColRadius, QString::asprintf("%.2f NM", TurnRadiusHundredths(r, i) / 100.0),
            w.turnRadius == 0);
    UpdateCaption();
}

// Expects the row to exist already, as UpdateRoute ensures with SetRowCount; the icon item is used
// without a test for null.
void TWpDlg::FillRow(int i, const std::vector<QString>& etaTexts)
{
    R_typ& r = *CurrentRoute;
    const WP_typ& w = WpWpDlgUpdateRoute(r, i);
    const int row = i + 1;
    const bool last = i >= r.count - 1;
    SetCell(row, kColNumber, QString::number(row));
    const int code = LegIconCode(r, w);
    QTableWidgetItem* icon = Cell(row, kColLegIcon);
    SetCell(row, kColLegIcon, last ? QStringLiteral("---") : QString());
    icon->setIcon(last ? QIcon() : LegIcon(IconIndex(code)));
    char lat[kGeoTextSize], lon[kGeoTextSize];
    FormatLatLon(TextUnits(w.lat), lat, false);
    FormatLatLon(TextUnits(w.lon), lon, true);
    SetCell(row, kColLat, QString::fromLatin1(lat));
    SetCell(row, kColLon, QString::fromLatin1(lon));
    const QString none = QStringLiteral("---");
    SetCell(row, kColDistance, last ? none : QString::asprintf("%.1f NM", SailedLength(r, i)));
    SetCell(row, kColCourse, last ? none : QString::asprintf("%05.1f\u00B0", w.course));
    SetCell(row, kColSpeed, last ? none : QString::asprintf("%.1f kn", LegSpeedTenths(r, i) / 10.0),
            w.speed == 0);
    SetCell(row, kColLane, last ? none : QString::asprintf("%.2f NM", LegLaneHundredths(r, i) / 100.0),
            w.lane == 0);
    // The first and the last waypoint have no turn, so radius and rate stay blank there.
    const bool noTurn = i == 0 || last;
    SetCell(row, kColRadius, noTurn ? none : QString::asprintf("%.2f NM", TurnRadiusHundredths(r, i) / 100.0),
            w.turnRadius == 0, !noTurn && w.geometryWarning != 0 && w.delay == 0);
    // The rate is kept in tenths and shown in whole degrees, 201 as 20°/min. Without a radius, or
    // from 10000°/min up, dashes appear.
    const bool rotShown = !noTurn && TurnRadiusHundredths(r, i) != 0 && w.rot / 10 < 10000;
    SetCell(row, kColRot, rotShown ? QString::asprintf("%d\u00B0/min", w.rot / 10) : none);
    const QString eta =
        static_cast<std::size_t>(i) < etaTexts.size() ? etaTexts[static_cast<std::size_t>(i)] : none;
    SetCell(row, kColEta, eta, false, row == fixedEtaRow);
    SetCell(row, kColStay, w.delay != 0 ? QString::asprintf("%d min", w.delay) : none, w.delay == 0);
    QString notes;
    if (w.warnKind > 0)
        notes = QStringLiteral("CP ");
    notes += QString::fromStdString(w.notes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    SetCell(row, kColNotes, notes);
    // ToggleLegType reads the code back from this column.
    SetCell(row, kColIconCode, QString::number(code));
    // The active row: the trailing point while drawing, the waypoint moved while editing, else the
    // to-waypoint.
    int active = -1;
    if (r.mode == kRouteDrawn)
        active = r.count;
    else if (r.mode == kRouteEdited)
        active = cursorModes.DraggedWaypoint - 1;
    else if (CurrentRoute == &PrimaryRoute)
        active = cursorModes.RouteForward ? RouteMonitor.ToWaypoint - 1 : RouteMonitor.ToWaypoint;
    // Coloured last, because SetCell resets the text colour. The cell of a typed arrival time
    // keeps its alert colour even in the active row.
    if (i == active)
        for (int c = kColNumber; c <= kColNotes; ++c)
            if (c != kColEta || row != fixedEtaRow)
                Cell(row, c)->setForeground(kActiveRow);
}

bool TWpDlg::UpdateRoute(bool refresh)
{
    R_typ& r = *CurrentRoute;
    // The result false tells the schedule methods that this route has no times.
    if (r.mode == kRouteEmpty || r.id == 0)
        return false;
    // ApplyCellEdit can run a full refresh of its own through UpdateRoute(true); this call then
    // carries on with the applied values.
    if (defaultsChanged || (editPending && typing))
        ApplyCellEdit();
    // Text is still being typed that is not ready to be applied, so neither times nor rows are
    // touched.
    if (typing)
        return false;
    // Comes before the loop, which divides by speeds that may be the route's defaults.
    FillRouteDefaults(r);
    const long long origin = TimeOrigin(refresh);
    // A typed arrival time counts only for the route it was typed into and not for planned departures.
    int fixedRow = fixedEtaRow > 0 && fixedEtaRow <= r.count ? fixedEtaRow : -1;
    if (!refresh && usePlannedDeparture)
        fixedRow = -1;
    const bool fixed = fixedRow > 0;
    // Times count forward from index p: from the typed time at that waypoint, or else from the
    // origin towards the to-waypoint.
    const long long base = fixed ? fixedEtaTime : origin;
    const int p = fixed ? fixedRow - 1 : RouteMonitor.ToWaypoint;
    const int zone = std::clamp<int>(SetupParameters.wp_t_eta, -12, 12);
    // The trailing row of a route being drawn is added, and the limit keeps the loops within the
    // waypoint slots.
    int rows = std::min(r.count + (r.mode == kRouteDrawn ? 1 : 0), kRouteSlotCount - 1);

    double distance = 0.0, hours = 0.0, t = 0.0;
    std::vector<QString> texts(static_cast<std::size_t>(std::max(rows, 0)), QStringLiteral("---"));
    for (int i = 0; i < rows; ++i) {
        WP_typ& w = r.wp[static_cast<std::size_t>(i)];
        // A speed belongs to the leg that starts at its waypoint, so the approach to waypoint i
        // runs at the speed of leg i - 1.
        const int inbound = i > 0 ? LegSpeedTenths(r, i - 1) : r.defaultSpeed;
        const double v = inbound / 10.0;
        const bool waypoint = i < r.count;
        const double sailed = waypoint && i < r.count - 1 ? SailedLength(r, i) : 0.0;
        distance += sailed;
        if (refresh) {
            const double radius = TurnRadiusHundredths(r, i) / 100.0;
            // Speed over radius gives radians per hour, turned into tenths of a degree per minute:
            // 12 kn and 0.57 NM give 201. With radius 0 the old rate stays.
            if (radius != 0.0)
                w.rot = static_cast<std::int32_t>(v / radius * 57.2957795 / 60.0 * 10.0);
        }
        // t is in hours. With 6 NM to go at 12 kn it starts at 0.5, and a next leg of 24 NM at 12
        // kn makes it 2.5. With a typed time it starts at 0 on the fixed row, because base is
        // already that time.
        if (i == RouteMonitor.ToWaypoint && !fixed)
            t = RouteMonitor.DistToWol / v;
        else if (p < i && i > 0)
            t += SailedLength(r, i - 1) / v;
        hours += sailed / (LegSpeedTenths(r, i) / 10.0) + w.delay / 60.0;
        // Waypoints before p and routes still being drawn get no arrival time, but the totals
        // above have counted them.
        if (i < p || r.mode == kRouteDrawn)
            continue;
        const long long eta = static_cast<long long>(t * 3600.0) + base;
        // Measured from the origin even when a typed time is the base: a time fixed two hours
        // after the origin gives 7200. The zone shift applies to the text only.
        w.etaOffset = static_cast<std::int32_t>(eta - origin);
        texts[static_cast<std::size_t>(i)] = DayTimeText(eta - zone * 3600LL);
        // Added after the waypoint's own time, which is the arrival; the stay delays only the
        // waypoints that follow.
        t += w.delay / 60.0;
    }
    if (!refresh)
        return true;
    if (fixed) {
        // Waypoints before the fixed one are counted back from its time.
        t = 0.0;
        // Each step back takes off the leg and the stay of the waypoint before: with row 3 fixed
        // at 14:00 and a leg of 12 NM at 12 kn without a stay, row 2 shows 13:00. Only the texts
        // change here, not etaOffset.
        for (int j = fixedRow - 1; j >= 0; --j) {
            const long long time = fixedEtaTime - static_cast<long long>(t * 3600.0);
            texts[static_cast<std::size_t>(j)] = DayTimeText(time - zone * 3600LL);
            if (j > 0)
                t += SailedLength(r, j - 1) / (LegSpeedTenths(r, j - 1) / 10.0) +
                     WpWpDlgUpdateRoute(r, j - 1).delay / 60.0;
        }
    }
    totalDistance = static_cast<float>(distance);
    totalHours = static_cast<float>(hours);

    // Remembered before the rows change, so that the selection can be put back if its row still
    // exists.
    const int currentRow = Grid->currentRow(), currentCol = Grid->currentColumn();
    SetRowCount(rows);
    for (int i = 0; i < rows; ++i)
        FillRow(i, texts);
    // An index line belongs to the leg that starts at its waypoint; in a reversed route that leg ends there.
    for (int i = 0; i < std::min(rows, r.count); ++i) {
        const WP_typ& w = WpWpDlgUpdateRoute(r, i);
        if (w.indexMark == 0)
            continue;
        // For i = 0 in a reversed route this gives row 0, which is skipped. The marks are set
        // after all rows are filled, since FillRow rewrites the notes; that also keeps the prefix
        // from piling up with each refresh.
        const int row = w.forward ? i + 1 : i;
        if (QTableWidgetItem* notes = row >= 1 ? Cell(row, kColNotes) : nullptr)
            notes->setText(QStringLiteral("IX ") + notes->text());
    }
    if (currentRow >= 0 && currentRow < rows && currentCol >= 0) {
        // Without the block, putting the cell back would count as a selection by the user, and
        // CellSelected could open the notes.
        const QSignalBlocker block(Grid);
        Grid->setCurrentCell(currentRow, currentCol);
    }
    UpdateCaption();
    // The other displays of the route's times follow the recomputation.
    if (refresh && RouteRecomputed)
        RouteRecomputed();
    // The cast gives null both when the window is absent and when it is of another type.
    if (auto* list = dynamic_cast<TEtaList*>(FindToolWindow("EtaList")); list && list->isVisible())
        list->Update();
    if (auto* main = MainWindow()) {
        if (QWidget* panel = main->Area(MainArea::WaypointCheck); panel && panel->isVisible())
            main->UpdateWaypointPanel(-1);
        if (main->Area(MainArea::WaypointEta))
            main->Run(MainCommand::txWpEtaClick, nullptr);
    }
    return true;
}
