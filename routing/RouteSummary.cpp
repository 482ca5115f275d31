/*
 * Turns one or two routing answers into parallel columns of text for a comparison table.
 * BuildRouteSummary first rejects routes without waypoints, then Compute reduces each answer to a
 * Figures record, and Rows appends the lines in display order from those records. The optimizer
 * priority picked along the way decides whether arrival or duration is marked, so it is settled
 * before those rows are added. A time that cannot be read or a quotient without a value is thrown
 * from deep inside and caught once at the end, which makes the whole summary fail rather than a
 * single cell.
 */
#include "routing/RouteSummary.h"

#include "platform/geodesy/cmgbase.h"
#include "routing/RouteWeatherAlong.h"
#include "routing/SWRoutingManager.h"
#include "weather/WeatherTime.h"
#include "xmlbinding/RoutingRequest.h"
#include "xmlbinding/RoutingResponse.h"

#include <QLocale>

#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

// Values of Response::requestType. Only the two optimize types make Compute read optimizer
// settings; for headers and names, everything other than kEvaluateRoute counts as optimized.
constexpr int kEvaluateRoute = 1, kOptimizeRoute = 3, kOptimizeRouteWithDynamics = 4;

// The pointers are borrowed from the source, so the response and request must outlive the record.
// Times are day numbers and dur is in days. A default-constructed record stands for the absent
// second route: prio 0 and null opt, costs and request blank its cells, but route is null too and
// may be read only when there are two routes.
struct Figures {
    const SWRouting::Response* response = nullptr;
    const SWRouting::Request* request = nullptr;
    const SWRouting::EvaluatedRoute* route = nullptr;
    int slot = 1;
    double dep = 0, arr = 0, dur = 0, dist = 0, mdo = 0, hfo = 0, gas = 0, bog = 0, energy = 0;
    const SWRouting::OptimizerSettings* opt = nullptr;
    int prio = 0;
    const SWRouting::OptimizerExplicitCosts* costs = nullptr;
};

// A null waypoint and one without a time both hand the parser an empty string, so the parser alone
// decides how a missing time ends.
double TimeOf(const SWRouting::PerformanceWaypoint* w)
{
    return ParseRoutingTime(w && w->Time ? *w->Time : std::string());
}

// Figures of one route; throws where a time cannot be read.
Figures Compute(const RouteSummarySource& source)
{
    // Needs a non-null response and route with at least one waypoint, which BuildRouteSummary
    // checks before calling. A single waypoint gives duration 0 and empty sums.
    Figures f;
    f.response = source.response;
    f.request = source.request;
    f.route = source.response->getEvaluatedRoute();
    f.slot = source.slot;
    const SWRouting::EvaluatedRoute& r = *f.route;
    const int n = r.getWaypointCount();
    f.dep = TimeOf(r.getWaypointAt(0));
    f.arr = TimeOf(r.getWaypointAt(n - 1));
    f.dur = f.arr - f.dep;
    for (int i = 0; i + 1 < n; ++i) {
        const SWRouting::PerformanceWaypoint* a = r.getWaypointAt(i);
        const SWRouting::PerformanceWaypoint* b = r.getWaypointAt(i + 1);
        // A null waypoint drops both legs that touch it from the sums; the legs around them still
        // count.
        if (!a || !b)
            continue;
        // GeoPoint takes longitude first, then latitude.
        const GeoPoint from{deg2nrm(a->Lon), deg2nrm(a->Lat)}, to{deg2nrm(b->Lon), deg2nrm(b->Lat)};
        double length = 0.0, course = 0.0;
        // Leg type 2 has its own distance computation; every other type is measured along the
        // rhumb line.
        if (a->LegType == 2)
            InvPosComputation(&from, &to, &length, &course, 0);
        else
            RL_InvPosComputation(&from, &to, &length, &course);
        f.dist += length;
        if (const SWRouting::Performance* p = a->getLegPerformance()) {
            // Leg time is in days, so the rates are amounts per 24 hours: 24 t/24h over a leg of
            // 0.5 days adds 12 t. Energy consumption is already a leg total and is added without
            // the time.
            const double legTime = TimeOf(b) - TimeOf(a);
            f.mdo += p->DORate * legTime;
            f.hfo += p->FORate * legTime;
            f.gas += p->GasRate * legTime;
            f.bog += p->NBogRate * legTime;
            f.energy += p->EnergyConsumption;
        }
    }
    // Totals carried by the answer replace the sums above, even when they are 0, so this must
    // follow the loop. Boil-off has no such total here and stays the sum over the legs.
    if (r.hasTotalDistance)
        f.dist = r.TotalDistance;
    if (r.hasTotalFuelConsumptionDO)
        f.mdo = r.TotalFuelConsumptionDO;
    if (r.hasTotalFuelConsumptionFO)
        f.hfo = r.TotalFuelConsumptionFO;
    if (r.hasTotalFuelConsumptionGas)
        f.gas = r.TotalFuelConsumptionGas;
    if (r.hasTotalEquivalentEnergyConsumption)
        f.energy = r.TotalEquivalentEnergyConsumption;
    const int type = f.response->requestType;
    if (f.request && (type == kOptimizeRoute || type == kOptimizeRouteWithDynamics))
        f.opt = f.request->getOptSettings();
    // A priority outside 1 to 4 leaves prio at 0, which later reads as no priority at all. A
    // non-zero prio therefore implies that opt is set.
    if (f.opt && f.opt->Priority >= 1 && f.opt->Priority <= 4)
        f.prio = f.opt->Priority;
    f.costs = f.opt ? f.opt->getCosts() : nullptr;
    return f;
}

