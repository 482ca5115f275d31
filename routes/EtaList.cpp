// The ETA list window.
#include "routes/EtaList.h"

#include "common/NarrowWindowFont.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/UiColours.h"
#include "common/Colours.h"
#include "routes/EtaListRows.h"
#include "routes/RouteMonitoring.h"
#include "state/RouteRecords.h"
#include "routes/WpDlg.h"
#include "platform/win/Cp1252.h"
#include "settings/TranslatedMessage.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// Set by the constructor and cleared by the destructor, unless a later window has taken it over by
// then.
TEtaList* EtaList = nullptr;

namespace {

// The waypoint index of a row lies on its item in column 0, where both the right click and the
// selection read it. Grid rows cannot serve as indexes, because the list can be filtered.
constexpr int kIndexRole = Qt::UserRole;
constexpr int kMarkRole = Qt::UserRole + 1;

QString Latin(const std::string& s)
{
    return QString::fromLatin1(s.c_str());
}

// Decides whether the list works with the speed of the ETA tool. Without a main window or its
// waypoint check area the answer is false.
bool ToolPanelShown()
{
    MainWindowLink* main = MainWindow();
    QWidget* panel = main ? main->Area(MainArea::WaypointCheck) : nullptr;
    return panel && panel->isVisible();
}

// Leaves out the editable flag. The item has no owner until setItem hands it to the grid.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment align)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

TEtaList::TEtaList(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("EtaList"));
    EtaList = this;
    setWindowTitle(QStringLiteral("WP ETAs"));
    setFont(NarrowWindowFont());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PanelEtaType = new QLabel(QStringLiteral("planned speed"), this);
    PanelEtaType->setObjectName(QStringLiteral("PanelEtaType"));
    PanelEtaType->setAlignment(Qt::AlignCenter);
    PanelEtaType->setAutoFillBackground(true);
    EtaGrid = new QTableWidget(2, 2, this);
    EtaGrid->setObjectName(QStringLiteral("EtaGrid"));
    EtaGrid->horizontalHeader()->hide();
    EtaGrid->verticalHeader()->hide();
    EtaGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    EtaGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    EtaGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EtaGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EtaGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    EtaGrid->setShowGrid(true);
    EtaGrid->verticalHeader()->setDefaultSectionSize(EtaGrid->fontMetrics().height() + 4);
    layout->addWidget(PanelEtaType);
    layout->addWidget(EtaGrid);
    // The viewport receives the mouse presses of a table, so the filter has to sit there and not
    // on the grid.
    EtaGrid->viewport()->installEventFilter(this);
    // This signal also comes from the keyboard and from setCurrentCell within Update; the Updating
    // flag tells the latter apart.
    connect(EtaGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { EtaGridSelectCell(row); });
    resize(240, 150);
}

TEtaList::~TEtaList()
{
    if (EtaList == this)
        EtaList = nullptr;
}

// The visible tool panel goes before the current speed setting, and planned speed is what remains.
// The first two are marked yellow, as the times then do not rest on the planned speeds.
void TEtaList::ShowSpeedSource()
{
    QPalette p = PanelEtaType->palette();
    bool marked = true;
    if (ToolPanelShown())
        PanelEtaType->setText(QStringLiteral("Eta tool speed"));
    else if (SetupParameters.wp_eta_curr)
        PanelEtaType->setText(FromCp1252(LanguageText("AuxText", 32, "current speed")));
    else {
        PanelEtaType->setText(FromCp1252(LanguageText("AuxText", 31, "planned speed")));
        marked = false;
    }
    if (marked) {
        p.setColor(QPalette::Window, ToQColor(UiColours.PlainYellowPair.background));
        p.setColor(QPalette::WindowText, ToQColor(UiColours.PlainYellowPair.text));
    } else {
        // The colours are set back from the application's palette, because the label's own palette
        // may still hold the yellow of an earlier call.
        p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
        p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    }
    PanelEtaType->setPalette(p);
}

