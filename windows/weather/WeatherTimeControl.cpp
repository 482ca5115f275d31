// The weather window's forecast time control: steps of three hours and a day, the date and time pickers,
// "Now" and the hour track bar, moving the weather manager's display time inside the loaded range.
#include "windows/weather/WeatherDlg2.h"

#include "common/DayCountDate.h"
#include "routes/WpDlg.h"
#include "weather/WeatherGraph.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherTime.h"

#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Times here are counted in days, so three hours are 3 / 24 = 0.125.
constexpr double kThreeHours = 0.125;
// A step lands on its whole hour even when the sum in days falls a hair short of it.
constexpr double kHourSlack = 1e-6;

// Whole hours from start to t, rounded down. With start 100.0 and t 100.125 the result is 3; a t
// that is 1e-8 of a day short gives 2.99999976, which the slack still lifts to 3. A t before start
// gives a negative number.
int HoursFrom(double start, double t)
{
    return static_cast<int>(std::floor((t - start) * 24.0 + kHourSlack));
}

// The whole part of t is the date and the rest the time of day: a t ending in .75 is shown as
// 18:00 of its day.
QString RangeEndText(double t)
{
    const QLocale locale;
    return QStringLiteral("%1 %2").arg(
        locale.toString(DateOfDayCount(t), QLocale::ShortFormat),
        locale.toString(TimeOfDayFraction(t - std::floor(t)), QLocale::LongFormat));
}

// The text is a character position in the symbol font, not something to read, so the callers add a
// tooltip that names the step.
QToolButton* StepButton(QWidget* parent, const char* name, const char* glyph)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Arrow glyphs of the symbol font.
    b->setFont(QFont(QStringLiteral("Webdings"), 12));
    b->setText(QString::fromLatin1(glyph));
    return b;
}

} // namespace

