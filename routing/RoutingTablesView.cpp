/*
 * Fills the summary and leg grids from the routing manager's answers, paints their cells, keeps
 * the limit controls of two pages in step and writes both grids to a file. Row 0 and column 0
 * count as headings in both grids, and in the leg grid waypoint n sits in row n + 1. Texts and a
 * numeric mark go into the cells first, a second pass turns the marks into background colours, and
 * a delegate paints those. A limit step runs from an up-down through the manager into the table or
 * the graph. Saving reads the cells, not the answers, so the grids must be filled before.
 */
#include "routing/RoutingTablesView.h"

#include "state/MainWindowState.h"
#include "platform/vcl/SaveDialog.h"
#include "platform/win/ProgramFolder.h"
#include "routing/RouteLegTable.h"
#include "routing/RouteSummary.h"
#include "routing/RoutingGraphView.h"
#include "routing/RoutingTimeMarkers.h"
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"
#include "settings/TranslatedMessage.h"
#include "weather/WeatherGraph.h"
#include "xmlbinding/RoutingResponse.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace {

// The mark travels with the cell under this role; the colouring passes, the delegate and
// RoutingCellMark all read it back from there.
constexpr int kMarkRole = Qt::UserRole + 11;
// Fills by meaning: headings and section cells, values over a limit, the better of two values, and
// the selected leg row.
const QColor kFixed(210, 220, 240);
const QColor kOver(255, 180, 180);
const QColor kBetter(180, 255, 180);
const QColor kSelected(255, 235, 180);

// The grid takes ownership of the new item and deletes the one it replaces, so a refill leaks
// nothing, but pointers to old items die here.
void SetCell(QTableWidget* grid, int row, int col, const QString& text, int mark)
{
    auto* item = new QTableWidgetItem(text);
    item->setData(kMarkRole, mark);
    grid->setItem(row, col, item);
}

// Both tables size their columns with this font. Where the family is not installed Qt picks a
// substitute, and the widths follow that one.
QFont MeasuringFont()
{
    QFont font(QStringLiteral("Haettenschweiler"));
    font.setPointSize(15);
    return font;
}

// The colour of the column the window does not show: each part lowered (or raised) modulo 256.
QColor Shifted(const QColor& c, int by)
{
    // The mask also brings negative sums back into 0 to 255: 255 lowered by 23 gives 232, while 10
    // lowered by 23 wraps round to 243.
    return QColor((c.red() + by) & 0xFF, (c.green() + by) & 0xFF, (c.blue() + by) & 0xFF);
}

QString LimitKnots(int knots)
{
    return QString::asprintf("%d kn", knots);
}

QString LimitMetres(double metres)
{
    return QString::asprintf("%.01f m", metres);
}

// Draws a table cell in the colours the view gave it, never in the style's selection colours. The leg
// table's plain cells of the selected or focused row take the selection fill, its texts are centred; the
// summary's texts start 4 pixels in.
class MarkedCellDelegate : public QStyledItemDelegate {
public:
    MarkedCellDelegate(QObject* parent, bool selectedFill)
        : QStyledItemDelegate(parent), selectedFill_(selectedFill)
    {
    }
    // Paints the whole cell itself and does not call the base class, so any style drawing such as
    // a focus frame or an icon would have to be added here.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QColor fill = index.data(Qt::BackgroundRole).value<QBrush>().color();
        if (!fill.isValid())
            fill = Qt::white;
        const bool fixed = index.row() == 0 || index.column() == 0;
        const bool marked = index.data(kMarkRole).toInt() != 0;
        // Headings and marked cells keep their own fill even in the selected row, so a value over
        // its limit stays visible while its row is current.
        if (selectedFill_ && !fixed && !marked &&
            (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)))
            fill = kSelected;
        p->fillRect(option.rect, fill);
        const QVariant pen = index.data(Qt::ForegroundRole);
        p->setPen(pen.isValid() ? pen.value<QBrush>().color() : option.palette.color(QPalette::Text));
        p->setFont(option.font);
        if (selectedFill_)
            p->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, index.data().toString());
        else
            p->drawText(option.rect.adjusted(4, 0, 0, 0),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
    }

private:
    bool selectedFill_;
};

} // namespace

// A missing grid or an empty cell reads as 0, the same as a plain cell.
int RoutingCellMark(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* item = grid ? grid->item(row, col) : nullptr;
    return item ? item->data(kMarkRole).toInt() : 0;
}

