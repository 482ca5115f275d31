#include "chartengine/DotPattern.h"

#include <QPainter>

QBitmap DotPattern(int firstX, int firstRow)
{
    QBitmap pattern(8, 8);
    pattern.clear();
    {
        // The painter ends before the bitmap is handed out.
        QPainter bits(&pattern);
        bits.setPen(Qt::color1);
        for (int row = firstRow; row < 8; row += 2)
            for (int x = firstX; x < 8; x += 2)
                bits.drawPoint(x, row);
    }
    return pattern;
}
