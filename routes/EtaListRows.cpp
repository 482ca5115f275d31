// The rows of the ETA list and the ETA-tool marks.
#include "routes/EtaListRows.h"

#include "common/PrintfText.h"
#include "common/Trimmed.h"
#include "routes/RouteMonitoring.h"
#include "sensors/OwnShipSensorState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// The note of waypoint j without its scale remark, up to the first line end.
std::string RowText(const WP_typ& w)
{
    // A scale of 50000 looks for exactly "Scale 1:50000"; a note whose remark was edited to differ
    // keeps it.
    std::string text = w.notes;
    if (w.scale != 0) {
        const std::string remark = PrintfText("Scale 1:%d", static_cast<int>(w.scale));
        if (const auto at = text.find(remark); at != std::string::npos)
            text.erase(at, remark.size());
        text = Trimmed(text);
    }
    // Without a '\r' the search gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\r'));
}

// "dd. hh:nn" of the clock time `seconds`.
std::string ClockText(double seconds)
{
    const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    std::tm parts{};
    // A negative time, or one localtime_r cannot convert, shows dashes instead of a date from the
    // zeroed parts.
    if (seconds < 0.0 || !localtime_r(&t, &parts))
        return "--. --:--";
    return PrintfText("%02d. %02d:%02d", parts.tm_mday, parts.tm_hour, parts.tm_min);
}

} // namespace

// Picks the two largest units: 1.5 days is 2160 minutes and gives "1 d 12 hr", 0.05 days is 72
// minutes and gives "1 hr 12 min". Exactly 1.0 day still takes the hour form, "24 hr 00 min".
std::string EtaListTimeToGo(double days)
{
    // Whole minutes, safe from the last bit of a sum of leg times.
    const double minutes = std::floor(days * 1440.0 + 1e-6);
    if (days > 1.0) {
        const int d = static_cast<int>(minutes / 1440.0);
        return PrintfText("%d d %d hr", d, static_cast<int>((minutes - d * 1440.0) / 60.0));
    }
    const int h = static_cast<int>(minutes / 60.0);
    const int m = static_cast<int>(minutes - h * 60.0);
    if (h >= 1)
        return PrintfText("%d hr %02d min", h, m);
    if (m < 1)
        return "< 1 min";
    return PrintfText("%d min", m);
}

std::string EtaColumnTitle(int timeMode)
{
    if (timeMode == 1)
        return "ETA (UTC)";
    if (timeMode == 2) {
        const int zone = SetupParameters.wp_t_eta;
        // A negative zone prints its own minus sign, so just zero and positive zones need the "+"
        // in the format.
        return PrintfText(zone < 0 ? "ETA (%d)" : "ETA (+%d)", zone);
    }
    return "ETA";
}