// The dialog becomes the QObject parent and so deletes this view; the two stored pointers are
// borrowed. The dialog's pages must be built before, because their controls are used at once.
RoutingTablesView::RoutingTablesView(TSWRoutingDlg* dlg, RoutingGraphView* graph) : QObject(dlg), dlg_(dlg), graph_(graph)
{
    for (QTableWidget* grid : {dlg->sgRouteSum, dlg->sgRouteTab}) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->verticalHeader()->setDefaultSectionSize(26);
    }
    // SaveTablesToCsv follows the visual order of the sections, so a moved column moves in the
    // file too.
    dlg->sgRouteTab->horizontalHeader()->setSectionsMovable(true);
    dlg->sgRouteSum->setItemDelegate(new MarkedCellDelegate(dlg->sgRouteSum, false));
    dlg->sgRouteTab->setItemDelegate(new MarkedCellDelegate(dlg->sgRouteTab, true));
    // Row changes count only while the table page is on screen and holds a row below the headings;
    // otherwise the chart markers stay where they are.
    connect(dlg->sgRouteTab, &QTableWidget::currentCellChanged, this, [this] {
        if (dlg_->isVisible() && TablePageShown() && dlg_->sgRouteTab->rowCount() > 1)
            MarkSelectedRow();
    });
    connect(dlg->btnTSave, &QPushButton::clicked, this, [this] { btnTabSaveClick(); });
    connect(dlg->btnTGraph, &QPushButton::clicked, dlg, [dlg] { dlg->ShowGraph(); });
    for (QPushButton* b : {dlg->btnTLimits, dlg->btnGLimits}) {
        b->setCheckable(true);
        connect(b, &QPushButton::clicked, this, [this](bool down) { LimitsClick(down); });
    }
    // The up-downs got their ranges and starting values before these connections, so building the
    // pages runs no LimitStep.
    connect(dlg->udWindAlarm, &QSpinBox::valueChanged, this, [this](int p) { LimitStep(p, false, true); });
    connect(dlg->udWaveAlarm, &QSpinBox::valueChanged, this, [this](int p) { LimitStep(p, false, false); });
    connect(dlg->udGWindAlarm, &QSpinBox::valueChanged, this, [this](int p) { LimitStep(p, true, true); });
    connect(dlg->udGWaveAlarm, &QSpinBox::valueChanged, this, [this](int p) { LimitStep(p, true, false); });
    // Starts with the limit row hidden and both buttons up.
    LimitsClick(false);
}

bool RoutingTablesView::TablePageShown() const
{
    return dlg_->PageControlMain->currentWidget() == dlg_->TabSheetTable;
}

