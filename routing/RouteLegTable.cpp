/*
 * Builds a text table of a route, one row per waypoint, with time, performance and weather
 * figures. Two static column lists pair each header with pointers to struct members, so one loop
 * can read whichever columns apply. BuildRouteLegTable first picks columns from the first
 * waypoint, then fills every row against that fixed choice, using the two text helpers for times
 * and directions. Cells, marks and headers share the same column indexes, so they have to grow
 * together.
 */
#include "routing/RouteLegTable.h"

#include "weather/WeatherTime.h"
#include "xmlbinding/RoutingEvaluatedRoute.h"

#include <QLocale>

#include <functional>

namespace {

const QString kDegree = QStringLiteral("\u00B0");

using PerformanceField = double SWRouting::Performance::*;

// The amount and the rate of one fuel point at the same field, so both columns of a pair appear or
// vanish together.
struct PerformanceColumn {
    const char* header;
    PerformanceField field;
    bool perLeg; // rate times the leg duration
};

// Columns of the performance, in order; the fuel ones come in pairs, the leg amount then the rate.
const PerformanceColumn kPerformance[] = {
    {"Speed (kn)", &SWRouting::Performance::Speed, false},
    {"Prop. (rpm)", &SWRouting::Performance::PropellerRPM, false},
    {"MDO (t)", &SWRouting::Performance::DORate, true},
    {"MDO (t/24hr)", &SWRouting::Performance::DORate, false},
    {"HFO (t)", &SWRouting::Performance::FORate, true},
    {"HFO (t/24hr)", &SWRouting::Performance::FORate, false},
    {"Gas (t)", &SWRouting::Performance::GasRate, true},
    {"Gas (t/24hr)", &SWRouting::Performance::GasRate, false},
    {"Boil-off (t)", &SWRouting::Performance::NBogRate, true},
    {"Boil-off (t/24hr)", &SWRouting::Performance::NBogRate, false},
    {"Energy (MWh)", &SWRouting::Performance::EnergyConsumption, false},
};

// Selects how a value becomes a cell: Pressure drops decimals, the direction kinds are made
// relative to the leg course, and Wind and Waves are also checked against the limits.
enum class Kind { Plain, Pressure, Direction, TurnedDirection, Wind, Waves };

struct WeatherColumn {
    const char* header;
    double SWRouting::Weather::*value;
    // Non-zero means the value is there; a real 0.0 can therefore be told apart from no data.
    int SWRouting::Weather::*present;
    Kind kind;
};

// The order here is the order of the columns on screen, after the performance ones.
const WeatherColumn kWeather[] = {
    {"Wind speed (kn)", &SWRouting::Weather::WindSpeed, &SWRouting::Weather::hasWindSpeed, Kind::Wind},
    {"Wind dir (R)", &SWRouting::Weather::WindDir, &SWRouting::Weather::hasWindDir, Kind::Direction},
    {"Total waves (m)", &SWRouting::Weather::TotalSignWaveHeight, &SWRouting::Weather::hasTotalSignWaveHeight,
     Kind::Waves},
    {"Pressure (hPa)", &SWRouting::Weather::AirPressure, &SWRouting::Weather::hasAirPressure, Kind::Pressure},
    {"Swell waves (m)", &SWRouting::Weather::SwellHeight, &SWRouting::Weather::hasSwellHeight, Kind::Plain},
    {"Swell dir (R)", &SWRouting::Weather::SwellDir, &SWRouting::Weather::hasSwellDir, Kind::TurnedDirection},
    {"Swell per (s)", &SWRouting::Weather::SwellMeanPeriod, &SWRouting::Weather::hasSwellMeanPeriod, Kind::Plain},
    {"Current (kn)", &SWRouting::Weather::OceanCurrentSpeed, &SWRouting::Weather::hasOceanCurrentSpeed, Kind::Plain},
    {"Current dir (R)", &SWRouting::Weather::OceanCurrentDir, &SWRouting::Weather::hasOceanCurrentDir,
     Kind::Direction},
    {"Rain/snow (mm/h)", &SWRouting::Weather::Precipitation, &SWRouting::Weather::hasPrecipitation, Kind::Plain},
    {"Sea temp (\u00B0C)", &SWRouting::Weather::SeaSurfaceTemperature, &SWRouting::Weather::hasSeaSurfaceTemperature,
     Kind::Plain},
    {"Wind waves (m)", &SWRouting::Weather::WindWaveHeight, &SWRouting::Weather::hasWindWaveHeight, Kind::Plain},
    {"Wind wave dir (R)", &SWRouting::Weather::WindWaveDir, &SWRouting::Weather::hasWindWaveDir,
     Kind::TurnedDirection},
    {"Wind wave per (s)", &SWRouting::Weather::WindWaveMeanPeriod, &SWRouting::Weather::hasWindWaveMeanPeriod,
     Kind::Plain},
};

QString Number(const char* format, double v)
{
    return QString::asprintf(format, v);
}

} // namespace

// Mode 1 gives a signed angle, so 270 becomes -90 while 180 stays 180. Mode 2 gives a side, so 270
// becomes 90 P and 180 is 180 S. Other modes print the angle as it is. The padded flag has no
// effect in mode 2, which pads to three characters regardless.
QString RelativeDirectionText(double relative, int mode, bool padded)
{
    const char* plain = padded ? "%3.0f" : "%.0f";
    if (mode == 1)
        return Number(plain, relative > 180.0 ? relative - 360.0 : relative) + kDegree;
    if (mode == 2)
        return relative <= 180.0 ? Number("%3.0f", relative) + kDegree + QStringLiteral(" S")
                                 : Number("%3.0f", 360.0 - relative) + kDegree + QStringLiteral(" P");
    return Number(plain, relative) + kDegree;
}