// Walks the route once, adding leg after leg to a running clock time, time to go and distance.
// Hidden rows still add their share, so a filter never changes the values of the rows that stay.
EtaListView BuildEtaList(const EtaListChoices& c, long long now)
{
    static const char* const captions[] = {"WP ETAs", "WP TTGs", "WP DTGs"};
    static const char* const filters[] = {"All", "Texts", "Stops"};
    EtaListView view;
    view.caption = captions[std::clamp(c.columnKind, 0, 2)];
    view.filterTitle = filters[std::clamp(c.rowFilter, 0, 2)];
    view.valueTitle = c.columnKind == 1 ? "TTG" : c.columnKind == 2 ? "DTG" : EtaColumnTitle(c.timeMode);

    const R_typ& r = PrimaryRoute;
    // ToWaypoint below count also ensures the loop reaches the last waypoint, so a monitored list
    // is not empty.
    if (!(RouteMonitor.RouteMonitoringOn && r.mode == kRouteReady && r.count > 1 &&
          RouteMonitor.ToWaypoint < r.count)) {
        view.rows.push_back({"---", "---", -1, false});
        return view;
    }
    // Times in seconds of the clock the mode shows.
    double t = static_cast<double>(now);
    // ClockText converts with the system's local zone, so a mode is applied as a shift of t. With
    // time_zone 6 and wp_t_eta 2, mode 2 adds 3600 s and takes off 7200 s.
    if (c.timeMode == 1)
        t += SetupParameters.time_zone * 600.0;
    else if (c.timeMode == 2)
        t += SetupParameters.time_zone * 600.0 - SetupParameters.wp_t_eta * 3600.0;
    double togo = 0.0; // days
    double dtg = 0.0;  // NM
    const double sog = OwnShipState.sog;
    const bool etaFromSog = SetupParameters.wp_eta_curr;
    // Written as a negated comparison so that a speed that is not a number counts as no speed too.
    const bool noSpeed = !(sog > 0.0) && etaFromSog;
    const int last = r.count - 1;
    for (int j = std::max(RouteMonitor.ToWaypoint, 0); j <= last; ++j) {
        double stay = 0.0; // days
        if (!noSpeed) {
            // The to-waypoint is measured from the ship; later ones add the turn at the waypoint
            // before and the straight after it.
            const double e = j == RouteMonitor.ToWaypoint
                                 ? static_cast<double>(RouteMonitor.DistToWol)
                                 : static_cast<double>(r.wp[j - 1].turnLength) + r.wp[j - 1].legStraight;
            double v;
            const int prev = std::max(j - 1, 0);
            // The tool's speed comes first, then the planned leg speed when the setup asks for it
            // or the waypoint has its own, and the speed over ground last.
            if (c.toolShown)
                v = c.toolSpeedTenths * 0.1;
            else if (!etaFromSog || r.wp[prev].speed != 0)
                v = LegSpeedTenths(r, prev) * 0.1;
            else
                v = sog;
            // Keeps the divisions below from dividing by zero; a leg without speed gets a very
            // long time instead.
            if (v <= 0.0)
                v = 0.01;
            // Miles over knots are hours: 12 NM at 15 knots is 0.8 h, which adds 2880 s here and
            // 0.033 days to togo.
            t += e / v * 3600.0;
            togo += e / v / 24.0;
            dtg += e;
        }
        if (r.wp[j].delay > 0)
            stay = r.wp[j].delay / 1440.0;
        const std::string text = RowText(r.wp[j]);
        const bool marked = j == RouteMonitor.EtaTool.EtaToolStart || j == RouteMonitor.EtaTool.EtaToolEnd;
        // These rows pass any filter, so the chosen ETA waypoint stays selectable and the end of
        // the route visible.
        const bool alwaysShown = j == RouteMonitor.EtaWaypoint || j == last || (c.toolShown && marked);
        const bool hidden = !alwaysShown && ((c.rowFilter == 1 && text.empty()) || (c.rowFilter == 2 && stay == 0.0));
        if (!hidden) {
            EtaListRow row;
            row.index = j;
            row.marked = marked;
            if (j == last)
                row.waypoint = text.empty() ? PrintfText("%d(end)", j + 1)
                                            : PrintfText("%d:%s(end)", j + 1, text.c_str());
            else
                row.waypoint =
                    text.empty() ? PrintfText("%d", j + 1) : PrintfText("%d:%s", j + 1, text.c_str());
            if (c.columnKind == 1)
                row.value = EtaListTimeToGo(togo);
            else if (c.columnKind == 2)
                row.value = PrintfText("%0.2f NM", dtg);
            else
                row.value = noSpeed ? "--. --:--" : ClockText(t);
            // Taken before the push, so the size is the position the row is about to get; it
            // differs from j as soon as rows are skipped.
            if (j == RouteMonitor.EtaWaypoint)
                view.selected = static_cast<int>(view.rows.size());
            view.rows.push_back(row);
        }
        // Arrivals further on include the stay here, shown or not.
        t += stay * 86400.0;
        togo += stay;
    }
    return view;
}

// Places or moves the two marks, -1 meaning unset. With ETA waypoint 8 and no marks, a click on 5
// gives 5 and 8, then 10 gives 5 and 10, then 6 lies nearer the start and gives 6 and 10, and a
// click on 10 clears both.
void MoveEtaToolMarks(int a)
{
    int& A = RouteMonitor.EtaTool.EtaToolStart;
    int& B = RouteMonitor.EtaTool.EtaToolEnd;
    if (A == -1) {
        A = a;
        B = RouteMonitor.EtaWaypoint;
    } else if (B == -1 || B == RouteMonitor.EtaWaypoint || B < a) {
        B = a;
    } else if (a < A) {
        A = a;
    } else if (a == A || a == B) {
        A = B = -1;
    } else if (std::abs(a - A) < std::abs(a - B)) {
        A = a;
    } else if (A == RouteMonitor.EtaWaypoint) {
        // A start mark that sits on the ETA waypoint gives way before a mark the user placed at
        // the other end.
        A = a;
    } else {
        B = a;
    }
    // Happens when the first click falls on the ETA waypoint itself: a span of no length is
    // dropped.
    if (A == B)
        A = B = -1;
    // Restores the order after a click before the start: marks 5 and 8 with ETA waypoint 8 and a
    // click on 2 become 5 and 2, then 2 and 5.
    if (B < A)
        std::swap(A, B);
}
