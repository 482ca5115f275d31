/*
 * Builds a list of weather parameters from the manager's answer, draws their curves and reads
 * their values out under the mouse. Refresh runs the whole chain: rows, grid, departure marker,
 * curves, then the number of days. Row r of the grid stands for graphParams[r], and the code
 * relies on that index throughout. Clicks and the space key change a row's shown flag, which
 * UpdateSeriesVisibility turns into visible curves. Mouse times from the graph go to MouseAction,
 * which fills the third column and sets the over-limit flags that ApplyRowColours paints.
 */
#include "routing/RoutingGraphView.h"

#include "platform/vcl/SaveDialog.h"
#include "platform/win/ProgramFolder.h"
#include "routing/RouteLegTable.h"
#include "routing/RoutingTimeMarkers.h"
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"
#include "settings/TranslatedMessage.h"
#include "state/MainWindowLink.h"
#include "weather/GridCheckCells.h"
#include "weather/WeatherGraph.h"
#include "weather/WeatherLegendSamples.h"
#include "weather/WeatherParams.h"
#include "weather/WeatherTime.h"
#include "weather/WeatherUnits.h"
#include "xmlbinding/RoutingResponse.h"

#include <QBoxLayout>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// These texts are both the caption in the list and the key by which the code recognises the two
// option rows.
const char* const kPeriods = "(Periods)";
const char* const kRelDir = "(Rel.Dir)";
constexpr int kLegendPanelWidth = 237;

// Option rows switch a way of display and have no curve of their own, so loops over curves and
// values skip them.
bool IsPseudoRow(const TWGraphParam& r)
{
    return r.name == kPeriods || r.name == kRelDir;
}

// One line of the list for a weather class: only the first count entries of attrs are used, the
// zeros behind them are filler.
struct RowKind {
    std::int32_t cls;
    const char* name;
    std::int32_t attrs[3];
    int count;
    bool alwaysTicked;
};

// The order inside attrs matters: the main value comes first, the direction second and the wave
// period third, and the read-out and the visibility rules pick them by that position. A class that
// is not in this table gets no row.
const RowKind kRows[] = {
    {1, "Pressure", {5, 0, 0}, 1, false},       {4, "Wind", {15, 14, 0}, 2, true},
    {5, "Current", {15, 14, 0}, 2, false},      {6, "Rain/Snow", {18, 0, 0}, 1, false},
    {8, "Swell Waves", {25, 24, 28}, 3, false}, {10, "Total Waves", {25, 24, 28}, 3, true},
};

// The index k starts at 0 and anything above 1 gives attr3, so callers keep k below the row's
// attrCount.
const TWAttribute& Attr(const TWGraphParam& r, int k)
{
    return k == 0 ? r.attr1 : k == 1 ? r.attr2 : r.attr3;
}

// Series come in the answer's units made native (m/s, Pa); the graph shows the units the answer gave.
double DisplayValue(std::int32_t attribute, double v)
{
    // A missing value is a huge number; dividing it could bring it under the threshold and make it
    // look like a reading, so it passes unchanged.
    if (v >= kNoValueAbove)
        return v;
    // Metres per second to knots: 5.144 becomes 10.
    if (attribute == 15)
        return v / 0.5144;
    // Pascal to hectopascal: 101300 becomes 1013.
    if (attribute == 5)
        return v / 100.0;
    return v;
}

// Directions and periods have their own units whatever the class; any other attribute takes the
// unit of its class, so it must agree with what DisplayValue returns.
QString UnitText(std::int32_t cls, std::int32_t attribute)
{
    if (attribute == 14 || attribute == 24)
        return QString::fromStdString(WeatherUnitName(wunit::Degrees, true));
    if (attribute == 28)
        return QString::fromStdString(WeatherUnitName(wunit::Seconds, true));
    return QString::fromStdString(WeatherUnitName(RoutingParamUnit(cls), true));
}

} // namespace

