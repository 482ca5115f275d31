/*
 * Cuts position cells at fixed columns: "012° 34.567' E" gives 12, 34, 567 and 'E', the letter at
 * 0-based index 13.
 */
#include "routes/GridPositionText.h"

int GridTextNumber(const QString& text, int from, int to)
{
    bool ok = false;
    // mid counts from 0, hence from - 1.
    const int v = text.mid(from - 1, to - from + 1).trimmed().toInt(&ok);
    return ok ? v : 0;
}

GridPosition ReadGridPosition(const QString& text, bool longitude)
{
    GridPosition p;
    p.degrees = longitude ? GridTextNumber(text, 1, 3) : GridTextNumber(text, 2, 3);
    p.minutes = GridTextNumber(text, 6, 7);
    p.thousandths = GridTextNumber(text, 9, 11);
    p.hemisphere = 13 < text.size() ? text[13].toUpper() : QChar();
    return p;
}
