// The route generation window with the chart: preview and route generation off the main thread, the
// restriction lines drawn and deleted on the chart, and the generated route turned into a route.
#include "windows/routes/CRoutesDlg.h"

#include "chartengine/MapView.h"
#include "common/Colours.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "routes/DrawnRoutePoint.h"
#include "routes/RouteMonitoringState.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/ToolWindowLookup.h"
#include "state/UiColours.h"
#include "targets/RadarManager3.h"
#include "userdb/StoredWaypointWrite.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// Feeds the operator's stops, safety margins and restriction lines to the route generator and
// turns its result into a route. GeneratePreview and ButtonGenerateClick share one background job,
// job_: each copies the stops and own position, starts the work and picks up the result in a
// completion callback. While creating_ is set no preview starts, so the route keeps the job to
// itself. A successful run goes on to CreateGeneratedRoute, which places the waypoints between two
// drawing commands of the main window. Adding or deleting a restriction asks for a new preview,
// and DrawRouteGeneratorResult paints what the manager then holds.
std::string CRoutesShortName(GeoPoint p); // CRoutesDlg.cpp

namespace {

constexpr int kMaxGeneratedWaypoints = 499;
constexpr int kHitPixels = 10;

// The safety contour of the main view and the clearance a route keeps: the route's default lane and
// turn radius, so the route check's corridors and turn areas stay clear.
void ApplyMargins(CRoutesManager& m)
{
    // Stays 0 when there is no map or the display parameter cannot be read.
    double contour = 0.0;
    Variant v;
    if (g_map && SUCCEEDED(g_map->GetDisplayParam(g_map->StandbyMode() ? 7 : 1, &v)))
        contour = v.ToDouble();
    const int lane = SetupParameters.wp_index_std, turn = SetupParameters.wp_turn_std;
    // Lane and turn radius are hundredths of a nautical mile and the clearance is metres: lane 10
    // and turn 50 give 60 / 100 * 1852 = 1111.2 m. A negative default counts as zero instead of
    // eating into the other one.
    m.SetSafetyMargins(contour, (std::max(lane, 0) + std::max(turn, 0)) / 100.0 * 1852.0);
    m.UpdateSettings();
}

void Message(QWidget* owner, const char* text, const char* caption, unsigned flags)
{
    ShowMessageBox(owner, QString::fromLatin1(text), QString::fromLatin1(caption), flags);
}

// Metres of a generated lane as hundredths of a nautical mile, halves to even, at least 1.
std::int16_t LaneHundredths(std::int32_t metres)
{
    // For example 185 m gives 9.99 and so 10, while 20 m gives 1.08 and so 1. Anything that rounds
    // to 0 is raised to 1, and the upper clamp keeps the cast within 16 bits.
    const double v = std::nearbyint(metres * 100.0 / 1852.0);
    return static_cast<std::int16_t>(std::clamp(v, 1.0, 32767.0));
}

// Reads the whole stored record, changes the name alone and writes it back, so the other fields
// keep their stored values. If the record cannot be read, nothing is written.
void StoreRouteName(std::uint32_t id, const std::string& name)
{
    UserObjectRecord r{};
    if (!DbObj.ReadObject(kObjRoute, static_cast<std::int32_t>(id), &r))
        return;
    // Clearing the field first removes the tail of a longer old name, and copying at most one byte
    // less than its size keeps a terminating zero.
    std::memset(r.name, 0, sizeof r.name);
    std::memcpy(r.name, name.data(), std::min(name.size(), sizeof r.name - 1));
    UserIsam.ReWriteRecord(kObjectFile, &r);
}

} // namespace