// Picks a coarser step and a shorter date the more days share the width. For 8 days at a width of
// 700 the narrow table gives step 6 and the date loses its weekday; 7 days at 800 give step 6 from
// the medium table and keep it.
GraphDayLayout RoutingGraphDayLayout(int days, int width)
{
    // The clamp also keeps days - 1 inside the 15 entries of each table.
    days = std::clamp(days, 1, 15);
    static const int kWide[15] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 6, 6, 6, 8, 8};
    static const int kMedium[15] = {1, 2, 2, 3, 4, 4, 6, 6, 6, 6, 8, 8, 8, 12, 12};
    static const int kNarrow[15] = {1, 2, 3, 4, 4, 6, 6, 6, 8, 8, 8, 12, 12, 12, 12};
    const bool narrow = width < 710;
    // Wide starts at 960, medium covers 710 to 959, and anything below is narrow.
    const int* steps = width >= 960 ? kWide : narrow ? kNarrow : kMedium;
    GraphDayLayout layout;
    if (narrow && days > 12)
        layout.dateFormat = QStringLiteral("%d.");
    else if (days > 10 || (narrow && days > 7))
        layout.dateFormat = QStringLiteral("%d/%m");
    else
        layout.dateFormat = QStringLiteral("%a %d/%m");
    layout.step = steps[days - 1];
    return layout;
}

// The view is a child of the dialog and is deleted with it. Besides creating the graph and its
// title, the constructor wires all input: graph callback, event filters, spin box and buttons.
RoutingGraphView::RoutingGraphView(TSWRoutingDlg* dlg) : QObject(dlg), dlg_(dlg)
{
    auto* host = new QVBoxLayout(dlg->CMapWeatherGraph);
    host->setContentsMargins(0, 0, 0, 0);
    graph = new WeatherGraph(dlg->CMapWeatherGraph);
    graph->setObjectName(QStringLiteral("RoutingWeatherGraph"));
    host->addWidget(graph);
    lblGraphTitle = new QLabel(QStringLiteral("Evaluated 02-09"), dlg->TabSheetGraph);
    lblGraphTitle->setObjectName(QStringLiteral("lblGraphTitle"));
    if (auto* page = qobject_cast<QBoxLayout*>(dlg->TabSheetGraph->layout()))
        page->insertWidget(0, lblGraphTitle);
    dlg->sgParams->setColumnCount(3);
    // Rows are not drawn as selected: the check cells and the keys work on the current cell.
    dlg->sgParams->setSelectionMode(QAbstractItemView::NoSelection);
    dlg->sgParams->setMaximumWidth(kLegendPanelWidth);
    dlg->sgParams->setMinimumWidth(kLegendPanelWidth);
    dlg->sgParams->verticalHeader()->setDefaultSectionSize(26);

    graph->onMouseTime = [this](double t) { MouseAction(t); };
    // A press of any mouse button toggles a check cell.
    dlg->sgParams->viewport()->installEventFilter(this);
    dlg->sgParams->installEventFilter(this);
    params_ = dlg->sgParams;
    paramsViewport_ = dlg->sgParams->viewport();
    // The delegate asks for the row at paint time instead of keeping a pointer, because
    // BuildGraphParams refills the vector. The range check matters while the grid shows its single
    // "No Data!" row and graphParams is empty.
    dlg->sgParams->setItemDelegateForColumn(1, new WeatherLegendDelegate(
                                                   dlg->sgParams, 1,
                                                   [this](int r) {
                                                       return r >= 0 &&
                                                                      r < static_cast<int>(graphParams.size())
                                                                  ? &graphParams[static_cast<std::size_t>(r)]
                                                                  : nullptr;
                                                   },
                                                   [this] { return PeriodsShown(); }));
    // This also runs when SyncGraphDays sets the spin box, which is how a new answer's day count
    // reaches the graph.
    connect(dlg->WGudDays, &QSpinBox::valueChanged, this, [this](int days) {
        dlg_->WGedtDays->setText(QString::number(days));
        if (RoutingManager() && HasActiveRoute())
            SetGraphDays(days);
    });
    connect(dlg->btnGSave, &QPushButton::clicked, this, [this] { btnGraphSaveClick(); });
    // The layout of the time axis follows the page's width.
    dlg->TabSheetGraph->installEventFilter(this);
    graphPage_ = dlg->TabSheetGraph;
    connect(dlg->btnGTables, &QPushButton::clicked, dlg, [dlg] { dlg->ShowTables(); });
}