void TEtaList::Update()
{
    // Filling the grid and setting its current cell emit currentCellChanged. Without this flag
    // EtaGridSelectCell would take that as the operator's choice and change the ETA waypoint.
    Updating = true;
    EtaListChoices c;
    c.timeMode = RouteMonitorShared.EtaTimeMode;
    c.rowFilter = RowFilter;
    c.columnKind = ColumnKind;
    c.toolShown = ToolPanelShown();
    c.toolSpeedTenths = MainWindow() ? MainWindow()->WaypointCheckSpeed() : 0;
    const EtaListView view = BuildEtaList(c, tickClock.TickTime);
    setWindowTitle(Latin(view.caption));
    ShowSpeedSource();

    const QPalette pal = EtaGrid->palette();
    // Grid row 0 carries the two titles, so list row i stands in grid row i + 1 throughout.
    EtaGrid->setRowCount(static_cast<int>(view.rows.size()) + 1);
    auto* h0 = Cell(Latin(view.filterTitle), Qt::AlignHCenter);
    auto* h1 = Cell(Latin(view.valueTitle), Qt::AlignHCenter);
    for (QTableWidgetItem* h : {h0, h1}) {
        // Enabled but not selectable, so the title row cannot be picked as a waypoint.
        h->setFlags(Qt::ItemIsEnabled);
        h->setBackground(pal.color(QPalette::Button));
        h->setForeground(pal.color(QPalette::ButtonText));
    }
    EtaGrid->setItem(0, 0, h0);
    EtaGrid->setItem(0, 1, h1);
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const EtaListRow& r = view.rows[i];
        auto* a = Cell(Latin(r.waypoint), Qt::AlignLeft);
        auto* b = Cell(Latin(r.value), Qt::AlignRight);
        // The route index is kept with the row for the mouse and selection handlers.
        a->setData(kIndexRole, r.index);
        b->setData(kMarkRole, r.marked ? 1 : 0);
        if (r.marked)
            for (QTableWidgetItem* item : {a, b}) {
                item->setBackground(ToQColor(UiColours.PlainYellowPair.background));
                item->setForeground(ToQColor(UiColours.PlainYellowPair.text));
            }
        EtaGrid->setItem(static_cast<int>(i) + 1, 0, a);
        EtaGrid->setItem(static_cast<int>(i) + 1, 1, b);
    }
    // One further down for the title row: selected 2 is grid row 3.
    EtaGrid->setCurrentCell(view.selected + 1, 0);
    // A window that has become too high, for example after the route editor opened, is fitted
    // again; otherwise the operator's size is left alone.
    if (height() > AvailableHeight())
        FitHeight();
    // Called even when the size did not change, since new texts can need a wider value column and
    // no resize event would come.
    LayoutColumns();
    Updating = false;
}

int TEtaList::NeededHeight() const
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // Each row counts one pixel more for its grid line. With 11 rows of 18, a frame of 1, a
    // caption of 20 and a label of 16, this gives 2 + 209 + 20 + 16 + 4 = 251.
    return 2 * frame + (EtaGrid->verticalHeader()->defaultSectionSize() + 1) * EtaGrid->rowCount() + caption +
           PanelEtaType->sizeHint().height() + 4;
}

int TEtaList::AvailableHeight() const
{
    MainWindowLink* main = MainWindow();
    // Without a main window there is no limit, so the needed height is returned as the available
    // one.
    if (!main)
        return NeededHeight();
    // From a main window 900 high, a tool bar of 40 and an editor of 300 leave 900 - 85 - 40 - 300
    // = 475.
    int h = main->Window()->height() - 85;
    if (QWidget* bar = main->Area(MainArea::ToolBar1); bar && bar->isVisible())
        h -= bar->height();
    if (WpDlg && WpDlg->isVisible())
        h -= WpDlg->height();
    return h;
}

void TEtaList::FitHeight()
{
    // The size is set first, because the position below is worked out from the frame's new height.
    resize(width(), std::min(NeededHeight(), AvailableHeight()));
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    // Frame to frame: on the editor's top edge, or on the main window's bottom edge.
    QWidget* window = main->Window();
    const int bottom = WpDlg && WpDlg->isVisible() ? WpDlg->frameGeometry().top()
                                                   : window->mapToGlobal(QPoint(0, window->height())).y();
    // In the main window's coordinates: an info column at x 1500 and a frame 250 wide give 1250,
    // so the list ends where the column begins. Without the column it goes to the left edge.
    const int left = main->InfoColumn() ? main->InfoColumn()->x() - frameGeometry().width() : 0;
    move(window->mapToGlobal(QPoint(left, 0)).x(), bottom - frameGeometry().height());
}

void TEtaList::LayoutColumns()
{
    // The designed widths, wider where the font does not fit the texts in them.
    int value = ColumnKind == 0 ? 70 : 85;
    // The title row is measured too, and 12 pixels are added so that the text does not touch the
    // cell's edges.
    for (int row = 0; row < EtaGrid->rowCount(); ++row)
        if (const QTableWidgetItem* item = EtaGrid->item(row, 1))
            value = std::max(value, EtaGrid->fontMetrics().horizontalAdvance(item->text()) + 12);
    int rest = EtaGrid->viewport()->width() - value;
    const int rowsShown = EtaGrid->viewport()->height() / std::max(1, EtaGrid->verticalHeader()->defaultSectionSize());
    // When the rows do not fit but the scroll bar is not up yet, the viewport still has its full
    // width. Taking the bar's width off now keeps the value column from being covered once it
    // appears.
    if (EtaGrid->rowCount() > rowsShown && !EtaGrid->verticalScrollBar()->isVisible())
        rest -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Column 0 gets what the values leave, 168 of a 238 wide viewport with values of 70, but not
    // less than 20.
    EtaGrid->setColumnWidth(0, std::max(rest, 20));
    EtaGrid->setColumnWidth(1, value);
    // A refill or a smaller window can push the current waypoint out of sight, so it is scrolled
    // back into view.
    if (EtaGrid->rowCount() > rowsShown && EtaGrid->currentItem())
        EtaGrid->scrollToItem(EtaGrid->currentItem());
}

