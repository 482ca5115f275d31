// The curve of a tide or tidal-stream diagram: one day of values (metres or knots) against the time of
// day, the high and low waters marked, and the present time as an upright line. A click or drag on the
// curve reports the time and value under the mouse.
#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <vector>

class TTideDiagram : public QWidget {
public:
    struct Mark {
        double hours = 0.0;
        double value = 0.0;
        bool high = false;
    };

    explicit TTideDiagram(QWidget* parent = nullptr);

    // Samples as (time of day in hours, value); marks of high and low water; the present time of day (or
    // a negative value for none); the unit written on the axis.
    void SetCurve(std::vector<QPointF> samples, std::vector<Mark> marks, double nowHours,
                  const QString& unit);
    void Reset();
    // Text, face, background, shadow, curve, marks and present-time colours.
    void SetColors(const QColor& text, const QColor& face, const QColor& background, const QColor& shadow,
                   const QColor& curve, const QColor& marks, const QColor& now);

    // Called with the time of day and the value under the mouse.
    std::function<void(double hours, double value)> OnMouseAction;

    const std::vector<QPointF>& Samples() const { return samples_; }
    const std::vector<Mark>& Marks() const { return marks_; }
    double NowHours() const { return now_; }
    // The value of the curve at a time of day (linear between samples); 0 without samples.
    double ValueAt(double hours) const;
    // The widget point of a time of day and value.
    QPointF PointOf(double hours, double value) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRectF Plot() const;
    void Range(double* low, double* high) const;
    void Report(const QPointF& at);

    std::vector<QPointF> samples_;
    std::vector<Mark> marks_;
    double now_ = -1.0;
    QString unit_;
    QColor text_{Qt::black}, face_{240, 240, 240}, background_{Qt::white}, shadow_{Qt::gray},
        curve_{0, 0, 192}, marksColour_{192, 0, 0}, nowColour_{0, 128, 0};
};