bool RoutingGraphView::eventFilter(QObject* watched, QEvent* event)
{
    // The stored pointers are compared rather than the dialog's members, so an unrelated event
    // does not touch the dialog.
    if (watched == graphPage_ && event->type() == QEvent::Resize)
        TabSheetGraphResize();
    if (watched == paramsViewport_ && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex cell =
            dlg_->sgParams->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A press below the last row or beside the columns has no valid cell.
        if (cell.isValid())
            ParamClicked(cell.row(), cell.column());
    }
    if (watched == params_ && event->type() == QEvent::KeyPress) {
        // With the external video on the monitor a key only brings the monitor's own input back.
        if (MainWindowLink* main = MainWindow(); main && main->ExternalVideo()) {
            main->RestoreMonitorInput();
            // Returning true swallows the key, so it neither toggles a row nor moves the current
            // cell.
            return true;
        }
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
            ParamKey();
    }
    return QObject::eventFilter(watched, event);
}

// The day count stays as it is; only the step and the date format can change with the width.
void RoutingGraphView::TabSheetGraphResize()
{
    if (RoutingManager() && HasActiveRoute())
        SetGraphDays(dlg_->WGudDays->value());
}

// Slot 0 is the active route, the one whose answer this page draws.
bool RoutingGraphView::HasActiveRoute() const
{
    return RoutingManager() && RoutingManager()->HasRoute(0);
}

// Looks at the last row, relying on BuildGraphParams to append the periods row after all others
// when the answer has waves.
bool RoutingGraphView::PeriodsShown() const
{
    return !graphParams.empty() && graphParams.back().shown;
}

// The order matters: the grid and the curve names are taken from the rows, and the day count is
// measured on the loaded curves.
void RoutingGraphView::Refresh()
{
    BuildGraphParams();
    FillParamGrid();
    SetGraphDepartureTime();
    UpdateSeriesVisibility();
    LoadGraphSeries();
    SyncGraphDays();
}

// Rebuilds the rows for the current answer while keeping the user's ticks. Without weather
// parameters the old rows stay.
void RoutingGraphView::BuildGraphParams()
{
    const std::vector<TWParam>* params = RoutingManager() ? RoutingManager()->GetWeatherParams() : nullptr;
    if (!params)
        return;
    // Ticks are remembered by weather class, not by row number, since the next answer may list
    // other parameters. This has to happen before the rows are cleared.
    std::vector<std::int32_t> kept;
    for (const TWGraphParam& r : graphParams)
        if (r.shown && !IsPseudoRow(r) && r.attrCount > 0)
            kept.push_back(r.attr1.type);
    graphParams.clear();
    bool wind = false, waves = false;
    for (const TWParam& p : *params) {
        const auto kind = std::find_if(std::begin(kRows), std::end(kRows),
                                       [&p](const RowKind& k) { return k.cls == p.paramClass; });
        if (kind == std::end(kRows))
            continue;
        TWGraphParam row;
        row.name = kind->name;
        row.attrCount = kind->count;
        TWAttribute* attrSlots[3] = {&row.attr1, &row.attr2, &row.attr3};
        for (int i = 0; i < kind->count; ++i)
            *attrSlots[i] = {kind->cls, kind->attrs[i], {}};
        row.unitText = WeatherUnitName(RoutingParamUnit(kind->cls), true);
        // Wind and total waves come back ticked even if they were switched off before; swell, for
        // instance, is ticked again only if it was ticked in the old list.
        row.shown = kind->alwaysTicked || std::find(kept.begin(), kept.end(), kind->cls) != kept.end();
        wind = wind || kind->cls == 4;
        waves = waves || kind->cls == 8 || kind->cls == 10;
        graphParams.push_back(row);
    }
    // Relative directions are offered only with wind, and their state comes from the member, not
    // from the kept ticks.
    if (wind) {
        TWGraphParam r;
        r.name = kRelDir;
        r.shown = relativeDirections;
        graphParams.push_back(r);
    }
    // This row must stay the last one: PeriodsShown and MouseAction read it through
    // graphParams.back().
    if (waves) {
        TWGraphParam r;
        r.name = kPeriods;
        r.shown = showPeriods;
        graphParams.push_back(r);
    }
}

