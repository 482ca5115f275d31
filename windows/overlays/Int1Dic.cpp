// The INT-1 dictionary window.
#include "windows/overlays/Int1Dic.h"

#include "chartengine/ChartDictionary.h"
#include "chartengine/MapManager.h"
#include "common/NarrowWindowFont.h"
#include "overlays/ChartInfoWindowKeys.h"
#include "state/MainWindowLink.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

// Cleared by the destructor of the window it points to, so test it for null before use.
TInt1Dic* Int1Dic = nullptr;

namespace {

constexpr int kRowHeight = 24;

void SetCell(QTableWidget* grid, int row, int col, const QString& text)
{
    // The grid takes ownership of the item and deletes the one it replaces in that cell. With only
    // the enabled flag set, a cell can be neither selected nor edited.
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    grid->setItem(row, col, item);
}

} // namespace

TInt1Dic::TInt1Dic(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Int1Dic"));
    setWindowTitle(QStringLiteral("INT-1 Dictionary"));
    setFont(NarrowWindowFont());
    resize(319, 486);
    // The titles are the grid's fixed top row.
    Grid = new QTableWidget(1, 2, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("INT-1"), QStringLiteral("Description")});
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The columns take 73 + 233 = 306 of the 319 pixels, which leaves 13 for the scroll bar that
    // is kept visible.
    Grid->setColumnWidth(0, 73);
    Grid->setColumnWidth(1, 233);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid);
}

TInt1Dic::~TInt1Dic()
{
    // Another window may have been stored in the global meanwhile; only the window's own entry is
    // cleared.
    if (Int1Dic == this)
        Int1Dic = nullptr;
}

void TInt1Dic::FormShow()
{
    if (MainWindow()) {
        // The right edge is lined up with the chart area's, or with the main window's where there
        // is no chart area. A chart 1000 wide gives left = 1000 - 319 = 681; a chart narrower than
        // the window gives 0.
        const int left = (MainWindow()->ChartArea() ? MainWindow()->ChartArea()->width()
                                                    : MainWindow()->Window()->width()) -
                         width();
        move(MainWindow()->Window()->mapToGlobal(
            QPoint(std::max(0, left), std::max(0, MainWindow()->Window()->height() - height()))));
    }
    // The titles and the caption are the window's own on every show (a language file's texts give way);
    // the rows under them are emptied.
    Grid->setHorizontalHeaderLabels({QStringLiteral("INT-1"), QStringLiteral("Description")});
    setWindowTitle(QStringLiteral("INT-1 Dictionary"));
    const int rows = Grid->rowCount();
    // Removes the items but keeps the row count and the header, so a failed dictionary read leaves
    // blank rows instead of old entries.
    Grid->clearContents();
    std::vector<TMapAcronym> list;
    if (GetAcronyms(g_MapManager, &list)) {
        // The row count must be set before the cells are filled, as the grid does not grow by
        // itself. An empty list leaves no rows.
        Grid->setRowCount(static_cast<int>(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            SetCell(Grid, static_cast<int>(i), 0, QString::fromStdString(list[i].acronym));
            SetCell(Grid, static_cast<int>(i), 1, QString::fromStdString(list[i].description));
        }
    } else {
        Grid->setRowCount(rows);
    }
}

void TInt1Dic::showEvent(QShowEvent* event)
{
    // Every show event rebuilds the list and moves the window back to its corner.
    QWidget::showEvent(event);
    FormShow();
}

void TInt1Dic::keyPressEvent(QKeyEvent* event)
{
    // The key handling shared by the chart information windows goes first; Qt sees only the keys
    // it does not take.
    if (!ChartInfoWindowKey(this, event))
        QWidget::keyPressEvent(event);
}