// A quotient whose divisor is 0 has no value: the row cannot be built.
double Divide(double a, double b)
{
    // The finite check also catches overflow and operands that are not numbers, so no cell can
    // show "inf" or "nan". The exception ends in BuildRouteSummary's catch.
    if (b == 0.0 || !std::isfinite(a / b))
        throw std::domain_error("division");
    return a / b;
}

QString RemoveAll(QString text, const QString& what)
{
    // The text is taken by value because remove edits in place; every occurrence goes, whatever
    // its case.
    return text.remove(what, Qt::CaseInsensitive);
}

QString RouteName(const Figures& f)
{
    const QString id = f.route->RouteId ? QString::fromStdString(*f.route->RouteId) : QStringLiteral("Unnamed");
    // The suffix removed follows the request type, since the header row already tells the kind:
    // "North (Optimized)" of an optimized route becomes "North".
    return RemoveAll(id, f.response->requestType == kEvaluateRoute ? QStringLiteral(" (evaluated)")
                                                                   : QStringLiteral(" (optimized)"));
}

// Keeps the columns aligned: each Add appends one entry to titles, route1 and marks, and to route2
// only when there are two routes. It writes through a reference, so the summary must outlive it.
class Rows {
public:
    Rows(RouteSummary& out, bool two) : out_(out), two_(two) {}
    void Add(const QString& title, const QString& v1, const QString& v2, int mark)
    {
        out_.titles.push_back(title);
        out_.route1.push_back(v1);
        out_.marks.push_back(mark);
        if (two_)
            out_.route2.push_back(v2);
    }

private:
    RouteSummary& out_;
    bool two_;
};

// The format must hold exactly one conversion for a double, because the compiler cannot check it
// through this pointer.
QString Amount(const char* format, double v)
{
    return QString::asprintf(format, v);
}

} // namespace

QString SummaryTimeText(double dateTime)
{
    const QDateTime t = WeatherDateTime(dateTime);
    // An invalid date gives an empty cell instead of failing the summary.
    if (!t.isValid())
        return {};
    const QLocale locale;
    return locale.toString(t.date(), QLocale::LongFormat) + QLatin1Char(' ') +
           locale.toString(t.time(), QLocale::ShortFormat);
}

