/*
 * Draws small samples of weather series into a table cell. The delegate's paint looks up the row
 * behind a cell and hands it to DrawLegendSamples, which splits the cell by the row's number of
 * series and calls DrawLegend once for each box. The row and the period setting come through
 * callbacks asked at each paint, so the delegate keeps no copy of either.
 */
#include "weather/WeatherLegendSamples.h"

#include "weather/WeatherGraph.h"

#include <QPainter>
#include <QPainterPath>

void DrawLegend(QPainter& p, const TWAttribute& series, const QRect& box)
{
    // A cell too small for the margins gives an empty box here: 10 pixels wide with 5 off each
    // side leaves width 0, and nothing is drawn.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QColor colour = WeatherGraph::SeriesColour(series.type, series.metric);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF mid = QRectF(box).center();
    if (series.type == 15) {
        // The bar fills the middle half: a box 16 high loses 4 at the top and 4 at the bottom.
        p.fillRect(box.adjusted(0, box.height() / 4, 0, -box.height() / 4), colour);
    } else if (series.metric == 14 || series.metric == 24) {
        // An arrow pointing up the box.
        p.setPen(QPen(colour, 1.5));
        p.drawLine(QPointF(mid.x(), box.bottom()), QPointF(mid.x(), box.top()));
        QPainterPath head;
        head.moveTo(mid.x(), box.top());
        head.lineTo(mid.x() - box.width() / 2.0, box.top() + box.width() / 2.0 + 1);
        head.lineTo(mid.x() + box.width() / 2.0, box.top() + box.width() / 2.0 + 1);
        head.closeSubpath();
        p.fillPath(head, colour);
    } else {
        p.setPen(QPen(colour, 2, series.metric == 28 ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(QPointF(box.left(), mid.y()), QPointF(box.right(), mid.y()));
    }
    p.restore();
}

void DrawLegendSamples(QPainter& p, const TWGraphParam& row, const QRect& cell, bool periodsShown)
{
    const QRect inner(QPoint(cell.left() + 5, cell.top() + 2), QPoint(cell.right() - 5, cell.bottom() - 2));
    if (row.attrCount == 1) {
        QRect r = inner;
        if (row.attr1.type == 6)
            r.adjust(13, 4, -13, 2);
        else if (row.attr1.type == 12)
            r.adjust(9, 3, -9, -3);
        DrawLegend(p, row.attr1, r);
        return;
    }
    if (row.attrCount < 2)
        return;
    // QRect corners are inclusive, so this box covers left to left + 10 and the rest starts at
    // left + 15, which leaves a gap of 4 pixels.
    const QRect direction(QPoint(inner.left(), inner.top()), QPoint(inner.left() + 10, inner.bottom()));
    const QRect rest(QPoint(inner.left() + 15, inner.top()), inner.bottomRight());
    DrawLegend(p, row.attr2, direction);
    if (row.attrCount == 3 && periodsShown) {
        // Both halves share the middle pixel row: rest from 2 to 17 gives 9, so the boxes run 2..9
        // and 9..17.
        const int middle = rest.top() + (rest.bottom() - rest.top()) / 2;
        DrawLegend(p, row.attr1, QRect(QPoint(rest.left(), rest.top()), QPoint(rest.right(), middle)));
        DrawLegend(p, row.attr3, QRect(QPoint(rest.left(), middle), rest.bottomRight()));
    } else {
        DrawLegend(p, row.attr1, rest);
    }
}

WeatherLegendDelegate::WeatherLegendDelegate(QObject* parent, int column,
                                             std::function<const TWGraphParam*(int row)> rowAt,
                                             std::function<bool()> periodsShown)
    : QStyledItemDelegate(parent), column_(column), rowAt_(std::move(rowAt)),
      periodsShown_(std::move(periodsShown))
{
}

void WeatherLegendDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const TWGraphParam* row = index.column() == column_ && rowAt_ ? rowAt_(index.row()) : nullptr;
    if (!row) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The base class does not paint this cell, so its background has to be filled here first.
    painter->fillRect(option.rect, option.palette.base());
    DrawLegendSamples(*painter, *row, option.rect, periodsShown_ && periodsShown_());
}