// Builds the summary from the answers of slots 1 and 2. When there is no route or the summary
// cannot be built, the grid keeps its former content.
void RoutingTablesView::UpdateSummaryTable()
{
    SWRoutingManager* m = RoutingManager();
    if (!m || !m->HasRoute(0))
        return;
    // Route 1 is slot 1 when it holds an answer, else slot 2; route 2 only beside a first slot 1.
    const bool one = m->GetResponse(1) != nullptr, two = m->GetResponse(2) != nullptr;
    // With an answer only in slot 2, that slot fills column 1 and the grid has two columns. With
    // both answers, slot 1 fills column 1 and slot 2 column 2.
    const RouteSummarySource first{m->GetResponse(one ? 1 : 2), m->GetRequest(one ? 1 : 2), one ? 1 : 2};
    const RouteSummarySource second{m->GetResponse(2), m->GetRequest(2), 2};
    RouteSummary summary;
    if (!BuildRouteSummary(first, one && two ? &second : nullptr, m->GetActiveSlot(), summary))
        return;
    QTableWidget* grid = dlg_->sgRouteSum;
    // Every early return lies above this line, so painting cannot stay switched off.
    grid->setUpdatesEnabled(false);
    const int rows = static_cast<int>(summary.titles.size());
    const int cols = summary.route2.empty() ? 2 : 3;
    grid->clearContents();
    grid->setRowCount(rows);
    grid->setColumnCount(cols);
    const QFontMetrics fm(MeasuringFont());
    int widths[3] = {20, 20, 20};
    for (int r = 0; r < rows; ++r) {
        const std::size_t i = static_cast<std::size_t>(r);
        // The marks are read without a length check, so the summary must bring one for each title;
        // values that run short become empty cells.
        const int mark = summary.marks[i];
        const QString v1 = i < summary.route1.size() ? summary.route1[i] : QString();
        const QString v2 = i < summary.route2.size() ? summary.route2[i] : QString();
        SetCell(grid, r, 0, summary.titles[i], 0);
        // The summary's own marks are translated for the cells: -1 makes a section row (5 in the
        // value cells), 1 or 2 names the route with the better value, and only that route's cell
        // gets mark 2.
        SetCell(grid, r, 1, v1, mark == -1 ? 5 : mark == 1 ? 2 : 0);
        if (cols == 3)
            SetCell(grid, r, 2, v2, mark == -1 ? 5 : mark == 2 ? 2 : 0);
        widths[0] = std::max(widths[0], fm.horizontalAdvance(summary.titles[i]));
        widths[1] = std::max(widths[1], fm.horizontalAdvance(v1));
        widths[2] = std::max(widths[2], fm.horizontalAdvance(v2));
    }
    const int v = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The panel is as wide as its columns plus 8. With text widths 100, 60 and 70 and a scroll bar
    // of 17, the columns take 108, 68 and 95, together 271, and the panel 279. The last column
    // carries the scroll bar's share. Two columns of 100 and 60 need only 201, so the minimum of
    // 231 applies.
    const int panel = cols == 2 ? v + widths[0] + widths[1] + 24 : v + widths[0] + widths[1] + widths[2] + 32;
    grid->setMinimumWidth(std::max(panel, 231));
    grid->setColumnWidth(0, widths[0] + 8);
    if (cols == 2) {
        grid->setColumnWidth(1, v + widths[1] + 8);
    } else {
        grid->setColumnWidth(1, widths[1] + 8);
        grid->setColumnWidth(2, v + widths[2] + 8);
    }
    ColourSummaryCells();
    grid->setUpdatesEnabled(true);
    grid->viewport()->update();
}

// Reads the marks set by UpdateSummaryTable and the dialog's shownSlot. With two columns, column 1
// may hold slot 2 as the only answer, so it counts as the other route only when a third column
// exists.
void RoutingTablesView::ColourSummaryCells()
{
    QTableWidget* grid = dlg_->sgRouteSum;
    const QColor text = grid->palette().color(QPalette::Text);
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            QTableWidgetItem* item = grid->item(r, c);
            if (!item)
                continue;
            const int mark = item->data(kMarkRole).toInt();
            const bool fixed = r == 0 || c == 0;
            // The column of the route the window does not show is darkened.
            const bool other = (c == 1 && dlg_->shownSlot == 2 && grid->columnCount() == 3) ||
                               (c == 2 && dlg_->shownSlot == 1);
            QColor fill = fixed || mark == 5 ? kFixed : mark == 2 ? kBetter : QColor(Qt::white);
            // Headings and section cells keep their fill in the other route's column and only
            // their text changes. White becomes 232 in each part, the better green (157, 232,
            // 157), and black text 100 in each part.
            if (other && !fixed && mark != 5)
                fill = Shifted(fill, -23);
            item->setBackground(fill);
            item->setForeground(other ? Shifted(text, 100) : text);
        }
}