// The output is cleared first. After false it may be empty, hold the single error row, or hold the
// rows added before an exception, so a caller must go by the return value and not by the presence
// of rows.
bool BuildRouteSummary(const RouteSummarySource& first, const RouteSummarySource* second, int activeSlot,
                       RouteSummary& out)
{
    out = {};
    const auto hasWaypoints = [](const RouteSummarySource& s) {
        return s.response && s.response->getEvaluatedRoute() &&
               s.response->getEvaluatedRoute()->getWaypointCount() > 0 &&
               s.response->getEvaluatedRoute()->getWaypointAt(0);
    };
    // A second route that is given but has no waypoints fails the whole summary, not just its own
    // column.
    if (!hasWaypoints(first) || (second && !hasWaypoints(*second)))
        return false;
    const bool two = second != nullptr;
    if (first.response->requestType == 0) {
        // An answer of no known kind: the row tells so, and the table keeps what it showed.
        Rows(out, two).Add(QStringLiteral("Error"), QStringLiteral("Unexpected request type"),
                           two && second->response->requestType == 0 ? QStringLiteral("Unexpected request type")
                                                                     : QString(),
                           0);
        return false;
    }
    // Everything that parses times or divides stays inside this block, so those failures end as
    // false.
    try {
        const Figures f1 = Compute(first);
        const Figures f2 = two ? Compute(*second) : Figures{};
        Rows rows(out, two);

        const auto header = [](const Figures& f, const char* route) {
            return QStringLiteral("%1 (%2)").arg(QLatin1String(route),
                                                 f.response->requestType == kEvaluateRoute
                                                     ? QStringLiteral("Evaluated")
                                                     : QStringLiteral("Optimized"));
        };
        // A lone route may come from slot 2 and is then titled "Route 2" although it fills the
        // first column.
        rows.Add({}, header(f1, first.slot == 2 ? "Route 2" : "Route 1"), two ? header(f2, "Route 2") : QString(), 0);
        // One route with an id is enough for the row; the other then shows "Unnamed".
        if (f1.route->RouteId || (two && f2.route->RouteId))
            rows.Add(QStringLiteral("Route name"), RouteName(f1), two ? RouteName(f2) : QString(), 0);

        // The deciding priority: the active slot's when both routes were optimised.
        int decisive = 0;
        const Figures* decider = nullptr;
        // Example: route 1 has priority 2, route 2 has priority 1 and slot 1 is active. The
        // deciding priority is then 2, so duration is marked and arrival is not.
        if (f1.prio && f2.prio)
            decider = activeSlot == 1 ? &f1 : &f2;
        else if (f1.prio)
            decider = &f1;
        else if (f2.prio)
            decider = &f2;
        double target = 0.0;
        if (decider) {
            decisive = decider->prio;
            // The target is parsed only for priority 1, the one case where the arrival mark
            // compares against it.
            if (decisive == 1)
                target = ParseRoutingTime(decider->opt->TargetArrivalTime.value_or(std::string()));
        }

        rows.Add(QStringLiteral("Departure"), SummaryTimeText(f1.dep), two ? SummaryTimeText(f2.dep) : QString(), 0);
        int arrivalMark = 0;
        // The arrival nearer the target wins, early or late alike. With target 100.0 and arrivals
        // 100.2 and 99.9 the distances are 0.2 and 0.1, so route 2 is marked; a tie also goes to
        // route 2.
        if (two && decisive == 1)
            arrivalMark = std::fabs(f1.arr - target) >= std::fabs(f2.arr - target) ? 2 : 1;
        rows.Add(QStringLiteral("Arrival"), SummaryTimeText(f1.arr), two ? SummaryTimeText(f2.arr) : QString(),
                 arrivalMark);

        // Adds up to three rows for one consumption figure: amount, average rate and saving. A
        // figure of 0 counts as absent, so two zeros add nothing, and a lone route, whose x2 is 0,
        // gets neither marks nor a saving row.
        const auto group = [&](double Figures::*x, const char* cons, const char* rate, const char* saved) {
            const double x1 = f1.*x, x2 = two ? f2.*x : 0.0;
            if (x1 == 0.0 && x2 == 0.0)
                return;
            const int consMark = x2 != 0.0 ? (x1 >= x2 ? 2 : 1) : 0;
            const auto amount = [](double v) { return v != 0.0 ? Amount("%.1f t", v) : QString(); };
            rows.Add(QLatin1String(cons), amount(x1), two ? amount(x2) : QString(), consMark);
            if (rate) {
                // The duration is in days, so 60 t over 2.5 days gives 24.0 t/24h. Blank cells
                // skip the division, so a zero duration matters only where something was consumed.
                const auto perDay = [](double v, double dur) {
                    return v != 0.0 ? Amount("%.1f t/24h (avg)", Divide(v, dur)) : QString();
                };
                int rateMark = 0;
                // The rate is judged apart from the amount and can favour the other route: 50 t in
                // 2 days is 25 per day, 60 t in 3 days is 20, so the amount marks route 1 and the
                // rate route 2.
                if (x2 != 0.0)
                    rateMark = Divide(x2, f2.dur) <= Divide(x1, f1.dur) ? 2 : 1;
                rows.Add(QLatin1String(rate), perDay(x1, f1.dur), two ? perDay(x2, f2.dur) : QString(), rateMark);
            }
            if (x2 != 0.0) {
                // The percentage refers to the larger consumption: 50 against 40 gives "10.0 t
                // (20.0 %)". The text goes into the column of the route that used less.
                const auto savedText = [](double more, double less) {
                    return QString::asprintf("%.1f t  (%.1f %%)", more - less, Divide(100.0 * (more - less), more));
                };
                if (x1 > x2)
                    rows.Add(QLatin1String(saved), {}, savedText(x1, x2), 2);
                else
                    rows.Add(QLatin1String(saved), savedText(x2, x1), {}, 1);
            }
        };
        group(&Figures::mdo, "MDO cons.", "MDO rate", "MDO saved");
        group(&Figures::hfo, "HFO cons.", "HFO rate", "HFO saved");
        group(&Figures::gas, "Gas cons.", "Gas rate", "Gas saved");
        // A blank rate title still produces the rate row; only a null title suppresses it, as for
        // energy below.
        group(&Figures::bog, "Boil-off", " ", " saved");
        group(&Figures::energy, "Energy", nullptr, " saved");

        rows.Add(QStringLiteral("Distance"), Amount("%.2f NM", f1.dist), two ? Amount("%.2f NM", f2.dist) : QString(),
                 0);
        int durationMark = 0;
        // Compared only when sailing time is the deciding priority; equal durations mark route 2.
        if (two && decisive == 2)
            durationMark = f1.dur < f2.dur ? 1 : 2;
        rows.Add(QStringLiteral("Duration"), FormatDuration(f1.dep, f1.arr),
                 two ? FormatDuration(f2.dep, f2.arr) : QString(), durationMark);
        // Without a supplied average, the speed is distance over hours: 600 NM in 2.5 days is 600
        // / 60 = 10.0 kn. A supplied average avoids the division and its possible exception.
        const auto speed = [](const Figures& f) {
            return Amount("%.1f kn",
                          f.route->hasAverageSpeed ? f.route->AverageSpeed : Divide(f.dist, f.dur * 24.0));
        };
        rows.Add(QStringLiteral("Avg. speed"), speed(f1), two ? speed(f2) : QString(), 0);
        // The flag and its value are passed as a pair of member pointers, and the row exists when
        // either route has the flag. A mark needs both values above 0 and different: 12.00 against
        // 11.50 marks route 2, equal values mark none.
        const auto lower = [&](int SWRouting::EvaluatedRoute::*has, double SWRouting::EvaluatedRoute::*value,
                               const char* title) {
            // Testing two first keeps the null route of an absent second record from being read.
            const bool h1 = f1.route->*has, h2 = two && f2.route->*has;
            if (!h1 && !h2)
                return;
            const double v1 = h1 ? f1.route->*value : 0.0, v2 = h2 ? f2.route->*value : 0.0;
            int mark = 0;
            if (v1 > 0.0 && v2 > 0.0)
                mark = v1 < v2 ? 1 : v1 > v2 ? 2 : 0;
            rows.Add(QLatin1String(title), h1 ? Amount("%.2f", v1) : QString(),
                     two && h2 ? Amount("%.2f", v2) : QString(), mark);
        };
        lower(&SWRouting::EvaluatedRoute::hasAverageShaftPower, &SWRouting::EvaluatedRoute::AverageShaftPower,
              "Avg. shaft");
        lower(&SWRouting::EvaluatedRoute::hasAverageResistance, &SWRouting::EvaluatedRoute::AverageResistance,
              "Avg.resist");

        // The loading section needs the first route's loading condition, and the second's when it has a request.
        const SWRouting::BasicLoadingCondition* load1 = f1.request ? f1.request->getBasicLoadingCondition() : nullptr;
        const SWRouting::BasicLoadingCondition* load2 = f2.request ? f2.request->getBasicLoadingCondition() : nullptr;
        // Leaving here still counts as success with the rows so far, but it skips the optimizer
        // section as well as the loading section.
        if (!load1 || (f2.request && !load2))
            return true;
        rows.Add({}, QStringLiteral("Loading conditions"),
                 two && f2.request ? QStringLiteral("Loading conditions") : QString(), -1);
        // The return above guarantees load1; load2 may still be null, which leaves its cell blank.
        const auto loading = [&](const char* title, double SWRouting::BasicLoadingCondition::*field,
                                 const char* format) {
            rows.Add(QLatin1String(title), Amount(format, load1->*field),
                     load2 ? Amount(format, load2->*field) : QString(), 0);
        };
        loading("Draught", &SWRouting::BasicLoadingCondition::MeanDraught, "%.2f m");
        loading("Trim", &SWRouting::BasicLoadingCondition::Trim, "%.2f m");
        loading("Displacem.", &SWRouting::BasicLoadingCondition::Displacement, "%.2f m3");
        loading("LCG", &SWRouting::BasicLoadingCondition::Lcg, "%.2f m");
        loading("TPI", &SWRouting::BasicLoadingCondition::TPI, "%.2f m");
        // The first route's value alone decides whether this row exists.
        if (load1->NoOfContainersInStack != 0.0)
            loading("Containers", &SWRouting::BasicLoadingCondition::NoOfContainersInStack, "%.0f");

        // Zero means that neither route has a usable priority, so there are no settings to head.
        if (decisive == 0)
            return true;
        rows.Add({}, f1.prio ? QStringLiteral("Optimizer settings") : QString(),
                 f2.prio ? QStringLiteral("Optimizer settings") : QString(), -1);
        const auto priorityText = [](int prio) {
            switch (prio) {
            case 1: return QStringLiteral("Target arrival time");
            case 2: return QStringLiteral("Shortest sailing time");
            case 3: return QStringLiteral("Lowest fuel consumption");
            case 4: return QStringLiteral("Lowest total cost");
            default: return QString();
            }
        };
        rows.Add(QStringLiteral("Priority"), priorityText(f1.prio), priorityText(f2.prio), 0);
        // Only these two priorities show a target time, so other routes keep a blank cell even if
        // a target is stored.
        const auto targeted = [](int p) { return p == 1 || p == 4; };
        if (targeted(f1.prio) || targeted(f2.prio)) {
            const auto eta = [&](const Figures& f) {
                if (!targeted(f.prio) || !f.opt->TargetArrivalTime)
                    return QString();
                return SummaryTimeText(ParseRoutingTime(*f.opt->TargetArrivalTime));
            };
            rows.Add(QStringLiteral("Target ETA"), eta(f1), eta(f2), 0);
        }
        if (f1.prio == 4 || f2.prio == 4) {
            using Costs = SWRouting::OptimizerExplicitCosts;
            // With onlyPositive the row needs a price above 0 on at least one route; the first
            // three costs are listed even at 0. A cell is filled only for a route whose own
            // priority is 4.
            const auto cost = [&](const char* title, double Costs::*field, const char* format, bool onlyPositive) {
                const auto positive = [field](const Figures& f) { return f.costs && f.costs->*field > 0.0; };
                if (onlyPositive && !positive(f1) && !positive(f2))
                    return;
                const auto text = [&](const Figures& f) {
                    return f.prio == 4 && f.costs ? Amount(format, f.costs->*field) : QString();
                };
                rows.Add(QLatin1String(title), text(f1), text(f2), 0);
            };
            cost("Day cost", &Costs::DayCost, "%.1f cost/24hr", false);
            cost("Early cost", &Costs::EarlyArrivalCost, "%.1f cost/24hr", false);
            cost("Late cost", &Costs::LateArrivalCost, "%.1f cost/24hr", false);
            cost("Gas cost", &Costs::GasCost, "%.1f cost/tonne", true);
            cost("MDO cost", &Costs::HSDOCost, "%.1f cost/tonne", true);
            cost("HFO cost", &Costs::HSFOCost, "%.1f cost/tonne", true);
        }
        using Opt = SWRouting::OptimizerSettings;
        // A setting of 0 or less reads as not set. The cell depends on opt and not on the
        // priority, and the row disappears when neither route sets the value.
        const auto setting = [&](const char* title, double Opt::*field, const char* format) {
            const auto positive = [field](const Figures& f) { return f.opt && f.opt->*field > 0.0; };
            if (!positive(f1) && !positive(f2))
                return;
            rows.Add(QLatin1String(title), positive(f1) ? Amount(format, f1.opt->*field) : QString(),
                     positive(f2) ? Amount(format, f2.opt->*field) : QString(), 0);
        };
        setting("Max speed", &Opt::MaxSpeed, "%.1f kn");
        setting("Min speed", &Opt::MinSpeed, "%.1f kn");
        setting("Max waves", &Opt::MaxWaveHeightConstraint, "%.1f m");
        // Code 0 means not set, 2 is "Normal", 1 takes the first text and everything else the
        // second: accuracy 1 gives "High", 3 gives "Low".
        const auto choice = [&](const char* title, int Opt::*field, const char* one, const char* other) {
            const auto code = [field](const Figures& f) { return f.opt ? f.opt->*field : 0; };
            if (code(f1) == 0 && code(f2) == 0)
                return;
            const auto text = [&](const Figures& f) {
                const int c = code(f);
                return c == 0 ? QString()
                              : QLatin1String(c == 2 ? "Normal" : c == 1 ? one : other);
            };
            rows.Add(QLatin1String(title), text(f1), text(f2), 0);
        };
        choice("Accuracy", &Opt::Accuracy, "High", "Low");
        choice("Geo. spread", &Opt::GeographicSpread, "Wide", "Narrow");
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