void TEtaList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The rows must be filled before FitHeight, which counts them. The ETA button then follows the
    // window's visibility, here and in hideEvent.
    Update();
    FitHeight();
    if (QAbstractButton* eta = MainWindow() ? MainWindow()->Control(MainControl::btnWpEta).top : nullptr)
        eta->setChecked(true);
}

void TEtaList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (QAbstractButton* eta = MainWindow() ? MainWindow()->Control(MainControl::btnWpEta).top : nullptr)
        eta->setChecked(false);
}

void TEtaList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutColumns();
}

bool TEtaList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EtaGrid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(event);
        // The press position is in viewport coordinates, which is what indexAt expects. A press
        // below the last row gives an invalid index and goes on to the table.
        const QModelIndex at = EtaGrid->indexAt(m->position().toPoint());
        if (at.isValid() && (at.row() == 0 || m->button() == Qt::RightButton)) {
            // A left press on a waypoint row is not taken here; the table handles it and the
            // choice arrives through currentCellChanged.
            EtaGridMouseDown(m->button(), at.row(), at.column());
            return true; // the header row is never selected, and a right click selects nothing
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TEtaList::EtaGridMouseDown(Qt::MouseButton button, int row, int column)
{
    if (row == 0) {
        if (column == 1) {
            // A right click steps the column kind 0, 1, 2 and back to 0. A left click does the
            // same while the kind is not 0, and at kind 0 it steps the time mode instead.
            if (button == Qt::RightButton || ColumnKind != 0) {
                ColumnKind = (ColumnKind + 1) % 3;
                Update();
            } else if (button == Qt::LeftButton) {
                RouteMonitorShared.EtaTimeMode = (RouteMonitorShared.EtaTimeMode + 1) % 3;
                Update();
                if (auto* main = MainWindow()) {
                    // The panel is brought up to date along with the list, since the time mode is
                    // shared.
                    if (ToolPanelShown())
                        main->UpdateWaypointPanel(-1);
                    main->Run(MainCommand::txWpEtaClick, nullptr);
                }
            }
        } else {
            RowFilter = (RowFilter + 1) % 3;
            Update();
            // Another filter changes the number of rows, so the window is fitted anew.
            FitHeight();
        }
        return;
    }
    if (button != Qt::RightButton)
        return;
    const QTableWidgetItem* item = EtaGrid->item(row, 0);
    const int a = item ? item->data(kIndexRole).toInt() : -1;
    // The route may have become shorter since the list was filled, so the stored index is checked
    // against the present count.
    if (a < 0 || a >= PrimaryRoute.count)
        return;
    // An ETA waypoint of -1 means none is chosen, and the first active one is put in before the
    // tool marks are moved.
    if (RouteMonitor.EtaWaypoint == -1)
        RouteMonitor.EtaWaypoint = FirstActiveWaypoint();
    MoveEtaToolMarks(a);
    MainWindowLink* main = MainWindow();
    if (QWidget* panel = main ? main->Area(MainArea::WaypointCheck) : nullptr) {
        // Shown while both marks are set, so this has to follow MoveEtaToolMarks.
        panel->setVisible(RouteMonitor.EtaTool.EtaToolStart >= 0 && RouteMonitor.EtaTool.EtaToolEnd >= 0);
        main->UpdateWaypointPanel(-1);
        main->ArrangeToolWindows();
    }
    // Comes after the panel was shown or hidden, because Update asks ToolPanelShown which speed
    // applies.
    Update();
    mainWindowState.ChartRedrawRequest = true;
}

void TEtaList::EtaGridSelectCell(int row)
{
    // Refuses the signals of a refill and the title row.
    if (Updating || row < 1 || row >= EtaGrid->rowCount())
        return;
    const QTableWidgetItem* item = EtaGrid->item(row, 0);
    const int a = item ? item->data(kIndexRole).toInt() : -1;
    // A choice counts while the primary route is ready and monitored; choosing the present ETA
    // waypoint again would only cause a needless redraw.
    if (PrimaryRoute.mode != kRouteReady || a < 0 || a >= PrimaryRoute.count ||
        !RouteMonitor.RouteMonitoringOn || a == RouteMonitor.EtaWaypoint)
        return;
    ChooseEtaWaypoint(a);
}

void ChooseEtaWaypoint(int a)
{
    RouteMonitor.EtaWaypoint = a;
    mainWindowState.ChartRedrawRequest = true;
    // The editor's grid row of waypoint a (its header is not a row).
    if (CurrentRoute == &PrimaryRoute && WpDlg && WpDlg->isVisible() && WpDlg->Grid &&
        a < WpDlg->Grid->rowCount()) {
        // Waypoint a is row a here, without the shift by one of the ETA grid. The editor's current
        // column is kept, or column 0 taken when it has none.
        WpDlg->Grid->setCurrentCell(a, WpDlg->Grid->currentColumn() < 0 ? 0 : WpDlg->Grid->currentColumn());
        WpDlg->Grid->scrollToItem(WpDlg->Grid->item(a, 0), QAbstractItemView::PositionAtBottom);
    }
}