void RoutingGraphView::FillParamGrid()
{
    QTableWidget* grid = dlg_->sgParams;
    // Filling the cells would otherwise send the grid's change signals for every item.
    const QSignalBlocker quiet(grid);
    grid->clearContents();
    if (graphParams.empty()) {
        grid->setRowCount(1);
        grid->setItem(
            0, 0,
            new QTableWidgetItem(QString::fromStdString(LanguageText("SWRoutingView", "t7", "No Data!"))));
        SetGridCellCheckBox(grid, 0, 0, 0, 0);
        grid->setItem(0, 1, new QTableWidgetItem);
        grid->setItem(0, 2, new QTableWidgetItem);
        return;
    }
    grid->setColumnWidth(0, 80);
    grid->setColumnWidth(1, 50);
    // The value column grows by 20 for each extra text it has to hold, so 128 with both periods
    // and relative directions.
    grid->setColumnWidth(2, 88 + (showPeriods ? 20 : 0) + (relativeDirections ? 20 : 0));
    grid->setRowCount(static_cast<int>(graphParams.size()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        const TWGraphParam& row = graphParams[static_cast<std::size_t>(r)];
        grid->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.name)));
        SetGridCellCheckBox(grid, 0, r, 1, row.shown ? 1 : 0);
        grid->setItem(r, 1, new QTableWidgetItem);
        grid->setItem(r, 2, new QTableWidgetItem);
    }
    // Without a scroll bar the names get its room.
    if (grid->verticalHeader()->length() <= grid->viewport()->height())
        grid->setColumnWidth(0, 80 + 17);
    // The items are new and carry no colour yet, so the current over-limit state is painted again.
    ApplyRowColours();
}

// Wind and total waves turn red while their flag is set; other rows get the palette's text colour,
// which also takes back an earlier red. The double bound covers the "No Data!" row, which has no
// parameter behind it.
void RoutingGraphView::ApplyRowColours()
{
    QTableWidget* grid = dlg_->sgParams;
    for (int r = 0; r < grid->rowCount() && r < static_cast<int>(graphParams.size()); ++r) {
        QTableWidgetItem* name = grid->item(r, 0);
        if (!name)
            continue;
        const std::int32_t cls = graphParams[static_cast<std::size_t>(r)].attr1.type;
        const bool red = (cls == 4 && windOverLimit) || (cls == 10 && waveOverLimit);
        name->setForeground(red ? QColor(Qt::red) : grid->palette().color(QPalette::Text));
    }
}

// The marker moves only if the first waypoint has a positive time that converts to an OLE date;
// otherwise it stays where it was.
void RoutingGraphView::SetGraphDepartureTime()
{
    if (!HasActiveRoute())
        return;
    const SWRouting::Response* r = RoutingManager()->GetResponse(0);
    const double departure = RouteWaypointTime(r ? r->getEvaluatedRoute() : nullptr, 0);
    double ole = 0.0;
    if (departure > 0.0 && RoutingTimeToOleDate(departure, &ole))
        graph->SetMarkerTime(ole);
}

