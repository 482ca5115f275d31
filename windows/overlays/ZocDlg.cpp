// The zone-of-confidence window: fixed table, notes on click, placed along the foot of the chart.
#include "windows/overlays/ZocDlg.h"

#include "common/NarrowWindowFont.h"
#include "overlays/ChartInfoWindowKeys.h"
#include "overlays/ZocTable.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/ToolWindowLookup.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

// Pops up a fixed reference table with notes that open on a click. Each show places the window
// along the foot of the main window, fills the cells and lays them out; each later resize lays
// them out again. Mouse presses on the grid and on the note come in through the event filter,
// because scrollable widgets receive them on their viewports. Whether the note panel is visible is
// the state that the click and close handlers share: while a note is up, they take it away before
// doing anything else.
TZocDlg* ZocDlg = nullptr;

namespace {

constexpr int kDefaultRowHeight = 24;
constexpr int kBottomHeight = 33;

// The note is shown in this font and its height is measured in it, so both uses must stay the
// same.
QFont TableFont()
{
    QFont font(QStringLiteral("Haettenschweiler"));
    font.setPointSize(15);
    return font;
}

// Height of `text` word-wrapped into `width` pixels.
int WrappedHeight(const QFontMetrics& metrics, int width, const QString& text)
{
    // The 100000 is only a bound too large to limit the text; the result is the height the wrapped
    // text comes to. A width below 1 is raised to 1, so a column without room still gives a
    // rectangle to wrap in.
    return metrics.boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, text).height();
}

// Cells under the titles: window colour, text word-wrapped; the titles keep the button face.
class ZocCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class is not called, so a selected row is painted like the others.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool fixed = index.row() == 0 || index.column() == 0;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, fixed ? palette.button() : palette.base());
        painter->setPen(palette.color(QPalette::Text));
        // The two pixels above and the two below are the 4 that FormResize adds to the text height
        // of a row.
        const QRect text = option.rect.adjusted(2, 2, -2, -2);
        painter->drawText(text, fixed ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::TextWordWrap),
                          index.data().toString());
        painter->restore();
    }
};

} // namespace

TZocDlg::TZocDlg(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ZocDlg"));
    setWindowTitle(QStringLiteral("Zones Of Confidence"));
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(NarrowWindowFont());

    sgZoc = new QTableWidget(kZocRows, kZocColumns, this);
    sgZoc->setObjectName(QStringLiteral("sgZoc"));
    sgZoc->horizontalHeader()->hide();
    sgZoc->verticalHeader()->hide();
    sgZoc->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgZoc->setSelectionMode(QAbstractItemView::SingleSelection);
    sgZoc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The bar is always shown, so the room it takes does not depend on the row heights, which
    // FormResize works out only after the column widths.
    sgZoc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgZoc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgZoc->setFrameShape(QFrame::NoFrame);
    sgZoc->setItemDelegate(new ZocCellDelegate(sgZoc));
    sgZoc->viewport()->installEventFilter(this);

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    ButtonClose = new QPushButton(QStringLiteral("Close"), PanelBottom);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setDefault(true);
    connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });

    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setFrameShape(QFrame::Panel);
    PanelInfo->setFrameShadow(QFrame::Raised);
    MemoInfo = new QPlainTextEdit(PanelInfo);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setReadOnly(true);
    MemoInfo->setFocusPolicy(Qt::ClickFocus);
    MemoInfo->setFont(TableFont());
    QPalette memoColours = MemoInfo->palette();
    memoColours.setColor(QPalette::Base, memoColours.color(QPalette::Button));
    MemoInfo->setPalette(memoColours);
    MemoInfo->viewport()->installEventFilter(this);
    // Without this the panel would appear together with the window, as child widgets do unless
    // hidden explicitly.
    PanelInfo->hide();

    resize(708, 356);
    ZocDlg = this;
}

TZocDlg::~TZocDlg()
{
    // A window created later may have taken over the pointer; it must then stay.
    if (ZocDlg == this)
        ZocDlg = nullptr;
}

void TZocDlg::FillTable()
{
    for (int row = 0; row < kZocRows; ++row)
        for (int col = 0; col < kZocColumns; ++col) {
            auto* item = new QTableWidgetItem(ZocCellText(row, col));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The table owns its items and deletes the one it replaces, so filling again at each
            // show does not pile them up.
            sgZoc->setItem(row, col, item);
        }
}

