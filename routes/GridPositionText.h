// Reading the fixed-column texts of the route grids: the position cells typed through the position masks
// (latitude " DD° MM.mmm' N", longitude "DDD° MM.mmm' E") and the other numeric cells.
#pragma once

#include <QChar>
#include <QString>

// Characters from..to (1-based, inclusive) read as a whole number; 0 when unreadable.
int GridTextNumber(const QString& text, int from, int to);

// The fields of a position cell; a field that cannot be read is 0, a missing hemisphere letter null.
struct GridPosition {
    int degrees = 0;
    int minutes = 0;
    int thousandths = 0;
    QChar hemisphere; // upper-case
};
GridPosition ReadGridPosition(const QString& text, bool longitude);