void RoutingGraphView::LoadGraphSeries()
{
    if (!HasActiveRoute())
        return;
    SWRoutingManager* m = RoutingManager();
    const SWRouting::Response* r = m->GetResponse(0);
    std::vector<TWAttribute> attributes;
    std::vector<std::vector<s_TimeSeriesPoint>> series;
    const LimitCrossingFn crossing = [m](int leg, bool* upward) {
        return m->FindLimitCrossing(leg, upward, true, 0);
    };
    // A failure returns before Clear, so the curves already drawn remain.
    if (!RouteTimeSeries(r ? r->getEvaluatedRoute() : nullptr, *m->GetWeatherParams(), relativeDirections,
                         LimitsOf(*m), crossing, attributes, series))
        return;
    graph->Clear();
    for (std::size_t k = 0; k < attributes.size(); ++k) {
        if (series[k].empty())
            continue;
        const TWAttribute& a = attributes[k];
        // Converted in place before the points are moved into the graph; series[k] must not be
        // used after SetSeries.
        for (s_TimeSeriesPoint& p : series[k])
            p.value = DisplayValue(a.metric, p.value);
        QString name;
        // All attributes of a class share its row's name, so wave height, direction and period
        // carry the same one.
        for (const TWGraphParam& row : graphParams)
            if (row.attrCount > 0 && row.attr1.type == a.type)
                name = QString::fromStdString(row.name);
        // The alarm zone and sea temperature have no row in the list and are named here.
        if (name.isEmpty())
            name = a.type == 15 ? QStringLiteral("Alarm zone") : QStringLiteral("Sea Temp.");
        graph->SetSeries(a.type, a.metric, name, UnitText(a.type, a.metric), std::move(series[k]));
    }
    // The curves have just been replaced, so the ticks must be applied to them anew.
    UpdateSeriesVisibility();
}

// Hides everything and then shows what the ticks allow, so the result does not depend on what was
// visible before.
void RoutingGraphView::UpdateSeriesVisibility()
{
    if (!HasActiveRoute())
        return;
    graph->HideAllSeries();
    // The alarm zone has no tick and is shown whatever the rows say.
    graph->SetSeriesVisible(15, 38, true);
    for (const TWGraphParam& row : graphParams) {
        if (!row.shown || IsPseudoRow(row))
            continue;
        for (int k = 0; k < row.attrCount; ++k) {
            const TWAttribute& a = Attr(row, k);
            // The third attribute of a wave class is its period, which needs both its own row and
            // the periods row ticked. With swell ticked and periods off, 25 and 24 are shown but
            // 28 is not.
            if (k == 2 && a.type >= 8 && a.type <= 10 && !PeriodsShown())
                continue;
            graph->SetSeriesVisible(a.type, a.metric, true);
        }
    }
}

void RoutingGraphView::SetGraphDays(int days)
{
    if (!HasActiveRoute())
        return;
    const GraphDayLayout layout = RoutingGraphDayLayout(days, graph->width());
    graph->SetDateFormat(layout.dateFormat);
    graph->SetDays(std::clamp(days, 1, 15), layout.step);
}

void RoutingGraphView::SyncGraphDays()
{
    if (!HasActiveRoute())
        return;
    // The start values are reversed on purpose: without a single point first stays above last and
    // the days are left alone.
    double first = NO_VALUE, last = -NO_VALUE;
    for (const WeatherGraph::Series& s : graph->AllSeries())
        for (const s_TimeSeriesPoint& p : s.points) {
            first = std::min(first, p.time);
            last = std::max(last, p.time);
        }
    if (first > last)
        return;
    // Times are in days and a begun day counts in full: a span of 3.2 days gives 4.
    const int days = std::clamp(static_cast<int>(std::ceil(last - first)), 1, 15);
    // A changed value reaches SetGraphDays through the spin box's signal. An equal value sends no
    // signal, so the call is made directly; the graph's width or curves may still be new.
    if (dlg_->WGudDays->value() != days)
        dlg_->WGudDays->setValue(days);
    else
        SetGraphDays(days);
}

