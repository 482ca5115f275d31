// Curve samples of a graph row in the first column after the names of the parameter lists beside the
// weather graphs: each series drawn small as the graph draws it, laid out by the row's number of series.
#pragma once

#include "weather/WeatherSeries.h"

#include <QStyledItemDelegate>

#include <functional>

class QPainter;
class QRect;

// One series' sample in a box: a direction as an arrow, a period dashed, the alarm zone as a bar, any
// other value as a line.
void DrawLegend(QPainter& painter, const TWAttribute& series, const QRect& box);
// A row's samples in its cell: one series alone; two (or three while periods are not shown) with the
// direction in a 10-pixel box at the left; three with the height above the period.
void DrawLegendSamples(QPainter& painter, const TWGraphParam& row, const QRect& cell, bool periodsShown);

// Paints the samples column of a parameter grid; other cells as usual.
class WeatherLegendDelegate : public QStyledItemDelegate {
public:
    WeatherLegendDelegate(QObject* parent, int column, std::function<const TWGraphParam*(int row)> rowAt,
                          std::function<bool()> periodsShown);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int column_;
    std::function<const TWGraphParam*(int)> rowAt_;
    std::function<bool()> periodsShown_;
};
