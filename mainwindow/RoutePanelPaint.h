// The two drawn read-outs of the route monitoring panel: the course deviation arrow (PaintCrs) and the
// cross-track bar (paintXTE), both from what the last monitoring step published.
#pragma once

#include <QPoint>
#include <QWidget>

#include <array>

// The arrow of a course deviation in degrees in its 45 x 45 box: pointing up at 0, turned clockwise by it.
std::array<QPoint, 5> DeviationArrow(double deviationDegrees);
// Width of the cross-track bar left of the centre of a box `width` wide (negative: right of it): the whole
// half without a lane, else the error's share of the lane, never beyond the half.
int XteBarWidth(int width, double xteNm, double laneNm);

class CourseDeviationBox final : public QWidget {
public:
    explicit CourseDeviationBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class XteBarBox final : public QWidget {
public:
    explicit XteBarBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