void RoutingGraphView::MouseAction(double t)
{
    SWRoutingManager* m = RoutingManager();
    if (!m)
        return;
    QTableWidget* grid = dlg_->sgParams;
    // A time above the threshold means there is no time under the mouse: the values are emptied,
    // while the title and cursorTime keep the last time.
    if (t > kNoValueAbove) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (QTableWidgetItem* cell = grid->item(r, 2))
                cell->setText(QString());
        return;
    }
    if (graphParams.empty() || static_cast<int>(graphParams.size()) < grid->rowCount() - 1)
        return;
    cursorTime = t;
    if (cursorTime > 0.0)
        MarkRoutesAtTime(cursorTime);
    const QDateTime at = WeatherDateTime(cursorTime);
    const QLocale locale;
    lblGraphTitle->setText(locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                           locale.toString(at.time(), QLocale::ShortFormat));
    for (int r = 0; r < grid->rowCount() && r < static_cast<int>(graphParams.size()); ++r) {
        const TWGraphParam& row = graphParams[static_cast<std::size_t>(r)];
        if (row.attrCount < 1 || IsPseudoRow(row))
            continue;
        const std::int32_t cls = row.attr1.type;
        // Holds the value read last; the blank test at the end of the loop looks at it, not at the
        // text.
        double last = graph->ValueAt(cls, row.attr1.metric, t);
        // A value counts as over the limit from 0.01 below it, so 24.995 against a limit of 25 is
        // already red. A missing value is not over the limit.
        if (cls == 4)
            windOverLimit = last < kNoValueAbove && last > m->GetWindLimit() - 0.01;
        if (cls == 10)
            waveOverLimit = last < kNoValueAbove && last > m->GetWaveLimit() - 0.01;
        const bool oneDecimal = cls == 4 || cls == 5 || cls == 8 || cls == 10;
        // Only pressure, class 1, is printed without decimals.
        QString text = QString::asprintf(oneDecimal || cls != 1 ? "%.1f" : "%.0f", last) + QLatin1Char(' ') +
                       QString::fromStdString(row.unitText);
        if (PeriodsShown() && graphParams.back().attrCount == 0 && (cls == 8 || cls == 10) &&
            row.attrCount == 3) {
            last = graph->ValueAt(cls, row.attr3.metric, t);
            text += QStringLiteral("  ") + QString::asprintf("%.1f s", last);
        }
        if (relativeDirections && row.attrCount >= 2 && (row.attr2.metric == 14 || row.attr2.metric == 24)) {
            double direction = graph->ValueAt(cls, row.attr2.metric, t);
            last = direction;
            if (direction > -1e10 && direction < 1e10) {
                // Wind is turned by half a circle before it is compared: 270 becomes 450 and then
                // 90.
                if (cls == 4) {
                    direction += 180.0;
                    while (direction >= 360.0)
                        direction -= 360.0;
                }
                // Brings a negative direction into the circle, so -30 becomes 330.
                while (direction < 0.0)
                    direction += 360.0;
                text += QStringLiteral("  ") +
                        RelativeDirectionText(direction, m->GetRelativeDirectionMode(), true);
            }
        }
        if (QTableWidgetItem* cell = grid->item(r, 2))
            cell->setText(last >= 1e10 || last <= -1e10 ? QString() : text);
    }
    // Must follow the loop, which has just set the flags for this time.
    ApplyRowColours();
}