// Restarts the preview from the current stops, options and restrictions. Call it after any change
// to these; it does nothing while the route itself is being generated, because that run uses the
// same job_.
void TCRoutesDlg::GeneratePreview()
{
    CRoutesManager* m = RoutesManager;
    if (!m || !m->Initialised() || creating_)
        return;
    if (stops.empty()) {
        // Without stops there is nothing to start, so a run still under way has to be stopped here
        // and its old legs taken off the chart.
        job_.Cancel();
        ShowGenerating(false);
        m->previewLegs.clear();
        mainWindowState.ChartRedrawRequest = true;
        return;
    }
    ApplyMargins(*m);
    // The work and the completion callback share this buffer, so it outlives this call and the
    // manager's own previewLegs are not touched until the run is over.
    auto legs = std::make_shared<std::vector<TCRoutesLeg>>();
    // The worker gets its own copies, since the operator can go on editing the stop list while it
    // runs.
    const std::vector<TCRoutesStop> list = stops;
    const GeoPoint own = SharedTables.OwnShipPosition;
    ShowGenerating(true);
    job_.Start([m, legs, list,
                own](const CRoutesProgress& run) { return m->BuildPreviewLegs(list, &own, legs.get(), run); },
               [this](int percent) { ProgressGenWait->setValue(percent); },
               [this, legs](HRESULT hr) {
                   ShowGenerating(false);
                   StringGridStops->viewport()->update();
                   // The manager is looked up again, as the global may have been cleared while the
                   // job ran.
                   if (CRoutesManager* manager = RoutesManager) {
                       if (FAILED(hr)) {
                           manager->previewLegs.clear();
                       } else {
                           manager->previewLegs = *legs;
                           mainWindowState.ChartRedrawRequest = true;
                       }
                   }
                   UpdateStopButtons();
               });
}