// Gives day/month and time in the default locale's short forms, or an empty string for an invalid
// time.
QString LegTimeText(double dateTime)
{
    const QDateTime t = WeatherDateTime(dateTime);
    if (!t.isValid())
        return {};
    const QLocale locale;
    // Month and time go in through one arg call, so a percent sign in the month text could not be
    // taken for a marker.
    return QStringLiteral("%1/%2 %3")
        .arg(t.date().day())
        .arg(locale.monthName(t.date().month(), QLocale::ShortFormat),
             locale.toString(t.time(), QLocale::ShortFormat));
}

// Returns a table without even headers when the route is null, has no waypoints or its first
// waypoint is null.
RouteLegTable BuildRouteLegTable(const SWRouting::EvaluatedRoute* route, const RoutingLimits& limits,
                                 int relativeDirectionMode)
{
    RouteLegTable table;
    const int n = route ? route->getWaypointCount() : 0;
    const SWRouting::PerformanceWaypoint* w0 = n > 0 ? route->getWaypointAt(0) : nullptr;
    if (!w0)
        return table;
    table.headers = {QStringLiteral("WP"), QStringLiteral("ETA")};
    std::vector<const PerformanceColumn*> performance;
    if (const SWRouting::Performance* p = w0->getLegPerformance())
        for (const PerformanceColumn& c : kPerformance)
            if (p->*c.field != 0.0) {
                performance.push_back(&c);
                table.headers.push_back(QString::fromLatin1(c.header));
            }
    std::vector<const WeatherColumn*> weather;
    if (const SWRouting::Weather* w = w0->getLegWeather())
        for (const WeatherColumn& c : kWeather)
            if (w->*c.present) {
                weather.push_back(&c);
                table.headers.push_back(QString::fromUtf8(c.header));
            }
    table.headerMarks.assign(table.headers.size(), 0);
    // The 2 stands for the WP and ETA columns ahead of the performance ones.
    const std::size_t firstWeather = 2 + performance.size();

    // Declared outside the loop so that the last row can reuse them; with a single waypoint both
    // stay 0.
    double legDuration = 0.0, legCourse = 0.0;
    for (int i = 0; i < n; ++i) {
        std::vector<QString> row(table.headers.size());
        std::vector<int> marks(table.headers.size(), 0);
        const SWRouting::PerformanceWaypoint* w = route->getWaypointAt(i);
        row[0] = QString::number(i + 1);
        const double t = RouteWaypointTime(route, i);
        row[1] = t >= 0.0 ? LegTimeText(t) : QString();
        // The last waypoint starts no leg and keeps the figures of the leg before it.
        if (i + 1 < n && w && route->getWaypointAt(i + 1)) {
            const double next = RouteWaypointTime(route, i + 1);
            // A negative time counts as unknown and makes the duration 0, so leg amounts print as
            // 0.0. The rates are per 24 hours, so the amounts fit their headers only with times
            // counted in days: 30 t/24hr over 0.5 gives 15.0.
            legDuration = t >= 0.0 && next >= 0.0 ? next - t : 0.0;
            legCourse = RoutingLegCourse(*w, *route->getWaypointAt(i + 1));
        }
        if (const SWRouting::Performance* p = w ? w->getLegPerformance() : nullptr)
            for (std::size_t c = 0; c < performance.size(); ++c) {
                const double v = p->*performance[c]->field;
                row[2 + c] = Number("%.1f", performance[c]->perLeg ? v * legDuration : v);
            }
        if (const SWRouting::Weather* lw = w ? w->getLegWeather() : nullptr)
            for (std::size_t c = 0; c < weather.size(); ++c) {
                const WeatherColumn& col = *weather[c];
                // The column exists because the first waypoint had the value; here the cell stays
                // blank and unmarked.
                if (!(lw->*col.present))
                    continue;
                const double v = lw->*col.value;
                const std::size_t at = firstWeather + c;
                switch (col.kind) {
                case Kind::Pressure: row[at] = Number("%.0f", v); break;
                case Kind::Direction:
                    row[at] = RelativeDirectionText(RelativeDirection(v, legCourse), relativeDirectionMode, false);
                    break;
                case Kind::TurnedDirection: {
                    // Reverses the direction: 270 becomes 90 and 90 becomes 270. Exactly 180 gives
                    // 360, not 0, since only sums above 360 wrap.
                    const double turned = v + 180.0 > 360.0 ? v - 180.0 : v + 180.0;
                    row[at] = RelativeDirectionText(RelativeDirection(turned, legCourse), relativeDirectionMode, false);
                    break;
                }
                case Kind::Wind:
                    row[at] = Number("%.1f", v);
                    marks[at] = limits.WindOver(v) ? 1 : 0;
                    break;
                case Kind::Waves:
                    row[at] = Number("%.1f", v);
                    marks[at] = limits.WaveOver(v) ? 1 : 0;
                    break;
                case Kind::Plain: row[at] = Number("%.1f", v); break;
                }
                // One marked cell is enough to mark the header for the whole column.
                if (marks[at])
                    table.headerMarks[at] = 1;
            }
        // A null waypoint still adds its row, so row i always belongs to waypoint i.
        table.cells.push_back(std::move(row));
        table.marks.push_back(std::move(marks));
    }
    return table;
}