// Only the check column reacts. The box is toggled first, then the row's flag, the curves and the
// widths follow from it.
void RoutingGraphView::ParamClicked(int row, int col)
{
    QTableWidget* grid = dlg_->sgParams;
    if (col != 0 || !GridCellHasCheckBox(grid, col, row))
        return;
    const bool on = !GridCellIsChecked(grid, col, row);
    SetGridCellChecked(grid, col, row, on ? 1 : 0);
    if (graphParams.empty() || row >= static_cast<int>(graphParams.size()))
        return;
    TWGraphParam& r = graphParams[static_cast<std::size_t>(row)];
    r.shown = on;
    UpdateSeriesVisibility();
    // Widths are summed afresh from the base values on each click, so repeated toggling cannot
    // make them drift. With both option rows ticked the panel is 237 + 45 = 282 and the column
    // 133.
    int panel = kLegendPanelWidth, valueColumn = 88;
    for (const TWGraphParam& p : graphParams) {
        if (!p.shown)
            continue;
        const int extra = p.name == kPeriods ? 20 : p.name == kRelDir ? 25 : 0;
        panel += extra;
        valueColumn += extra;
    }
    grid->setMinimumWidth(panel);
    grid->setMaximumWidth(panel);
    grid->setColumnWidth(2, valueColumn);
    if (r.name == kPeriods) {
        // The member outlives the rows, so the next BuildGraphParams restores the tick. The
        // repaint is for the legend delegate, which asks PeriodsShown.
        showPeriods = on;
        grid->viewport()->update();
    } else if (r.name == kRelDir) {
        relativeDirections = on;
        // The flag is an input of RouteTimeSeries, so the series have to be computed again, not
        // just shown or hidden.
        LoadGraphSeries();
    }
}

void RoutingGraphView::ParamKey()
{
    QTableWidget* grid = dlg_->sgParams;
    const int row = grid->currentRow();
    if (row < 0 || !GridCellHasCheckBox(grid, 0, row))
        return;
    // The key switches the curves only; the remembered states and the widths follow a click.
    const bool on = !GridCellIsChecked(grid, 0, row);
    SetGridCellChecked(grid, 0, row, on ? 1 : 0);
    if (graphParams.empty() || row >= static_cast<int>(graphParams.size()))
        return;
    graphParams[static_cast<std::size_t>(row)].shown = on;
    UpdateSeriesVisibility();
    // The last row can be the periods row, on which the legend samples of the other rows depend.
    if (row == static_cast<int>(graphParams.size()) - 1)
        grid->viewport()->update();
}

bool RoutingGraphView::SaveGraphImage(const QString& fileName)
{
    // The picture is grabbed from the widget, so the page must be the one on screen.
    if (!dlg_->isVisible() || dlg_->PageControlMain->currentWidget() != dlg_->TabSheetGraph)
        return false;
    const QImage picture = graph->grab().toImage();
    // Written aside and renamed, so a failed save leaves no half picture.
    QSaveFile file(fileName);
    // The chain stops at the first failure; without commit, QSaveFile drops its temporary file and
    // an existing picture stays.
    return !picture.isNull() && file.open(QIODevice::WriteOnly) && picture.save(&file, "JPG") &&
           file.commit();
}

void RoutingGraphView::btnGraphSaveClick()
{
    if (!dlg_->isVisible() || !HasActiveRoute() ||
        dlg_->PageControlMain->currentWidget() != dlg_->TabSheetGraph)
        return;
    TSaveDialog dialog;
    dialog.Title = QString::fromStdString(LanguageText("SWRoutingView", "t1", "Save weather graph image"));
    dialog.Filter = QStringLiteral("JPEG Image (*.jpg)|*.jpg");
    // The arg call applies to the literal alone, so a percent sign in the route name is not taken
    // for a placeholder.
    const QString name = QString::fromStdString(RoutingManager()->GetRouteName()) +
                         QStringLiteral(" weather graph %1.jpg")
                             .arg(QLocale().toString(QDate::currentDate(), QStringLiteral("d.MMM")));
    dialog.FileName = ProgramPath("Screens") + QLatin1Char('/') + name;
    if (!dialog.Execute(dlg_))
        return;
    const bool saved = SaveGraphImage(dialog.FileName);
    TSWRoutingDlg::ShowInfoMessage(
        saved ? LanguageText("SWRoutingView", "t2", "Weather graph image has been saved successfully.")
              : LanguageText("SWRoutingView", "t3", "Failed to save weather graph image!"),
        "", 60);
}
