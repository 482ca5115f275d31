// How much of a window other windows cover along its edges.
#pragma once

#include "common/ScreenTypes.h"

class QWidget;

// The widths of the window's left, top, right and bottom margins that other windows cover, found from a
// visible point near the centre by bisection along its row and column. All zero when nothing covers the
// window, or when no visible point is found.
TRect GetUncoveredMargins(const QWidget* window);
