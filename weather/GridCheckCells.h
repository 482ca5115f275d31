// Check boxes kept in the cells of a table: each cell carries a 32-bit value, bits 0-15 non-zero for a
// check box, bits 16-23 its checked state; a cell never written has none.
#pragma once

#include <cstdint>

class QTableWidget;

bool GridCellIsChecked(const QTableWidget* grid, int col, int row);
void SetGridCellChecked(QTableWidget* grid, int col, int row, std::uint8_t checked);
bool GridCellHasCheckBox(const QTableWidget* grid, int col, int row);
void SetGridCellCheckBox(QTableWidget* grid, int col, int row, std::uint8_t hasCheckBox, std::uint8_t checked);
// The cell under a point of the grid's viewport (-1, -1 outside the cells); true when the point is inside it.
bool GridCellAtPoint(const QTableWidget* grid, int x, int y, int* col, int* row);
