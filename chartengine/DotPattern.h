// The 8 x 8 stipple of dotted area fills.
#pragma once

#include <QBitmap>

// Every second pixel of every second row, starting at (firstX, firstRow).
QBitmap DotPattern(int firstX, int firstRow);