// Creates the widgets first and connects them last, so that the ranges and formats set on the way
// do not reach the handlers. The real range and values come from InitTimeControl.
void TWeatherDlg2::BuildTimeControl()
{
    auto* rows = new QVBoxLayout(PanelTimeControl);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    WbtnTimeStepPrevDay = StepButton(PanelTimeControl, "WbtnTimeStepPrevDay", "9");
    WbtnTimeStepPrevDay->setToolTip(QStringLiteral("Back 1 Day"));
    WbtnTimeStepPrev = StepButton(PanelTimeControl, "WbtnTimeStepPrev", "7");
    WbtnTimeStepPrev->setToolTip(QStringLiteral("Back 3 Hours"));
    WdtpDate = new QDateEdit(PanelTimeControl);
    WdtpDate->setObjectName(QStringLiteral("WdtpDate"));
    WdtpDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    WdtpTime = new QTimeEdit(PanelTimeControl);
    WdtpTime->setObjectName(QStringLiteral("WdtpTime"));
    WdtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    WbtnTimeNow = new QPushButton(QStringLiteral("Now"), PanelTimeControl);
    WbtnTimeNow->setObjectName(QStringLiteral("WbtnTimeNow"));
    WbtnTimeStepNext = StepButton(PanelTimeControl, "WbtnTimeStepNext", "8");
    WbtnTimeStepNext->setToolTip(QStringLiteral("Forward 3 Hours"));
    WbtnTimeStepNextDay = StepButton(PanelTimeControl, "WbtnTimeStepNextDay", ":");
    WbtnTimeStepNextDay->setToolTip(QStringLiteral("Forwards 1 Day"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{WbtnTimeStepPrevDay, WbtnTimeStepPrev, WdtpDate, WdtpTime,
                                         WbtnTimeNow, WbtnTimeStepNext, WbtnTimeStepNextDay})
        buttons->addWidget(w);
    rows->addLayout(buttons);
    WtbTime = new QSlider(Qt::Horizontal, PanelTimeControl);
    WtbTime->setObjectName(QStringLiteral("WtbTime"));
    WtbTime->setTickPosition(QSlider::NoTicks);
    WtbTime->setSingleStep(1);
    // One position is one hour, so a page step moves six hours.
    WtbTime->setPageStep(6);
    // Room for ten days of hours until InitTimeControl sets the maximum from the loaded range.
    WtbTime->setRange(0, 240);
    rows->addWidget(WtbTime);
    auto* labels = new QHBoxLayout;
    WlblStartTime = new QLabel(PanelTimeControl);
    WlblStartTime->setObjectName(QStringLiteral("WlblStartTime"));
    WlblEndTime = new QLabel(PanelTimeControl);
    WlblEndTime->setObjectName(QStringLiteral("WlblEndTime"));
    WlblEndTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labels->addWidget(WlblStartTime);
    labels->addStretch(1);
    labels->addWidget(WlblEndTime);
    rows->addLayout(labels);

    // The four step buttons differ just in the signed number of days they pass; clamping to the
    // range is left to GoToForecastTime.
    connect(WbtnTimeStepPrevDay, &QToolButton::clicked, this, [this] { StepForecastTime(-1.0); });
    connect(WbtnTimeStepPrev, &QToolButton::clicked, this, [this] { StepForecastTime(-kThreeHours); });
    connect(WbtnTimeStepNext, &QToolButton::clicked, this, [this] { StepForecastTime(kThreeHours); });
    connect(WbtnTimeStepNextDay, &QToolButton::clicked, this, [this] { StepForecastTime(1.0); });
    connect(WbtnTimeNow, &QPushButton::clicked, this, [this] { WbtnTimeNowClick(); });
    connect(WdtpDate, &QDateEdit::dateChanged, this, [this] { WdtpDateTimeChange(); });
    connect(WdtpTime, &QTimeEdit::timeChanged, this, [this] { WdtpDateTimeChange(); });
    connect(WtbTime, &QSlider::valueChanged, this, [this](int position) { WtbTimeChange(position); });
}

// Brings the whole panel in line with the manager's loaded range and display time, without moving
// that time.
void TWeatherDlg2::InitTimeControl()
{
    WeatherManager2* m = WeatherManager;
    const std::initializer_list<QWidget*> steps{WbtnTimeStepPrevDay, WbtnTimeStepPrev, WbtnTimeStepNext,
                                                WbtnTimeStepNextDay};
    const std::initializer_list<QWidget*> moving{WdtpDate, WdtpTime, WbtnTimeNow, WtbTime};
    const std::initializer_list<QWidget*> labels{WlblStartTime, WlblEndTime};
    // Without data everything is switched off, the labels included, and their last texts stay.
    if (!m || !m->IsInitialized() || !m->IsDataLoaded()) {
        for (const auto& group : {steps, moving, labels})
            for (QWidget* w : group)
                w->setEnabled(false);
        return;
    }
    // All three times are read before a widget is touched, so a failed read leaves the panel as it
    // was.
    double start = 0, end = 0, t = 0;
    if (FAILED(m->GetTimeRangeStart(&start)) || FAILED(m->GetTimeRangeEnd(&end)) ||
        FAILED(m->GetDisplayTime(&t)))
        return;
    PositionRoutesAt(t);
    WlblStartTime->setText(RangeEndText(start));
    WlblEndTime->setText(RangeEndText(end));
    {
        // Unblocked, the date change would call WdtpDateTimeChange while the time picker still
        // holds its old value, and the forecast would jump to a mixture of both.
        const QSignalBlocker quietDate(WdtpDate), quietTime(WdtpTime);
        WdtpDate->setDate(DateOfDayCount(t));
        WdtpTime->setTime(TimeOfDayFraction(t - std::floor(t)));
    }
    // Under the guard as well: a shorter range clamps the old position, which must not move the time.
    SettingTimeControl = true;
    // Whole hours only: a range of 2.5 hours gives maximum 2, and WtbTimeChange treats that last
    // position as the end itself.
    WtbTime->setMaximum(std::max(0, HoursFrom(start, end)));
    WtbTime->setValue(HoursFrom(start, t));
    SettingTimeControl = false;
    for (QWidget* w : labels)
        w->setEnabled(true);
    // A range of a single moment leaves nowhere to move to; just the labels stay enabled.
    if (start == end) {
        for (const auto& group : {steps, moving})
            for (QWidget* w : group)
                w->setEnabled(false);
        return;
    }
    for (QWidget* w :
         {static_cast<QWidget*>(WdtpDate), static_cast<QWidget*>(WdtpTime), static_cast<QWidget*>(WtbTime)})
        w->setEnabled(true);
    // "Now" is offered while the clock lies inside the range, both ends included.
    const double now = DayCountNow();
    WbtnTimeNow->setEnabled(now >= start && now <= end);
    WbtnTimeStepPrevDay->setEnabled(t != start);
    WbtnTimeStepPrev->setEnabled(t != start);
    WbtnTimeStepNext->setEnabled(t != end);
    WbtnTimeStepNextDay->setEnabled(t != end);
}

// The common end of the buttons, the pickers and the track bar. It clamps t to the range, gives it
// to the manager and then brings the graph marker, the ships, the pickers and the track bar to the
// same time. A time that is not finite is dropped.
void TWeatherDlg2::GoToForecastTime(bool fromTrackBar, double t)
{
    WeatherManager2* m = WeatherManager;
    if (!m || !m->IsDataLoaded() || !std::isfinite(t))
        return;
    double start = 0, end = 0, shown = 0;
    if (FAILED(m->GetTimeRangeStart(&start)) || FAILED(m->GetTimeRangeEnd(&end)) ||
        FAILED(m->GetDisplayTime(&shown)))
        return;
    // One test both clamps and sets the buttons. With a range of 100 to 107, t = 107.5 keeps the
    // back buttons on, switches the forward buttons off and becomes 107; t = 100 switches the back
    // buttons off.
    const bool back = t > start;
    if (!back)
        t = start;
    WbtnTimeStepPrevDay->setEnabled(back);
    WbtnTimeStepPrev->setEnabled(back);
    const bool forward = t < end;
    if (!forward)
        t = end;
    WbtnTimeStepNext->setEnabled(forward);
    WbtnTimeStepNextDay->setEnabled(forward);
    if (FAILED(m->SetDisplayTime(t, true)))
        return;
    // Must follow SetDisplayTime, because the marker time is read back from the manager.
    UpdateGraphTime();
    PositionRoutesAt(t);
    if (sbtTimeline->isChecked())
        CMWGraph->update();
    {
        const double days = std::floor(t);
        // Blocked so that writing the pickers does not come back here through WdtpDateTimeChange
        // with one of the two still old.
        const QSignalBlocker quietDate(WdtpDate), quietTime(WdtpTime);
        // Day 0 is shown with the date of day 1.
        WdtpDate->setDate(DateOfDayCount(days == 0 ? 1.0 : days));
        WdtpTime->setTime(TimeOfDayFraction(t - days));
    }
    // A move that came from the track bar leaves it where the user holds it. Otherwise the flag
    // silences WtbTimeChange, which would round the time to a whole hour: 2.5 hours after start
    // sets position 2, and its handler would pull the forecast back to 2 hours.
    if (!fromTrackBar) {
        SettingTimeControl = true;
        WtbTime->setValue(HoursFrom(start, t));
        SettingTimeControl = false;
    }
    // The read-out under the chart cursor follows the time.
    if (cursorKnown_)
        CursorAt(cursorLon_, cursorLat_);
}

// routesShown is a callback that may be unset, so it is tested before it is called.
void TWeatherDlg2::PositionRoutesAt(double time)
{
    if (WpDlg && routesShown && routesShown())
        WpDlg->PositionOnRouteAtTime(3, time);
}

// Steps count from the manager's display time, not from the pickers. A step past the range stops
// at its edge: one hour before the end, "Forward 3 Hours" lands on the end.
void TWeatherDlg2::StepForecastTime(double days)
{
    double t = 0;
    if (WeatherManager && WeatherManager->IsDataLoaded() && SUCCEEDED(WeatherManager->GetDisplayTime(&t)))
        GoToForecastTime(false, t + days);
}

void TWeatherDlg2::WbtnTimeNowClick()
{
    double t = 0;
    if (WeatherManager && WeatherManager->IsDataLoaded() && SUCCEEDED(WeatherManager->GetDisplayTime(&t)))
        GoToForecastTime(false, DayCountNow());
}

// Joins both pickers into one day count. An entry outside the range is clamped, and the pickers
// are then rewritten with the time really shown.
void TWeatherDlg2::WdtpDateTimeChange()
{
    double t = 0;
    if (WeatherManager && WeatherManager->IsDataLoaded() && SUCCEEDED(WeatherManager->GetDisplayTime(&t)))
        GoToForecastTime(false, DayCountOfDate(WdtpDate->date()) + DayFractionOfTime(WdtpTime->time()));
}

// Turns a position into a time. For a range of 2.5 hours the maximum is 2: position 1 is one hour
// after start, position 2 is the end. If the maximum is 0, position 0 means start, as that test
// comes first.
void TWeatherDlg2::WtbTimeChange(int position)
{
    WeatherManager2* m = WeatherManager;
    double start = 0, end = 0, t = 0;
    // The flag is set while code moves the track bar, and such moves must not change the forecast
    // time.
    if (SettingTimeControl || !m || !m->IsDataLoaded() || FAILED(m->GetDisplayTime(&t)) ||
        FAILED(m->GetTimeRangeStart(&start)) || FAILED(m->GetTimeRangeEnd(&end)))
        return;
    // The last position is the end itself, also when the range is not a whole number of hours.
    t = position <= 0 ? start : position >= WtbTime->maximum() ? end : start + position / 24.0;
    GoToForecastTime(true, t);
}
