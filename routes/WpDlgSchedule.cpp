// The schedule of route 1 and route 2 by time: the position at a moment, the time range and samples every
// 15 minutes, from the waypoint times of the route computation.
#include "routes/WpDlg.h"

#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "state/CursorModes.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"

#include <cmath>
#include <ctime>

namespace {

constexpr int kDateOffsetDaysWpDlgSchedule = 25569;
constexpr double kSampleSeconds = 900.0;

// The present moment as a local day-count date.
double PresentDate()
{
    const std::time_t t = tickClock.TickTime;
    std::tm local{};
    localtime_r(&t, &local);
    return (static_cast<double>(tickClock.TickTime) + local.tm_gmtoff) / 86400.0 +
           kDateOffsetDaysWpDlgSchedule;
}

R_typ& RouteOf(int k)
{
    return k == 1 ? PrimaryRoute : SecondaryRoute;
}

// Points CurrentRoute at one route for the life of the object.
class RouteScope {
public:
    explicit RouteScope(R_typ& route) : saved_(CurrentRoute) { CurrentRoute = &route; }
    ~RouteScope() { CurrentRoute = saved_; }
    RouteScope(const RouteScope&) = delete;
    RouteScope& operator=(const RouteScope&) = delete;

private:
    R_typ* saved_;
};

// The position dt seconds after the stay at waypoint i ended, along the rhumb line to the next waypoint;
// the distance is given back.
GeoPoint PositionAfter(const R_typ& r, int i, double dt, double& distance, double& speedKnots)
{
    const WP_typ& w = r.wp[static_cast<std::size_t>(i)];
    speedKnots = LegSpeedTenths(r, i) / 10.0;
    distance = std::max(0.0, dt * speedKnots * 10.0 / 36000.0);
    double course = w.course;
    if (i + 1 < r.count) {
        double d = 0.0;
        RhumbBearingDistance(d, course, w.Position(), r.wp[static_cast<std::size_t>(i) + 1].Position());
    }
    const GeoPoint from = w.Position();
    GeoPoint to = from;
    if (distance > 0.0)
        RL_DirPosComputation(&from, &to, deg2rad(course), distance);
    return to;
}

} // namespace

// Whether route k has a schedule (computed times only), and its departure shift in seconds.
static bool Scheduled(TWpDlg& dlg, int k, long long& shift)
{
    R_typ& r = RouteOf(k);
    shift = 0;
    if (r.count < 1)
        return false;
    if (!dlg.UpdateRoute(false))
        return false;
    if (dlg.usePlannedDeparture) {
        const double departure = k == 1 ? dlg.departure1 : dlg.departure2;
        const double clockOffset = SetupParameters.time_zone * 600.0 / 86400.0;
        shift = std::llround((departure - (PresentDate() + clockOffset)) * 86400.0);
    }
    return true;
}

int TWpDlg::PositionOnRouteAtTime(int which, double t)
{
    if (which == 0) {
        positionAtTimeValid[0] = positionAtTimeValid[1] = false;
        return -1;
    }
    if (which < 1 || which > 3)
        return -1;
    const long long s = static_cast<long long>((t - PresentDate()) * 86400.0);
    int result = 0;
    for (int k = 1; k <= 2; ++k) {
        if ((which & k) == 0)
            continue; // a route not asked for keeps its position and flag
        R_typ& r = RouteOf(k);
        const RouteScope scope(r);
        GeoPoint& position = positionAtTime[k - 1];
        position = GeoPoint{deg2nrm(OwnShipState.longitude), deg2nrm(OwnShipState.latitude)};
        long long shift = 0;
        if (!Scheduled(*this, k, shift)) {
            result = 0;
            positionAtTimeValid[k - 1] = false;
            continue;
        }
        const auto eta = [&r, shift](int i) { return r.wp[static_cast<std::size_t>(i)].etaOffset + shift; };
        if (s < eta(0)) {
            result = 1;
            position = r.wp[0].Position();
        } else if (s > eta(r.count - 1)) {
            result = 3;
            position = r.wp[static_cast<std::size_t>(r.count - 1)].Position();
        } else {
            result = 2;
            int i = 0;
            for (int j = 0; j < r.count; ++j)
                if (eta(j) <= s)
                    i = j;
            const double dt =
                static_cast<double>(s - eta(i)) - r.wp[static_cast<std::size_t>(i)].delay * 60.0;
            double distance = 0.0, speed = 0.0;
            position = PositionAfter(r, i, dt, distance, speed);
        }
        positionAtTimeValid[k - 1] = result != 0;
    }
    if (positionAtTimeValid[0] || positionAtTimeValid[1])
        ChartRedrawPending = true;
    return result;
}

bool TWpDlg::GetRouteDateRange(double& first, double& last)
{
    first = 73050.0; // 31 December 2099
    last = 2.0;      // 1 January 1900
    bool any = false;
    const double now = PresentDate();
    for (int k = 1; k <= 2; ++k) {
        R_typ& r = RouteOf(k);
        const RouteScope scope(r);
        long long shift = 0;
        if (!Scheduled(*this, k, shift))
            continue;
        const double a = now + (shift + r.wp[0].etaOffset) / 86400.0;
        const double b = now + (shift + r.wp[static_cast<std::size_t>(r.count - 1)].etaOffset) / 86400.0;
        if (!any || a < first)
            first = a;
        if (!any || b > last)
            last = b;
        any = true;
    }
    return any;
}

int TWpDlg::SampleRouteByTime(std::vector<TWRoutePoint>* list, int route, double earliest, double latest)
{
    if (list)
        list->clear();
    if (route != 1 && route != 2)
        return 0;
    R_typ& r = RouteOf(route);
    const RouteScope scope(r);
    long long shift = 0;
    if (!Scheduled(*this, route, shift))
        return 0;
    // On the computer's clock, as PositionOnRouteAtTime reads the schedule: now, moved to a planned
    // departure (which is kept in ship's time).
    const double base = PresentDate() + static_cast<double>(shift) / 86400.0;
    const int firstEta = r.wp[0].etaOffset;
    const int lastEta = r.wp[static_cast<std::size_t>(r.count - 1)].etaOffset;
    const double end = (latest - base) * 86400.0;
    for (double v = (earliest - base) * 86400.0; v <= end; v += kSampleSeconds) {
        const long long at = static_cast<long long>(v);
        if (at < firstEta || at > lastEta)
            continue;
        int i = r.count - 1;
        while (i > 0 && r.wp[static_cast<std::size_t>(i)].etaOffset > at)
            --i;
        const WP_typ& w = r.wp[static_cast<std::size_t>(i)];
        const double dt = static_cast<double>(at - w.etaOffset) - w.delay * 60.0;
        double distance = 0.0, speed = 0.0;
        const GeoPoint p = PositionAfter(r, i, dt, distance, speed);
        if (list)
            list->push_back({base + v / 86400.0, p.lon, p.lat, distance > 0.0 ? speed : 0.0, w.course, 0});
    }
    return 1;
}