// Refills the leg grid from the answer in slot 0 and the manager's limits, so it must run again
// after a limit changes. A table without headers leaves the old content in place.
void RoutingTablesView::UpdateLegTable()
{
    SWRoutingManager* m = RoutingManager();
    if (!m || !m->HasRoute(0))
        return;
    const SWRouting::Response* response = m->GetResponse(0);
    const RouteLegTable table =
        BuildRouteLegTable(response ? response->getEvaluatedRoute() : nullptr, LimitsOf(*m),
                           m->GetRelativeDirectionMode());
    if (table.headers.empty())
        return;
    QTableWidget* grid = dlg_->sgRouteTab;
    // Refilling and setting the current cell would otherwise emit currentCellChanged and move the
    // chart markers from half-filled rows.
    const QSignalBlocker quiet(grid);
    grid->setUpdatesEnabled(false);
    const int cols = static_cast<int>(table.headers.size());
    grid->setColumnCount(cols);
    // One row more than the legs, because the headings take row 0; leg r goes into row r + 1.
    grid->setRowCount(static_cast<int>(table.cells.size()) + 1);
    const QFontMetrics fm(MeasuringFont());
    for (int c = 0; c < cols; ++c) {
        const std::size_t ci = static_cast<std::size_t>(c);
        SetCell(grid, 0, c, table.headers[ci], table.headerMarks[ci]);
        int width = fm.horizontalAdvance(table.headers[ci]) + 8;
        // The first column is sized for three digits and the second for its first value, since
        // their headings do not tell how wide the contents are. The others follow their heading.
        if (c == 0)
            width = fm.horizontalAdvance(QStringLiteral("456")) + 8;
        if (c == 1 && !table.cells.empty())
            width = fm.horizontalAdvance(table.cells.front()[1]) + 18;
        grid->setColumnWidth(c, width);
    }
    for (std::size_t r = 0; r < table.cells.size(); ++r)
        for (int c = 0; c < cols; ++c) {
            const std::size_t ci = static_cast<std::size_t>(c);
            SetCell(grid, static_cast<int>(r) + 1, c, table.cells[r][ci], table.marks[r][ci]);
        }
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < cols; ++c) {
            QTableWidgetItem* item = grid->item(r, c);
            const int mark = item->data(kMarkRole).toInt();
            item->setTextAlignment(Qt::AlignCenter);
            // The mark is tested before the heading rule, so a heading or first-column cell with
            // mark 1 also takes the over-limit colour.
            item->setBackground(mark == 1 ? kOver : r == 0 || c == 0 ? kFixed : QColor(Qt::white));
        }
    // Without a current row, or with the headings current, the first leg is selected; the blocked
    // signals keep this from moving the markers.
    if (grid->currentRow() < 1)
        grid->setCurrentCell(1, 0);
    grid->setUpdatesEnabled(true);
    grid->viewport()->update();
}

// Takes the waypoint's time from the answer in slot 0 and hands it to MarkRoutesAtTime, which
// places both ships. Grid row 3 asks for waypoint 2, and a negative time means there is none to
// mark.
void RoutingTablesView::MarkSelectedRow()
{
    SWRoutingManager* m = RoutingManager();
    const int row = dlg_->sgRouteTab->currentRow();
    if (!m || row < 1)
        return;
    const SWRouting::Response* r = m->GetResponse(0);
    const double t = RouteWaypointTime(r ? r->getEvaluatedRoute() : nullptr, row - 1);
    if (t >= 0.0)
        MarkRoutesAtTime(t);
}

// Keeps the Limits buttons of both pages in the same state, whichever was pressed, and shows or
// hides both pages' limit controls together.
void RoutingTablesView::LimitsClick(bool down)
{
    for (QPushButton* b : {dlg_->btnTLimits, dlg_->btnGLimits}) {
        const QSignalBlocker quiet(b);
        b->setChecked(down);
    }
    dlg_->ShowLimits();
    // The limit row shows only while Limits is down.
    for (QWidget* w : std::initializer_list<QWidget*>{
             dlg_->lblWindAlarm, dlg_->edWindAlarm, dlg_->udWindAlarm, dlg_->lblWaveAlarm, dlg_->edWaveAlarm,
             dlg_->udWaveAlarm, dlg_->lblGWindAlarm, dlg_->edGWindAlarm, dlg_->udGWindAlarm,
             dlg_->lblGWaveAlarm, dlg_->edGWaveAlarm, dlg_->udGWaveAlarm})
        w->setVisible(down);
}

// Carries one position to the twin up-down, both edits and the manager, then refreshes the page
// the step came from and requests a chart redraw.
void RoutingTablesView::LimitStep(int p, bool fromGraph, bool wind)
{
    QSpinBox* twin = wind ? (fromGraph ? dlg_->udWindAlarm : dlg_->udGWindAlarm)
                          : (fromGraph ? dlg_->udWaveAlarm : dlg_->udGWaveAlarm);
    {
        // Without the blocker the twin would call LimitStep again with fromGraph reversed, and the
        // work would be done a second time.
        const QSignalBlocker quiet(twin);
        twin->setValue(p);
    }
    // Wind in whole knots, waves in half metres; position 0 stands for no limit.
    const double limit = wind ? p : p * 0.5;
    const QString text = wind ? LimitKnots(p) : LimitMetres(limit);
    (wind ? dlg_->edWindAlarm : dlg_->edWaveAlarm)->setText(text);
    (wind ? dlg_->edGWindAlarm : dlg_->edGWaveAlarm)->setText(text);
    // Wave position 16 is 8.0 m and is stored as 8.0. Position 0 is stored as 99.0, while the
    // edits still read 0.
    if (SWRoutingManager* m = RoutingManager())
        wind ? m->SetWindLimit(p == 0 ? 99.0 : limit) : m->SetWaveLimit(p == 0 ? 99.0 : limit);
    if (fromGraph) {
        graph_->LoadGraphSeries();
        graph_->graph->update();
    } else {
        UpdateLegTable();
    }
    mainWindowState.ChartRedrawRequest = true;
}