void TCRoutesDlg::ButtonGenerateClick()
{
    if (ShowMessageBox(
            this,
            QStringLiteral("Are you sure you want to generate this route?\nYou will no longer be able "
                           "to modify the stop list or restrictions."),
            QStringLiteral("C-Routes"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CRoutesManager* m = RoutesManager;
    // A single stop is accepted only when its kind is 2; two or more stops pass whatever their
    // kinds.
    if (!m || !m->Initialised() || stops.empty() || (stops.size() == 1 && stops[0].kind != 2))
        return;
    // The setting is in tenths, so 85 is passed on as 8.5.
    m->SetDraught(SetupParameters.draught * 0.1);
    m->UpdateSettings();
    ApplyMargins(*m);
    if (m->IgnoreDraft)
        Message(
            this,
            "The option 'Ignore Vessel Draught' is selected.\nThe generated route draft will not take vessel "
            "draught into account,\nand should be reviewed carefully before use!",
            "C-Routes WARNING", MB_OK | MB_ICONWARNING);
    // With one stop the name starts from own ship's position, otherwise from the first stop. If
    // either end has no short name the default stays empty, rather than becoming a name like "-B".
    const std::string from =
        stops.size() == 1 ? CRoutesShortName(SharedTables.OwnShipPosition) : stops.front().shortName;
    const std::string to = stops.back().shortName;
    const std::string defaultName = !from.empty() && !to.empty() ? from + "-" + to : std::string();

    // A preview still running gives way to the route.
    job_.Cancel();
    // Set before the job starts and cleared first thing in its callback. In between,
    // GeneratePreview returns at once and cannot replace this run.
    creating_ = true;
    ShowGenerating(true);
    UpdateStopButtons();
    auto waypoints = std::make_shared<std::vector<TCRoutesWaypoint>>();
    const std::vector<TCRoutesStop> list = stops;
    const GeoPoint own = SharedTables.OwnShipPosition;
    job_.Start([m, waypoints, list, own](
                   const CRoutesProgress& run) { return m->GenerateRoute(list, waypoints.get(), &own, run); },
               [this](int percent) { ProgressGenWait->setValue(percent); },
               [this, waypoints, defaultName](HRESULT hr) {
                   creating_ = false;
                   ShowGenerating(false);
                   // Stricter than the preview's FAILED test: a success code other than S_OK also
                   // counts as no route here.
                   if (hr != S_OK) {
                       hide();
                       if (hr == OLE_E_BLANK) {
                           Message(this, "The C-Routes system has not been initiated properly.",
                                   "C-Routes Error", MB_OK);
                       } else if (hr == E_INVALIDARG) {
                           Message(this, "One or more of the supplied arguments were invalid.",
                                   "C-Routes Error", MB_OK);
                       } else {
                           const QString text =
                               QString::asprintf("C-Routes could not create a route between the specified "
                                                 "stops.\nTry again with option "
                                                 "'Ignore Vessel Draught' active. (HR=%#x)",
                                                 static_cast<unsigned>(hr));
                           ShowMessageBox(this, text, QStringLiteral("C-Routes Error"), MB_OK);
                       }
                       return;
                   }
                   CreateGeneratedRoute(*waypoints, defaultName);
               });
}

// Builds a route from the generated waypoints by the same steps as drawing one by hand: start
// drawing, place and store the points, then confirm. It runs on the main thread from the job's
// callback, as it works on windows and the current route.
void TCRoutesDlg::CreateGeneratedRoute(const std::vector<TCRoutesWaypoint>& waypoints,
                                       const std::string& defaultName)
{
    if (!MainWindow())
        return;
    for (const char* name : {"WpDlg", "AlarmDlg"})
        if (QWidget* w = FindToolWindow(name); w && w->isVisible())
            w->hide();
    MainWindow()->Run(MainCommand::RtDrawExecute);
    // Taken after the draw command, so that it refers to the route that command left current. A
    // fresh one has id 0 and the drawn mode.
    R_typ& route = *CurrentRoute;
    if (route.id != 0 || route.mode != kRouteDrawn)
        return; // no new route was started (monitoring kept the route)
    route.defaultSpeed = SetupParameters.wp_spd_std;
    route.defaultLane = SetupParameters.wp_index_std;
    route.defaultTurnRadius = SetupParameters.wp_turn_std;
    // A name typed by the operator wins over the default made from the stops.
    std::string name = ToCp1252(EditRouteName->text());
    if (name.empty())
        name = defaultName;
    // The text is one byte per character in this code page, so cutting at 30 bytes cannot split a
    // character.
    if (name.size() > 30)
        name.resize(30);
    Message(this, "The generated route draft should be reviewed before use!", "IMPORTANT", MB_OK);
    std::memset(route.name, 0, sizeof route.name);
    std::memcpy(route.name, name.data(), std::min(name.size(), sizeof route.name - 1));

    const bool ownLanes = RoutesManager && RoutesManager->UseDeviation;
    const StoredRouteDefaults defaults{route.defaultSpeed, route.defaultLane, route.defaultTurnRadius};
    cursorModes.EnteredPointCount = 0;
    for (const TCRoutesWaypoint& w : waypoints) {
        // EnteredPointCount is both the slot being filled and the number of points finished so
        // far. It grows only after a waypoint is placed and stored, so a refused placement ends
        // the loop with the count still right.
        if (!PlaceDrawnWaypoint(route, cursorModes.EnteredPointCount, w.position))
            break;
        // The generator's lane width is used only with the deviation option on; otherwise the
        // waypoint's lane is left at 0.
        route.wp[static_cast<std::size_t>(cursorModes.EnteredPointCount)].lane =
            ownLanes ? LaneHundredths(w.laneWidth) : 0;
        // The route's default speed, lane and turn radius go along with the first waypoint only.
        WriteBackWaypoint(route, cursorModes.EnteredPointCount, true,
                          cursorModes.EnteredPointCount == 0 ? &defaults : nullptr);
        ++cursorModes.EnteredPointCount;
        if (cursorModes.EnteredPointCount >= kMaxGeneratedWaypoints) {
            Message(this, "Too may waypoints generated! Only first 499 waypoints are used.", "C-Routes error",
                    MB_OK);
            break;
        }
    }
    // The id was 0 before the loop, so a nonzero one was assigned while the points were being
    // stored. Without it there is no stored record to name.
    if (route.id != 0)
        StoreRouteName(route.id, name);
    cursorModes.RouteForward = true;
    route.mode = kRouteDrawn;
    RouteMonitor.EtaWaypoint = -1;
    MainWindow()->Run(MainCommand::RtOkExecute);
    hide();
}

void TCRoutesDlg::SpdBtnNewRestrictClick()
{
    cursorModes.ChartTools.cRoutesAddDown = SpdBtnNewRestrict->isChecked();
    // Step 1 makes the chart wait for the line's first point; -1 means no point is being taken.
    cursorModes.CRoutesPointStep = SpdBtnNewRestrict->isChecked() ? 1 : -1;
    UpdateStopButtons();
}

void TCRoutesDlg::SpdBtnDelRestrictClick()
{
    cursorModes.ChartTools.cRoutesDelDown = SpdBtnDelRestrict->isChecked();
    if (SpdBtnDelRestrict->isChecked())
        cursorModes.CursorActionMode = 7;
    else if (cursorModes.CursorActionMode == 7)
        cursorModes.CursorActionMode = 0;
    UpdateStopButtons();
}

// Takes the two ends of a line drawn on the chart. A position of exactly 0, 0 counts as not set,
// and a line of no length is ignored.
void TCRoutesDlg::AddRestrictionLine(GeoPoint start, GeoPoint end)
{
    CRoutesManager* m = RoutesManager;
    if (!m || !m->Initialised() || (start.lon == 0 && start.lat == 0) || (end.lon == 0 && end.lat == 0) ||
        start == end)
        return;
    m->AddRestriction(start, end);
    GeneratePreview();
    UpdateStopButtons();
    // Asked for here as well, so the new line shows at once and not only when the preview
    // finishes.
    mainWindowState.ChartRedrawRequest = true;
}

// Deletes the first restriction in list order that passes near the cursor, at most one per call,
// and returns true only if one was deleted.
bool TCRoutesDlg::DeleteRestrictionAtCursor(int x, int y)
{
    CRoutesManager* m = RoutesManager;
    if (!g_map || !m)
        return false;
    // The catch area reaches 10 pixels each way: a click at 100, 200 tests the square from 90, 190
    // to 110, 210.
    const TPoint corner{x - kHitPixels, y - kHitPixels}, opposite{x + kHitPixels, y + kHitPixels};
    for (std::size_t i = 0; i < m->restrictions.size(); ++i) {
        TPoint a{}, b{};
        // Points 0 and 3 are the ends that DrawRouteGeneratorResult joins, so the hit test follows
        // the line the operator sees.
        GeoPoint start = m->restrictions[i].points[0], end = m->restrictions[i].points[3];
        g_map->GeoToPoint(&start, &a);
        g_map->GeoToPoint(&end, &b);
        if (!SegmentIntersectsRect(a, b, corner, opposite))
            continue;
        if (!m->DeleteRestriction(static_cast<std::int32_t>(i)))
            return false;
        GeneratePreview();
        mainWindowState.ChartRedrawRequest = true;
        UpdateStopButtons();
        // Leaving at once matters, because the deletion has changed the list this loop walks.
        return true;
    }
    return false;
}

void DrawRouteGeneratorResult(QPainter& canvas)
{
    CRoutesManager* m = RoutesManager;
    const QWidget* chart = MainWindow() ? MainWindow()->ChartArea() : nullptr;
    if (!m || !m->Initialised() || !g_map || !chart)
        return;
    const OverlayContext view = MakeOverlayContext(g_map, {0, 0, chart->width(), chart->height()});
    const auto at = [&](GeoPoint g) {
        const TPoint p = view.Screen(g);
        return QPointF(p.x, p.y);
    };
    const QColor red = ToQColor(UiColours.UserColours[1]);
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    // The passage outline does not depend on the window being open, unlike the lines below.
    if (m->passageOutlineShown && !m->passageOutline.empty()) {
        canvas.setPen(QPen(red, 3));
        canvas.setBrush(QBrush(red, Qt::HorPattern));
        QPolygonF outline;
        for (const GeoPoint& p : m->passageOutline)
            outline << at(p);
        canvas.drawPolygon(outline);
        canvas.setBrush(Qt::NoBrush);
    }
    // The restriction lines and the candidate paths only while the window is open.
    if (CRoutesDlg && CRoutesDlg->isVisible()) {
        canvas.setPen(QPen(red, 3));
        for (const TCRoutesRestriction& r : m->restrictions)
            canvas.drawLine(at(r.points[0]), at(r.points[3]));
        for (const TCRoutesLeg& leg : m->previewLegs) {
            // A leg can be without waypoints, in which case there is no path to draw.
            if (leg.waypoints.empty())
                continue;
            if (leg.generated)
                canvas.setPen(QPen(ToQColor(UiColours.UserColours[7]), 3));
            else
                canvas.setPen(QPen(red, 1, Qt::DashLine));
            QPolygonF line;
            for (const TCRoutesWaypoint& w : leg.waypoints)
                line << at(w.position);
            canvas.drawPolyline(line);
        }
    }
    canvas.restore();
}
