#include "aio/inspector/AioAttributeListView.h"

#include <QHeaderView>
#include <QPainter>
#include <QTimer>

#include <algorithm>

QStringList WrapAttributeCell(const QString& text, int textWidth, int oneLineWidth, int wrapWidth,
                              int charWidth, bool breakFirst)
{
    if (textWidth < oneLineWidth)
        return {text};
    QStringList lines;
    QString line;
    int running = 0;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString piece = word + QLatin1Char(' ');
        const int estimate = charWidth * static_cast<int>(piece.size());
        if (running + estimate > wrapWidth && (breakFirst || running > 0)) {
            lines << line;
            line = piece;
            running = estimate;
        } else {
            line += piece;
            running += estimate;
        }
    }
    lines << line;
    return lines;
}

TAioAttributeListView::TAioAttributeListView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setColumnWidth(0, 175);
    setColumnWidth(1, 325);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

void TAioAttributeListView::paintEvent(QPaintEvent*)
{
    // The list draws nothing of its own: names and values are painted here, wrapped.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    QTreeWidgetItem* first = topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
    if (!first)
        return;
    const QRect label = visualItemRect(first);
    const int lineHeight = label.height();
    if (lineHeight <= 0)
        return;
    const int nameWidth = columnWidth(0);
    const int valueWidth = columnCount() >= 2 ? columnWidth(1) : nameWidth;
    const QFontMetrics metrics(font());
    // Half the font's size in points per character.
    const qreal points = font().pointSizeF() > 0 ? font().pointSizeF()
                                                 : font().pixelSize() * 72.0 / std::max(1, logicalDpiY());
    const int charWidth = static_cast<int>(points * 0.5);
    const QPen outline(palette().color(QPalette::HighlightedText));
    painter.setFont(font());
    int top = label.top();
    int lines = 0;
    const auto drawLines = [&](const QStringList& cell, int left, int right) {
        int y = top;
        painter.setPen(palette().color(QPalette::Text));
        for (const QString& line : cell) {
            painter.drawText(QRect(left + 4, y, right - left - 4, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight;
        }
        return y;
    };
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        const QString name = item->text(0);
        if (name.isEmpty())
            continue;
        const QString value = item->text(1);
        const int nameLeft = label.left();
        const int valueLeft = nameLeft + nameWidth;
        const int nameBottom = drawLines(WrapAttributeCell(name, metrics.horizontalAdvance(name),
                                                           nameWidth - 4, nameWidth, charWidth, true),
                                         nameLeft, valueLeft);
        const int valueBottom = drawLines(WrapAttributeCell(value, metrics.horizontalAdvance(value),
                                                            valueWidth - 4, valueWidth - 2, charWidth, false),
                                          valueLeft, valueLeft + valueWidth - 2);
        const int bottom = std::max(nameBottom, valueBottom);
        lines += (bottom - top) / lineHeight;
        painter.setPen(outline);
        painter.drawRect(QRect(nameLeft, top, nameWidth, bottom - top));
        painter.drawRect(QRect(valueLeft, top, valueWidth - 2, bottom - top));
        top = bottom;
    }
    paintedLines_ = lines;
    if (topLevelItemCount() != lines && !matchPending_) {
        // Rows change after the painting, not inside it.
        matchPending_ = true;
        QTimer::singleShot(0, this, [this] { MatchRowsToLines(); });
    }
}

void TAioAttributeListView::MatchRowsToLines()
{
    matchPending_ = false;
    while (topLevelItemCount() < paintedLines_)
        new QTreeWidgetItem(this);
    while (topLevelItemCount() > paintedLines_ && topLevelItemCount() > 0)
        delete takeTopLevelItem(topLevelItemCount() - 1);
}