// Writes the leg grid, two empty lines and then the summary with one value column. False means
// that nothing was there to save or that the file could not be written.
bool RoutingTablesView::SaveTablesToCsv(const QString& fileName)
{
    SWRoutingManager* m = RoutingManager();
    const QTableWidget* legs = dlg_->sgRouteTab;
    const QTableWidget* sum = dlg_->sgRouteSum;
    if (!dlg_->isVisible() || !m || !m->HasRoute(0) || !TablePageShown() || legs->rowCount() < 2 ||
        legs->columnCount() < 2)
        return false;
    const auto text = [](const QTableWidget* g, int r, int c) {
        const QTableWidgetItem* item = g->item(r, c);
        return item ? item->text() : QString();
    };
    QStringList lines;
    const QHeaderView* order = legs->horizontalHeader();
    for (int r = 0; r < legs->rowCount(); ++r) {
        QString line;
        for (int visual = 0; visual < legs->columnCount(); ++visual) {
            QString cell = text(legs, r, order->logicalIndex(visual));
            // The first two displayed columns keep their full stops; from the third on, 12.5
            // becomes 12,5. The test uses the displayed position, not the logical column.
            if (visual >= 2)
                cell.replace(QLatin1Char('.'), QLatin1Char(','));
            line += cell + QLatin1Char(';');
        }
        lines << line;
    }
    lines << QString() << QString();
    // With three columns the slot number is also the column number: slot 1 is in column 1, slot 2
    // in column 2.
    const int valueColumn = sum->columnCount() < 3 ? 1 : dlg_->shownSlot;
    for (int r = 0; r < sum->rowCount(); ++r) {
        const QString title = text(sum, r, 0);
        QString value = text(sum, r, valueColumn);
        value.replace(QLatin1Char('.'), QLatin1Char(','));
        // For time rows the commas are turned back over the whole line, title included, so this
        // has to come after the replacement in the value.
        QString line = title + QLatin1Char(';') + value + QLatin1Char(';');
        // Times keep their full stops.
        if (title.contains(QLatin1String("Departure"), Qt::CaseInsensitive) ||
            title.contains(QLatin1String("Arrival"), Qt::CaseInsensitive) ||
            title.contains(QLatin1String("Target ETA"), Qt::CaseInsensitive))
            line.replace(QLatin1Char(','), QLatin1Char('.'));
        lines << line;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, which also
    // reports earlier write errors. A failed save therefore leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines)
        file.write(line.toLatin1() + "\r\n");
    return file.commit();
}

// Proposes a name, lets the user choose and reports the outcome. A grid with headings only passes
// this first check but fails in SaveTablesToCsv, so the user then sees the failure message.
void RoutingTablesView::btnTabSaveClick()
{
    if (!dlg_->isVisible() || !RoutingManager() || !RoutingManager()->HasRoute(0) || !TablePageShown())
        return;
    TSaveDialog dialog;
    dialog.Title = QString::fromStdString(LanguageText("SWRoutingView", "t4", "Save routing table data"));
    dialog.Filter = QStringLiteral("CSV File (*.csv)|*.csv");
    // The date is put into the last literal alone, so a percent sign in the route name is not
    // taken for a placeholder. The date looks like 5.Mar, with the month in the locale's language.
    dialog.FileName = ProgramPath("Screens") + QLatin1Char('/') +
                      QString::fromStdString(RoutingManager()->GetRouteName()) +
                      QStringLiteral(" routing data %1.csv")
                          .arg(QLocale().toString(QDate::currentDate(), QStringLiteral("d.MMM")));
    if (!dialog.Execute(dlg_))
        return;
    const bool saved = SaveTablesToCsv(dialog.FileName);
    TSWRoutingDlg::ShowInfoMessage(saved ? LanguageText("SWRoutingView", "t5", "Routing data has been saved successfully.")
                                         : LanguageText("SWRoutingView", "t6", "Failed to save routing data!"),
                                   "", 60);
}