// Takes the strip the neighbours leave free and keeps the height. With a main window 1200 wide, a
// visible second toolbar of 50, an info column of 200 and a legend of 150, left is 50 and width
// 800; if the window's own frame adds 8, the client area becomes 792.
void TZocDlg::Place()
{
    MainWindowLink* main = MainWindow();
    if (main == nullptr)
        return;
    int left = 0;
    int width = main->Window()->width();
    QWidget* toolBar2 = main->Area(MainArea::ToolBar2);
    if (MainIniValues.UseToolBar2 && toolBar2 != nullptr && toolBar2->isVisible()) {
        left = toolBar2->width();
        width -= left;
    }
    if (main->InfoColumn() != nullptr && main->InfoColumn()->isVisible())
        width -= main->InfoColumn()->width();
    if (QWidget* legend = FindToolWindow("Legend"); legend != nullptr && legend->isVisible())
        width -= legend->frameGeometry().width();
    // The frame, not only the client area, stands on the main window's foot.
    resize(std::max(width - (frameGeometry().width() - this->width()), 1), height());
    const QPoint origin = main->Window()->geometry().topLeft();
    move(origin.x() + left, origin.y() + main->Window()->height() - frameGeometry().height());
}

void TZocDlg::FormShow()
{
    Place();
    FillTable();
    // A resize event comes only when the size changes, so the layout is also run here.
    FormResize();
}

void TZocDlg::FormResize()
{
    PanelBottom->setGeometry(0, height() - kBottomHeight, width(), kBottomHeight);
    ButtonClose->setGeometry(0, 0, width() - 8, 32);
    sgZoc->setGeometry(0, 0, width(), height() - kBottomHeight);

    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const auto widths = ZocColumnWidths(width(), sgZoc->width(), scrollBar);
    for (int col = 0; col < kZocColumns; ++col)
        sgZoc->setColumnWidth(col, std::max(0, widths[col]));
    const QFontMetrics metrics(TableFont());
    // The texts come from ZocCellText and not from the table's items, so a resize that arrives
    // before FillTable still gets the right heights.
    for (int row = 0; row < kZocRows; ++row) {
        // The tallest cell sets the row. Texts up to 20 high give the default 24; one 50 high
        // gives 54.
        int needed = kDefaultRowHeight - 4;
        for (int col = 0; col < kZocColumns; ++col)
            needed = std::max(needed, WrappedHeight(metrics, widths[col], ZocCellText(row, col)));
        sgZoc->setRowHeight(row, 4 + needed);
    }
}

void TZocDlg::sgZocMouseDown(const QPoint& gridPos)
{
    if (PanelInfo->isVisible()) {
        PanelInfo->hide();
        return;
    }
    // Beyond the cells rowAt and columnAt give -1, and ZocNote is asked with that too.
    const int row = sgZoc->rowAt(gridPos.y());
    const int col = sgZoc->columnAt(gridPos.x());
    const QString note = ZocNote(row, col);
    if (note.isEmpty())
        return;
    MemoInfo->setPlainText(note);
    const QRect grid = sgZoc->geometry();
    const QFontMetrics metrics(TableFont());
    // The text is measured 10 pixels narrower than the wide panel below. In a grid of 700 by 320,
    // a text 60 high gives h = 70, which is under 270, so the wide panel becomes 660 by 70.
    const int h = 10 + WrappedHeight(metrics, grid.width() - 50, note);
    if (h < grid.height() - 50) {
        if (ZocDepthAccuracyNote(row, col))
            PanelInfo->setGeometry(grid.left() + 210, grid.top() + 40, 150, h);
        else
            PanelInfo->setGeometry(grid.left() + 10, grid.top() + 40, grid.width() - 40, h);
        MemoInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // contentsRect follows the panel's size, so the panel's geometry has to be set first.
        MemoInfo->setGeometry(PanelInfo->contentsRect());
        PanelInfo->show();
        PanelInfo->raise();
        sgZoc->setFocus();
    } else {
        // A note too tall for the small panel covers the whole grid and scrolls; it gets the focus
        // so that the keyboard can scroll it.
        PanelInfo->setGeometry(grid);
        MemoInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        MemoInfo->setGeometry(PanelInfo->contentsRect());
        PanelInfo->show();
        PanelInfo->raise();
        MemoInfo->setFocus();
    }
}

void TZocDlg::ButtonCloseClick()
{
    if (PanelInfo->isVisible())
        PanelInfo->hide();
    else
        close();
}

void TZocDlg::MemoInfoClick()
{
    PanelInfo->hide();
}

void TZocDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; the window then keeps its place.
    if (!event->spontaneous())
        FormShow();
}

void TZocDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TZocDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ChartInfoWindowKey(this, event))
        QWidget::keyPressEvent(event);
}

bool TZocDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == sgZoc->viewport()) {
            sgZocMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
            // The table still gets the press and selects the row, whereas a press on the note ends
            // here.
            return false;
        }
        if (watched == MemoInfo->viewport()) {
            MemoInfoClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
