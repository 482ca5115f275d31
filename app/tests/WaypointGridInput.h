// The operator's hand on a table of the waypoint editor: clicks on cells and typed entries.
#pragma once

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// The cell editor the grid has open, if any.
inline QLineEdit* OpenEditorOf(QTableWidget* grid)
{
    for (QLineEdit* e : grid->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// A click on a cell (row from 1, as the editor counts its rows).
inline void ClickCell(QTableWidget* grid, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    grid->scrollToItem(grid->item(row - 1, col));
    QTest::mouseClick(grid->viewport(), button, {}, grid->visualItemRect(grid->item(row - 1, col)).center());
}

// Types into a cell as the operator does: a click on it, the keys, and Enter unless the text ends it.
// Call through ASSERT_NO_FATAL_FAILURE.
inline void TypeInto(QTableWidget* grid, int row, int col, const QString& keys, bool enter = true)
{
    ClickCell(grid, row, col);
    ASSERT_EQ(grid->currentRow(), row - 1);
    ASSERT_EQ(grid->currentColumn(), col);
    for (const QChar c : keys) {
        QWidget* target = OpenEditorOf(grid);
        QTest::keyClick(target ? target : static_cast<QWidget*>(grid), c.toLatin1());
    }
    if (enter) {
        QWidget* target = OpenEditorOf(grid);
        QTest::keyClick(target ? target : static_cast<QWidget*>(grid), Qt::Key_Return);
    }
    QCoreApplication::processEvents();
}
