// The weather graph: curves of weather values over time, each scaled to its own range, with day lines,
// a marker at the forecast time shown and the time under the mouse reported.
#pragma once

#include "weather/WeatherSeries.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QPainter;

class WeatherGraph : public QWidget {
public:
    explicit WeatherGraph(QWidget* parent = nullptr);

    struct Series {
        std::int32_t type = 0, metric = 0;
        QString name, unit;
        std::vector<s_TimeSeriesPoint> points; // values as shown (display unit)
        bool visible = false;
    };

    void Clear();
    // Replaces the series of (type, metric); visibility is kept.
    void SetSeries(std::int32_t type, std::int32_t metric, const QString& name, const QString& unit,
                   std::vector<s_TimeSeriesPoint> points);
    void SetSeriesVisible(std::int32_t type, std::int32_t metric, bool visible);
    void HideAllSeries();
    const Series* Find(std::int32_t type, std::int32_t metric) const;
    const std::vector<Series>& AllSeries() const { return series_; }
    // Days shown from the first point on, and the step in hours of the thin time lines between the day
    // lines.
    void SetDays(int days, int stepHours);
    int Days() const { return days_; }
    int StepHours() const { return stepHours_; }
    // The day labels' format: %a the short day name, %d the day, %m the month, %H and %M hour and minute.
    void SetDateFormat(const QString& format);
    // The labels written under the day lines, left to right: every midnight shown where the label before
    // leaves room for it.
    struct DayLabel {
        int x = 0;
        QString text;
    };
    std::vector<DayLabel> DayLabels() const;
    // A time in a label format.
    static QString FormatTime(double oleDate, const QString& format);
    void SetMarkerTime(double time);
    // The value of a series at a moment: its point nearest in time; NO_VALUE without one.
    double ValueAt(std::int32_t type, std::int32_t metric, double time) const;
    // The time under a horizontal position of the curve area; NO_VALUE outside it.
    double TimeAtX(int x) const;
    // The colour a series is drawn in.
    static QColor SeriesColour(std::int32_t type, std::int32_t metric);
    // The number format of the series' values, as the value texts write magnitudes.
    static std::string NumberFormat() { return "%3.1f"; }
    // The colour of an alarm state in the alarm row (class 15); invalid for an unknown state.
    static QColor AlarmStateColour(double state);
    static constexpr int kAlarmRowHeight = 10;
    // The time under the mouse while it moves over the curves, NO_VALUE when it leaves them.
    std::function<void(double time)> onMouseTime;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect CurveArea() const;
    double FirstTime() const;
    // The alarm states drawn as a coloured row instead of a curve.
    void PaintAlarmRow(QPainter& p, const Series& s, const QRect& area, const std::function<double(double)>& xOf) const;

    std::vector<Series> series_;
    int days_ = 3, stepHours_ = 2;
    QString dateFormat_ = QStringLiteral("%a %d/%m");
    double marker_ = NO_VALUE;
};
