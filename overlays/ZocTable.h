// The zones of confidence (CATZOC) of bathymetric data: the fixed table of the zone-of-confidence window,
// its notes and its column widths.
#pragma once

#include <QString>

#include <array>

constexpr int kZocRows = 7;
constexpr int kZocColumns = 5;

// Cell text of the table, row 0 the titles, column 0 the zone names A1, A2, B, C, D, U.
QString ZocCellText(int row, int col);

// The note shown for a click on a cell; empty when the cell has none.
QString ZocNote(int row, int col);

// A note of the depth-accuracy column (rows 1 to 4): shown in a narrow panel.
bool ZocDepthAccuracyNote(int row, int col);

// Widths of the five columns for a window `windowWidth` wide whose grid is `gridWidth` wide with a vertical
// scroll bar `scrollBarWidth` wide.
std::array<int, kZocColumns> ZocColumnWidths(int windowWidth, int gridWidth, int scrollBarWidth);
