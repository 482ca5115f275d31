/*
 * Packs a check box's presence and state into one integer per table cell and keeps Qt's check
 * indicator in step with it. The accessors all go through CellValue and SetCellValue, so the
 * stored number decides and the indicator only follows it.
 */
#include "weather/GridCheckCells.h"

#include <QTableWidget>

namespace {

constexpr int kCellValueRole = Qt::UserRole + 7;

std::uint32_t CellValue(const QTableWidget* grid, int col, int row)
{
    const QTableWidgetItem* item = grid ? grid->item(row, col) : nullptr;
    return item ? item->data(kCellValueRole).toUInt() : 0;
}

void SetCellValue(QTableWidget* grid, int col, int row, std::uint32_t value)
{
    // Writes outside the table are dropped; reads there give 0, which means no check box.
    if (!grid || row < 0 || col < 0 || row >= grid->rowCount() || col >= grid->columnCount())
        return;
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, col, item);
    }
    item->setData(kCellValueRole, value);
    // Shown as the table's own check indicator; the click is handled by the grid's owner.
    if (value & 0xFFFF)
        item->setData(Qt::CheckStateRole, (value >> 16) ? Qt::Checked : Qt::Unchecked);
    else
        item->setData(Qt::CheckStateRole, QVariant());
}

} // namespace

bool GridCellIsChecked(const QTableWidget* grid, int col, int row)
{
    return (CellValue(grid, col, row) >> 16) != 0;
}

void SetGridCellChecked(QTableWidget* grid, int col, int row, std::uint8_t checked)
{
    // The low word is kept, so checking a cell that holds 0x00001 gives 0x10001.
    SetCellValue(grid, col, row, (static_cast<std::uint32_t>(checked) << 16) | (CellValue(grid, col, row) & 0xFFFF));
}

bool GridCellHasCheckBox(const QTableWidget* grid, int col, int row)
{
    return (CellValue(grid, col, row) & 0xFFFF) != 0;
}

void SetGridCellCheckBox(QTableWidget* grid, int col, int row, std::uint8_t hasCheckBox, std::uint8_t checked)
{
    // This write also clears the old state bits; the next call adds the new state to it.
    SetCellValue(grid, col, row, hasCheckBox);
    SetGridCellChecked(grid, col, row, checked);
}

bool GridCellAtPoint(const QTableWidget* grid, int x, int y, int* col, int* row)
{
    if (!grid || !col || !row)
        return false;
    *col = grid->columnAt(x);
    *row = grid->rowAt(y);
    if (*col < 0 || *row < 0) {
        *col = *row = -1;
        return false;
    }
    // col and row stay set even when the point misses the cell's rectangle.
    return grid->visualRect(grid->model()->index(*row, *col)).contains(x, y);
}
