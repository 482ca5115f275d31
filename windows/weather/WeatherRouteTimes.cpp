// Planned departures of route 1 and 2 for the weather along them, and the timed route points sampled over
// the loaded forecast. The pickers show the computer clock; the route editor keeps ship's time.
#include "windows/weather/WeatherDlg2.h"

#include "routes/RouteRecomputedHook.h"
#include "settings/TranslatedMessage.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherTime.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimeEdit>

#include <array>
#include <cmath>

namespace {

constexpr double kMaxRouteDays = 10.0;
constexpr double kLastDay = 2958465.0; // 31 December 9999

// The ship's clock offset in days.
double ClockOffset()
{
    return SetupParameters.time_zone / 144.0;
}

bool SlotInUse(const R_typ& r)
{
    return r.id != 0 && r.count != 0 && r.mode != 0;
}

QDateEdit* DatePicker(QWidget* parent, const char* name)
{
    auto* p = new QDateEdit(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return p;
}

QTimeEdit* TimePicker(QWidget* parent, const char* name)
{
    auto* p = new QTimeEdit(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setDisplayFormat(QStringLiteral("HH:mm"));
    return p;
}

} // namespace

void TWeatherDlg2::BuildRouteTimePanel()
{
    pnlRouteTime = new QWidget(TabSheetVisEasy);
    pnlRouteTime->setObjectName(QStringLiteral("pnlRouteTime"));
    pnlRouteTime->installEventFilter(this);
    auto* row = new QHBoxLayout(pnlRouteTime);
    row->setContentsMargins(0, 0, 0, 0);
    lblRoute1Time = new QLabel(QStringLiteral("Depart Rt.1"), pnlRouteTime);
    lblRoute1Time->setObjectName(QStringLiteral("lblRoute1Time"));
    dtpRoute1Date = DatePicker(pnlRouteTime, "dtpRoute1Date");
    dtpRoute1Time = TimePicker(pnlRouteTime, "dtpRoute1Time");
    lblRoute2Time = new QLabel(QStringLiteral("Rt.2"), pnlRouteTime);
    lblRoute2Time->setObjectName(QStringLiteral("lblRoute2Time"));
    dtpRoute2Date = DatePicker(pnlRouteTime, "dtpRoute2Date");
    dtpRoute2Time = TimePicker(pnlRouteTime, "dtpRoute2Time");
    for (QWidget* w : std::initializer_list<QWidget*>{lblRoute1Time, dtpRoute1Date, dtpRoute1Time,
                                                      lblRoute2Time, dtpRoute2Date, dtpRoute2Time})
        row->addWidget(w);
    row->addStretch(1);
    pnlRouteTime->hide();
    for (QDateEdit* d : {dtpRoute1Date, dtpRoute2Date})
        connect(d, &QDateEdit::dateChanged, this, [this, d] { dtpRouteChange(d); });
    for (QTimeEdit* t : {dtpRoute1Time, dtpRoute2Time})
        connect(t, &QTimeEdit::timeChanged, this, [this, t] { dtpRouteChange(t); });
    // The route dialog recomputed a route: its departures, the ships at the forecast moment, the route points
    // and the route graph follow.
    RouteRecomputed = [this] {
        if (!isVisible() || !WpDlg)
            return;
        if (TimelineShown)
            SetRouteDepartureTimes(false);
        if (routesShown && routesShown()) {
            // The ships on the routes at the forecast moment shown, and the routes' weather points anew.
            double t = 0;
            if (WeatherManager && WeatherManager->IsDataLoaded() &&
                SUCCEEDED(WeatherManager->GetDisplayTime(&t)))
                PositionRoutesAt(t);
            PrepareRoutePoints();
            if (chartRedraw)
                chartRedraw();
        }
        if (TimelineShown) {
            // The graph follows the route being edited.
            const int item = CurrentRoute == &SecondaryRoute ? 4 : 3;
            if (cmbGraphType->currentIndex() != item) {
                const QSignalBlocker quiet(cmbGraphType);
                cmbGraphType->setCurrentIndex(item);
            }
            cmbGraphTypeChange();
        }
    };
    connect(this, &QObject::destroyed, [] { RouteRecomputed = nullptr; });
}

void TWeatherDlg2::SetRouteDepartureTimes(bool recomputeRoutes)
{
    if (!WpDlg)
        return;
    // Default: the next full hour on the computer clock.
    const QDateTime now = QDateTime::currentDateTime();
    const int h = now.time().hour();
    double day = DayCountOfDate(now.date().addDays(h == 23 ? 1 : 0));
    double time = h == 23 ? 0.0 : (h + 1) / 24.0;
    bool recompute = false;
    SettingRouteTimes = true;
    const auto show = [&](double& departure, QDateEdit* date, QTimeEdit* clock, QLabel* label,
                          double& picker) {
        // A departure no calendar holds counts as not set.
        if (!std::isfinite(departure) || departure < 2.0 || departure > kLastDay)
            departure = 1.0;
        if (departure != 1.0) {
            const double v = departure - ClockOffset();
            day = std::floor(v);
            time = v - day;
        } else {
            departure = day + time + ClockOffset();
            recompute = true;
        }
        date->setDate(DateOfDayCount(day));
        clock->setTime(TimeOfDayFraction(time));
        picker = time + 1.0;
        for (QWidget* w : std::initializer_list<QWidget*>{date, clock, label})
            w->setVisible(true);
    };
    if (SlotInUse(PrimaryRoute)) {
        show(WpDlg->departure1, dtpRoute1Date, dtpRoute1Time, lblRoute1Time, Route1PickerTime);
        lblRoute2Time->setText(QString::fromStdString(LanguageText("WeatherDlg", "16", "Rt.2")));
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{dtpRoute1Date, dtpRoute1Time, lblRoute1Time})
            w->setVisible(false);
        if (!Route2Points.empty())
            lblRoute2Time->setText(QString::fromStdString(LanguageText("WeatherDlg", "x27", "Depart Rt.2")));
    }
    if (SlotInUse(SecondaryRoute))
        show(WpDlg->departure2, dtpRoute2Date, dtpRoute2Time, lblRoute2Time, Route2PickerTime);
    else
        for (QWidget* w : std::initializer_list<QWidget*>{dtpRoute2Date, dtpRoute2Time, lblRoute2Time})
            w->setVisible(false);
    SettingRouteTimes = false;
    if (recompute && recomputeRoutes)
        WpDlg->UpdateRoute(true);
}

void TWeatherDlg2::dtpRouteChange(QObject* sender)
{
    if (SettingRouteTimes || !WpDlg)
        return;
    // Turning the time over midnight turns the date with it.
    const auto wrap = [this](QTimeEdit* clock, QDateEdit* date, double& picker) {
        const int before = static_cast<int>(std::floor(std::fmod(picker, 1.0) * 24.0 + 1e-6));
        const int after = clock->time().hour();
        int step = 0;
        if ((before == 23 && after == 0) || (before >= 19 && after <= 4 && before - after == 19))
            step = 1;
        else if ((before == 0 && after == 23) || (before <= 4 && after >= 19 && after - before == 19))
            step = -1;
        picker = DayFractionOfTime(clock->time()) + 1.0;
        if (step) {
            SettingRouteTimes = true;
            date->setDate(date->date().addDays(step));
            SettingRouteTimes = false;
        }
    };
    if (sender == dtpRoute1Time)
        wrap(dtpRoute1Time, dtpRoute1Date, Route1PickerTime);
    if (sender == dtpRoute2Time)
        wrap(dtpRoute2Time, dtpRoute2Date, Route2PickerTime);
    if (!dtpRoute1Date->isHidden())
        WpDlg->departure1 =
            DayCountOfDate(dtpRoute1Date->date()) + DayFractionOfTime(dtpRoute1Time->time()) + ClockOffset();
    if (!dtpRoute2Date->isHidden())
        WpDlg->departure2 =
            DayCountOfDate(dtpRoute2Date->date()) + DayFractionOfTime(dtpRoute2Time->time()) + ClockOffset();
    WpDlg->UpdateRoute(true);
    // The route graph follows the new schedule.
    PrepareRoutePoints();
    if (TimelineShown && GraphType >= 3)
        cmbGraphTypeChange();
    if (chartRedraw)
        chartRedraw();
}

void TWeatherDlg2::PrepareRoutePoints()
{
    WeatherManager2* m = WeatherManager;
    if (!m || !m->IsDataLoaded() || !WpDlg)
        return;
    // The route dialog times routes on the computer's clock, as the time control shows the forecast.
    double from = 0, to = 0;
    if (FAILED(m->GetTimeRangeStart(&from)) || FAILED(m->GetTimeRangeEnd(&to)) || from > to)
        return;
    to = std::min(to, from + kMaxRouteDays);
    // The points are kept in the forecast's own time, in which the weather manager and the graph read them.
    const double offset = m->GetTimeOffset();
    const auto sample = [&](std::vector<TWRoutePoint>& points, int route) {
        if (WpDlg->SampleRouteByTime(&points, route, from, to) <= 0)
            points.clear();
        for (TWRoutePoint& p : points)
            p.time -= offset;
    };
    sample(Route1Points, 1);
    sample(Route2Points, 2);
    m->AnalyzeRouteAlarms(&Route1Points);
    m->AnalyzeRouteAlarms(&Route2Points);
}

void TWeatherDlg2::RefreshRouteWeather()
{
    PrepareRoutePoints();
    if (chartRedraw && (!Route1Points.empty() || !Route2Points.empty()))
        chartRedraw();
}

void TWeatherDlg2::FollowRoutes()
{
    // Routes drawn, picked or deleted since the last look: new departures, points and route graph.
    const auto shape = [](const R_typ& r) { return std::array<std::int64_t, 3>{r.id, r.count, r.mode}; };
    const std::array<std::array<std::int64_t, 3>, 2> now = {shape(PrimaryRoute), shape(SecondaryRoute)};
    if (now == routesSeen_)
        return;
    routesSeen_ = now;
    if (!TimelineShown) {
        if (isVisible())
            RefreshRouteWeather(); // the chart's weather marks along the routes
        return;
    }
    SetRouteDepartureTimes(false);
    PrepareRoutePoints();
    // The graph keeps the type the list shows.
    cmbGraphTypeChange();
}
