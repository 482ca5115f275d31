// The timeline page of the weather window: the weather graph at a place (chart centre, own ship, cursor) or
// along route 1 or 2 at the times the ship will be there, and the parameter grid that chooses the curves
// and shows their values.
#include "windows/weather/WeatherDlg2.h"

#include "common/PrintfText.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/geodesy/cmgbase.h"
#include "state/ChartCursor.h"
#include "state/MainWindowLink.h"
#include "state/UiColours.h"
#include "weather/GridCheckCells.h"
#include "weather/WeatherGraph.h"
#include "weather/WeatherLegendSamples.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherUnits.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The place used in degrees when no callback supplies the chart centre or the ship's position.
constexpr double kDefaultLat = 59.02663333, kDefaultLon = 10.52441667;
constexpr int kTimelineHeight = 308;
// These names also identify the two option lines: ParamCellClicked and ApplySeriesVisibility
// compare row names with them, so a changed text must be changed here.
const char* const kRelDir = "(Rel.Dir)";
const char* const kPeriods = "(Periods)";

// The graph rows a class gives: name, attributes and whether it is shown after every rebuild.
struct RowKind {
    // The first count entries of metrics are valid and the rest are filler. Their order matters:
    // the first is the value shown as a number, the second the direction and the third the period
    // of waves.
    std::int32_t type;
    const char* name;
    std::int32_t metrics[3];
    std::int32_t count;
    bool alwaysShown;
};
// A class missing here gets no row in the grid. Keep one entry per class, since KindOf stops at
// the first match.
constexpr RowKind kRowKinds[] = {
    {1, "Pressure", {5, 0, 0}, 1, false},      {3, "Temp.", {11, 0, 0}, 1, false},
    {4, "Wind", {15, 14, 0}, 2, true},         {5, "Current", {15, 14, 0}, 2, false},
    {6, "Rain/Snow", {18, 0, 0}, 1, false},    {8, "Swell Waves", {25, 24, 28}, 3, false},
    {10, "Total Waves", {25, 24, 28}, 3, true}, {11, "Dew Point", {11, 0, 0}, 1, false},
    {12, "Cloud Cover", {32, 0, 0}, 1, false}, {14, "Water Level", {35, 0, 0}, 1, false},
    {15, "Alarm Zone", {38, 0, 0}, 1, true},
};

// Null for a class without a row. BuildGraphRows relies on that to pass over such parameters, and
// on class 15 being in the table when it adds the alarm row itself.
const RowKind* KindOf(std::int32_t c)
{
    for (const RowKind& k : kRowKinds)
        if (k.type == c)
            return &k;
    return nullptr;
}

// Option lines such as "(Periods)" carry no attributes, and this is what tells them from parameter
// rows.
bool IsOptionRow(const TWGraphParam& r)
{
    return r.attrCount == 0;
}

// States are told by thresholds: below 1 is unknown, from 1 to below 2 stays blank, from 2 to
// below 3 is an alarm, and from 3 on a cyclone.
QString AlarmStateText(double v)
{
    if (v < 1)
        return QStringLiteral("Unknown");
    if (v < 2)
        return QString();
    if (v < 3)
        return QStringLiteral("Alarm");
    return QStringLiteral("Cyclone!");
}

// The "Alarm Zone" line: the window colour behind it, the scheme's warning colour for its name and for
// "Alarm" and "Cyclone!", both taken as the cell is drawn so that a scheme change shows at once.
class AlarmZoneCellDelegate : public QStyledItemDelegate {
public:
    // The row is asked for through a function at each drawing, because a rebuild of the rows can
    // move the alarm line.
    AlarmZoneCellDelegate(QObject* parent, std::function<bool(int)> isAlarmRow)
        : QStyledItemDelegate(parent), isAlarmRow_(std::move(isAlarmRow))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option from the cell first; changes made before it could be
        // overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!isAlarmRow_(index.row()))
            return;
        option->backgroundBrush = option->palette.color(QPalette::Window);
        const QString text = index.data().toString();
        // The words are compared with AlarmStateText itself, so a changed wording keeps its
        // colour. "Unknown" stays in the normal text colour.
        if (index.column() == 0 || text == AlarmStateText(2) || text == AlarmStateText(3))
            option->palette.setColor(QPalette::Text, ToQColor(UiColours.WarningText));
    }

private:
    std::function<bool(int)> isAlarmRow_;
};

// Metrics shown unconverted: directions and periods.
bool IsSecondaryMetric(std::int32_t metric)
{
    return metric == 14 || metric == 24 || metric == 28;
}

// Label step of the graph's dates by days shown (index days - 1).
int LabelStep(int days, bool full)
{
    static constexpr int normal[10] = {1, 2, 2, 3, 4, 4, 6, 6, 6, 6};
    static constexpr int fullGraph[10] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
    const int index = days < 1 ? 0 : days > 10 ? 9 : days - 1;
    return (full ? fullGraph : normal)[index];
}

} // namespace

void TWeatherDlg2::BuildTimeline()
{
    // Created without a parent; the stacked widget takes ownership when the page is added to it
    // below.
    TabSheetGraph = new QWidget;
    TabSheetGraph->setObjectName(QStringLiteral("TabSheetGraph"));
    auto* row = new QHBoxLayout(TabSheetGraph);
    row->setContentsMargins(0, 0, 0, 0);
    PanelGraphLeft = new QWidget(TabSheetGraph);
    PanelGraphLeft->setObjectName(QStringLiteral("PanelGraphLeft"));
    PanelGraphLeft->setFixedWidth(240);
    auto* left = new QVBoxLayout(PanelGraphLeft);
    left->setContentsMargins(0, 0, 0, 0);
    cmbGraphType = new QComboBox(PanelGraphLeft);
    cmbGraphType->setObjectName(QStringLiteral("cmbGraphType"));
    cmbGraphType->addItems({QStringLiteral("Map Center"), QStringLiteral("Vessel Pos"), QStringLiteral("Cursor Pos"),
                            QStringLiteral("Route 1"), QStringLiteral("Route 2")});
    auto* days = new QHBoxLayout;
    auto* daysLabel = new QLabel(QStringLiteral("Days"), PanelGraphLeft);
    daysLabel->setObjectName(QStringLiteral("lblGraphDays"));
    WGudDays = new QSpinBox(PanelGraphLeft);
    WGudDays->setObjectName(QStringLiteral("WGudDays"));
    // The same limits as in LabelStep and SetGraphDays, which would have to change together with
    // these.
    WGudDays->setRange(1, 10);
    WGudDays->setValue(3);
    sbtFullGraph = new QToolButton(PanelGraphLeft);
    sbtFullGraph->setObjectName(QStringLiteral("sbtFullGraph"));
    sbtFullGraph->setText(QStringLiteral("Full"));
    sbtFullGraph->setCheckable(true);
    days->addWidget(cmbGraphType, 1);
    days->addWidget(daysLabel);
    days->addWidget(WGudDays);
    days->addWidget(sbtFullGraph);
    left->addLayout(days);
    sgParams = new QTableWidget(0, 3, PanelGraphLeft);
    sgParams->setObjectName(QStringLiteral("sgParams"));
    sgParams->horizontalHeader()->hide();
    sgParams->verticalHeader()->hide();
    // Cells are not edited in place; the check marks change through ParamCellClicked.
    sgParams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgParams->setSelectionMode(QAbstractItemView::NoSelection);
    sgParams->verticalHeader()->setDefaultSectionSize(20);
    left->addWidget(sgParams, 1);
    CMWGraph = new WeatherGraph(TabSheetGraph);
    CMWGraph->setObjectName(QStringLiteral("CMWGraph"));
    row->addWidget(PanelGraphLeft);
    row->addWidget(CMWGraph, 1);
    PageControlClient->addWidget(TabSheetGraph);

    // Connected after the items and the start value are set, so that building the page does not
    // ask for a graph.
    connect(cmbGraphType, &QComboBox::currentIndexChanged, this, [this] { cmbGraphTypeChange(); });
    connect(WGudDays, &QSpinBox::valueChanged, this, [this](int d) {
        if (WeatherManager && WeatherManager->IsDataLoaded())
            SetGraphDays(d);
    });
    connect(sbtFullGraph, &QToolButton::clicked, this, [this] {
        // The graph takes the whole window while the full-graph button is down.
        PageControlLeft->setVisible(!sbtFullGraph->isChecked());
        // The same days again, because the label step depends on whether the full-graph button is
        // down.
        SetGraphDays(WGudDays->value());
    });
    // A press of any mouse button on a check cell toggles it (the window's event filter).
    sgParams->viewport()->installEventFilter(this);
    // No samples in the last line, the options'.
    sgParams->setItemDelegateForColumn(1, new WeatherLegendDelegate(
                                              sgParams, 1,
                                              [this](int r) {
                                                  // The row is looked up at each drawing and not kept,
                                                  // as BuildGraphRows clears and refills the vector.
                                                  return r >= 0 && r + 1 < static_cast<int>(GraphRows.size())
                                                             ? &GraphRows[static_cast<std::size_t>(r)]
                                                             : nullptr;
                                              },
                                              [this] { return PeriodsShown(); }));
    // The bounds matter: with no rows the grid still has its "No Data!" line, which has no entry
    // in GraphRows.
    const auto alarmRow = [this](int r) {
        return r >= 0 && r < static_cast<int>(GraphRows.size()) &&
               GraphRows[static_cast<std::size_t>(r)].attr1.type == 15;
    };
    // The two delegates leave out column 1, which belongs to the samples. The grid is their parent
    // because a view does not take ownership of its delegates.
    sgParams->setItemDelegateForColumn(0, new AlarmZoneCellDelegate(sgParams, alarmRow));
    sgParams->setItemDelegateForColumn(2, new AlarmZoneCellDelegate(sgParams, alarmRow));
    // Key presses go to the grid itself and mouse presses to its viewport, so both need the
    // filter.
    sgParams->installEventFilter(this);
    CMWGraph->onMouseTime = [this](double time) { CMWGraphMouseAction(time); };
}

// Opens the page in a fixed order: size, graph at the chart centre, parameter rows, planned
// departures, route points, and last the graph type. Without loaded data nothing changes.
void TWeatherDlg2::OpenTimeline()
{
    WeatherManager2* m = WeatherManager;
    if (!m || !m->IsDataLoaded())
        return;
    HideChartMarks();
    {
        const QSignalBlocker quiet(sbtFullGraph);
        sbtFullGraph->setChecked(false);
    }
    // The left pages are shown by hand, since releasing the button in code does not run its click
    // handler.
    PageControlLeft->setVisible(true);
    PageControlClient->setCurrentWidget(TabSheetGraph);
    PlaceAtBottom(ChartAreaWidth(), kTimelineHeight);
    GeoPoint place{deg2nrm(kDefaultLon), deg2nrm(kDefaultLat)};
    if (mapCentre)
        mapCentre(&place);
    // This graph is there at once; the call of cmbGraphTypeChange at the end may replace it with a
    // route graph.
    ShowGraphAtPosition(&place);
    BuildGraphRows();
    FillParamGrid();
    UpdateGraphTime();
    // Needed again after BuildGraphRows: the visibility set while the graph was filled came from
    // the former rows.
    ApplySeriesVisibility();
    // Set before SetRouteDepartureTimes, which may recompute the routes. LeaveTimeline takes it
    // back.
    if (WpDlg)
        WpDlg->usePlannedDeparture = true;
    pnlRouteTime->setVisible(true);
    SetRouteDepartureTimes(true);
    // Set after the departures, so that a RouteRecomputed call arriving while they are being set
    // skips its timeline steps.
    TimelineShown = true;
    PrepareRoutePoints();
    // The signals are blocked and the handler is called once by hand below, so the graph is built
    // even when the index stays the same. A place graph gives way to route 1 if that has points.
    const QSignalBlocker quiet(cmbGraphType);
    if (GraphType < 3 && !Route1Points.empty())
        cmbGraphType->setCurrentIndex(3);
    else if (GraphType < 4 && !Route2Points.empty())
        cmbGraphType->setCurrentIndex(4);
    cmbGraphTypeChange();
}

// Takes back what OpenTimeline switched on, but leaves the window's size and place to
// CloseTimeline.
void TWeatherDlg2::LeaveTimeline()
{
    TimelineShown = false;
    if (WpDlg)
        WpDlg->usePlannedDeparture = false;
    pnlRouteTime->setVisible(false);
    PageControlLeft->setVisible(true);
}

void TWeatherDlg2::CloseTimeline()
{
    LeaveTimeline();
    PlaceAtBottom(481, 255);
    // With the graph at the chart centre the chart carries a mark for it. The redraw comes after
    // TimelineShown has been cleared.
    if (GraphType == 0 && chartRedraw)
        chartRedraw();
    // A disabled widget cannot take the focus, and the track bar is off without data or with a
    // range of one moment.
    if (WtbTime->isEnabled())
        WtbTime->setFocus();
}

// Rebuilds the rows in the order of Params and keeps the user's ticks by class number. Without
// data the old rows stay. The grid is not touched here, so FillParamGrid has to follow to keep
// both in step.
void TWeatherDlg2::BuildGraphRows()
{
    WeatherManager2* m = WeatherManager;
    if (!m || !m->IsDataLoaded() || Params.empty())
        return;
    // Option lines have no class to be found again by, so their ticks are not carried over.
    std::vector<std::int32_t> keptShown;
    for (const TWGraphParam& r : GraphRows)
        if (r.shown && !IsOptionRow(r))
            keptShown.push_back(r.attr1.type);
    GraphRows.clear();
    bool wind = false, waves = false;
    // Expects a valid kind. For wind it sets attr1 to class 4 with metric 15 and attr2 to class 4
    // with metric 14, with an attrCount of 2.
    const auto addRow = [&](const RowKind* k) {
        TWGraphParam r;
        r.value1 = r.value2 = r.value3 = NO_VALUE; // "-" until a position is asked
        r.name = k->name;
        r.attrCount = k->count;
        TWAttribute* attrs[3] = {&r.attr1, &r.attr2, &r.attr3};
        for (int i = 0; i < k->count; ++i)
            *attrs[i] = {k->type, k->metrics[i], {}};
        // A kind marked alwaysShown comes back ticked even if the user had switched it off.
        r.shown = k->alwaysShown ||
                  std::find(keptShown.begin(), keptShown.end(), k->type) != keptShown.end();
        std::int32_t units = 0;
        m->GetParamUnits(k->type, &units);
        r.unitText = WeatherUnitName(units, true);
        wind = wind || k->type == 4;
        waves = waves || k->type == 8 || k->type == 10;
        GraphRows.push_back(r);
    };
    bool alarmRow = false;
    for (const TWParam& p : Params)
        if (const RowKind* k = KindOf(p.paramClass)) {
            addRow(k);
            alarmRow = alarmRow || k->type == 15;
        }
    // The alarm state is judged over the forecast itself: its row is there while conditions are switched on.
    if (!alarmRow && !m->GetAlarmZoneText().empty())
        addRow(KindOf(15));
    if (wind) {
        TWGraphParam r;
        r.name = kRelDir;
        GraphRows.push_back(r);
    }
    // This line has to be the last one, because PeriodsShown looks at the end of the list.
    if (waves) {
        TWGraphParam r;
        r.name = kPeriods;
        GraphRows.push_back(r);
    }
}

// Grid line r stands for GraphRows[r]. Clicks, values and delegates all rely on that equal
// numbering.
void TWeatherDlg2::FillParamGrid()
{
    const QSignalBlocker quiet(sgParams);
    sgParams->clearContents();
    // A single line without a check box says that there is nothing to choose, and its lack of a
    // box makes ParamCellClicked ignore it.
    if (GraphRows.empty()) {
        sgParams->setRowCount(1);
        sgParams->setItem(0, 0, new QTableWidgetItem(QStringLiteral("No Data!")));
        SetGridCellCheckBox(sgParams, 0, 0, 0, 0);
        sgParams->setItem(0, 1, new QTableWidgetItem);
        sgParams->setItem(0, 2, new QTableWidgetItem);
        return;
    }
    sgParams->setColumnWidth(0, 80);
    sgParams->setColumnWidth(1, 50);
    sgParams->setColumnWidth(2, 88);
    sgParams->setRowCount(static_cast<int>(GraphRows.size()));
    for (int r = 0; r < sgParams->rowCount(); ++r) {
        const TWGraphParam& row = GraphRows[static_cast<std::size_t>(r)];
        sgParams->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.name)));
        SetGridCellCheckBox(sgParams, 0, r, 1, row.shown ? 1 : 0);
        // Left empty on purpose: the delegate of this column draws the samples.
        sgParams->setItem(r, 1, new QTableWidgetItem);
        auto* value = new QTableWidgetItem;
        sgParams->setItem(r, 2, value);
    }
    // All lines fit: the first column takes the room of the absent scroll bar.
    const int rowHeight = std::max(1, sgParams->verticalHeader()->defaultSectionSize());
    // With a viewport 200 high and lines of 20, up to ten lines fit and the column grows from 80
    // to 97.
    if (sgParams->viewport()->height() / rowHeight >= sgParams->rowCount())
        sgParams->setColumnWidth(0, 80 + 17);
}

// Toggles one line in the grid and in GraphRows and then applies the effect. Mouse and Space both
// end here.
void TWeatherDlg2::ParamCellClicked(int r)
{
    if (r < 0 || r >= static_cast<int>(GraphRows.size()) || !GridCellHasCheckBox(sgParams, 0, r))
        return;
    const bool on = !GridCellIsChecked(sgParams, 0, r);
    SetGridCellChecked(sgParams, 0, r, on ? 1 : 0);
    TWGraphParam& row = GraphRows[static_cast<std::size_t>(r)];
    // The visibility and the next rebuild read this flag, not the check mark in the cell.
    row.shown = on;
    ApplySeriesVisibility();
    if (row.name == kPeriods) {
        // The sample column is drawn according to PeriodsShown, so it must be painted again.
        sgParams->viewport()->update();
    } else if (row.name == kRelDir) {
        // Stored before the reload, because the route series are requested with this flag.
        RelativeDirections = on;
        cmbGraphTypeChange();
    }
}

void TWeatherDlg2::sgParamsKeyPress(int key)
{
    // While external video is on, a key press just brings the monitor input back and does not
    // reach the grid.
    if (MainWindowLink* main = MainWindow(); main && main->ExternalVideo()) {
        main->RestoreMonitorInput();
        return;
    }
    // Space works on the check column alone. Without a current cell the column is -1, so nothing
    // happens.
    if (key == Qt::Key_Space && sgParams->currentColumn() == 0)
        ParamCellClicked(sgParams->currentRow());
}

// Hides every curve and then shows those of the ticked rows, so it can be called at any time and
// in any state.
void TWeatherDlg2::ApplySeriesVisibility()
{
    if (!WeatherManager || !WeatherManager->IsDataLoaded())
        return;
    CMWGraph->HideAllSeries();
    // Looked up first, because the "(Periods)" line stands after the wave rows that depend on it.
    bool periods = false;
    for (const TWGraphParam& r : GraphRows)
        if (r.name == kPeriods)
            periods = r.shown;
    for (const TWGraphParam& r : GraphRows) {
        if (!r.shown || IsOptionRow(r))
            continue;
        const TWAttribute* attrs[3] = {&r.attr1, &r.attr2, &r.attr3};
        // A period curve, metric 28, needs two ticks: that of its own wave row and that of
        // "(Periods)".
        for (int k = 0; k < r.attrCount; ++k)
            if (attrs[k]->metric != 28 || periods)
                CMWGraph->SetSeriesVisible(attrs[k]->type, attrs[k]->metric, true);
    }
}

void TWeatherDlg2::SetGraphDays(int days)
{
    if (!WeatherManager || !WeatherManager->IsDataLoaded())
        return;
    // Zero becomes 1, while a negative number or one above 10 becomes 10.
    days = days == 0 ? 1 : days < 0 || days > 10 ? 10 : days;
    CMWGraph->SetDays(days, LabelStep(days, sbtFullGraph->isChecked()));
}

void TWeatherDlg2::UpdateGraphTime()
{
    if (WeatherManager && WeatherManager->IsDataLoaded())
        CMWGraph->SetMarkerTime(WeatherManager->GetDisplayTime());
}

// Replaces all curves of the graph. Attribute k describes series k, and entries without a partner
// are left out.
void TWeatherDlg2::SetGraphSeries(const std::vector<TWAttribute>& attributes,
                                  const std::vector<std::vector<s_TimeSeriesPoint>>& series)
{
    WeatherManager2* m = WeatherManager;
    CMWGraph->Clear();
    for (std::size_t k = 0; k < attributes.size() && k < series.size(); ++k) {
        const TWAttribute& a = attributes[k];
        // A copy, because the conversion below changes the values and the caller's series must
        // stay in forecast units.
        std::vector<s_TimeSeriesPoint> shown = series[k];
        QString unit;
        if (a.type == 15) {
            // alarm states have no unit
        } else if (a.metric == 28)
            unit = QStringLiteral("s");
        else if (IsSecondaryMetric(a.metric))
            unit = QStringLiteral("\u00B0");
        else {
            // Gaps are marked by very large numbers. Converting one could bring it under the limit
            // and draw it as a real value.
            for (s_TimeSeriesPoint& p : shown)
                if (p.value < kNoValueAbove)
                    m->ConvertToDisplayUnit(a.type, &p.value);
            std::int32_t units = 0;
            m->GetParamUnits(a.type, &units);
            unit = QString::fromStdString(WeatherUnitName(units, true));
        }
        const WeatherClassInfo* info = WeatherClass(a.type);
        // A class without an entry is named by its number.
        QString name = info ? QString::fromLatin1(info->name) : QString::number(a.type);
        if (a.metric == 14 || a.metric == 24)
            name += QStringLiteral(" dir.");
        else if (a.metric == 28)
            name += QStringLiteral(" period");
        CMWGraph->SetSeries(a.type, a.metric, name, unit, std::move(shown));
    }
    // Days, marker and visibility are applied after Clear and the new curves, so that the graph
    // follows the controls again.
    SetGraphDays(WGudDays->value());
    UpdateGraphTime();
    ApplySeriesVisibility();
}

// Takes a position in the chart's own units and asks the manager in degrees. If the series cannot
// be had, the former graph stays.
void TWeatherDlg2::ShowGraphAtPosition(const GeoPoint* position)
{
    WeatherManager2* m = WeatherManager;
    if (!m || !m->IsDataLoaded() || !position)
        return;
    std::vector<TWAttribute> attributes;
    std::vector<std::vector<s_TimeSeriesPoint>> series;
    if (FAILED(m->GetPlaceTimeSeries(nrm2deg(position->lat), nrm2deg(position->lon), &attributes, &series)))
        return;
    SetGraphSeries(attributes, series);
}

// Loads the graph for the chosen list entry: 0 and 1 are places, 2 waits for the cursor, 3 and 4
// are the routes. It also serves as a plain reload when called without a change of entry.
void TWeatherDlg2::cmbGraphTypeChange()
{
    const int old = GraphType;
    // Stored before the check for data, so the choice holds even while nothing is loaded.
    GraphType = cmbGraphType->currentIndex();
    WeatherManager2* m = WeatherManager;
    if (!m || !m->IsDataLoaded())
        return;
    GeoPoint place{deg2nrm(kDefaultLon), deg2nrm(kDefaultLat)};
    // The mark on the chart belongs to type 0, so a redraw is due when that type begins or ends,
    // not on a reload.
    if ((GraphType == 0 || old == 0) && GraphType != old && chartRedraw)
        chartRedraw();
    if (GraphType == 0 || GraphType == 1) {
        if (GraphType == 0 && mapCentre)
            mapCentre(&place);
        if (GraphType == 1 && ownShipPosition)
            ownShipPosition(&place);
        ShowGraphAtPosition(&place);
        // The chart's graph mark stands at the centre the graph shows.
        if (GraphType == 0)
            chartCursor.WeatherGraphGeo = place;
        return;
    }
    if (GraphType == 2)
        return; // the chart cursor brings the place
    // A reference, so that PrepareRoutePoints below fills the very list that is used afterwards.
    std::vector<TWRoutePoint>& route = GraphType == 3 ? Route1Points : Route2Points;
    if (route.empty())
        PrepareRoutePoints();
    std::vector<TWAttribute> attributes;
    std::vector<std::vector<s_TimeSeriesPoint>> series;
    if (!route.empty() && SUCCEEDED(m->GetRouteTimeSeries(&route, &attributes, &series, RelativeDirections))) {
        // The alarm states are added before the graph is filled, since SetGraphSeries replaces
        // everything in one go.
        m->AppendAlarmSeries(route, &attributes, &series);
        SetGraphSeries(attributes, series);
        return;
    }
    // No route graph: back to the place shown before, or the chart centre.
    const QSignalBlocker quiet(cmbGraphType);
    // Coming from "Vessel Pos", entry 1 is restored; coming from the other route, entry 0 is
    // taken. The second call cannot return here, because entries 0 to 2 leave earlier.
    cmbGraphType->setCurrentIndex(old <= 2 ? old : 0);
    cmbGraphTypeChange();
}

// Fills the value column for a chart position while the timeline is open. If the manager has no
// answer, the column is emptied so that no values of another place remain.
void TWeatherDlg2::UpdateParamsAtPosition(const GeoPoint* position)
{
    WeatherManager2* m = WeatherManager;
    if (!m || !TimelineShown || GraphRows.empty())
        return;
    GridValuesFromChart = true;
    if (FAILED(m->GetParamValuesAtPosition(position, &GraphRows))) {
        for (int r = 0; r < sgParams->rowCount(); ++r)
            if (QTableWidgetItem* item = sgParams->item(r, 2))
                item->setText(QString());
        return;
    }
    ShowRowValues();
}

// Shows the curve values at the time under the mouse. A time above kNoValueAbove means that there
// is none and empties the column.
void TWeatherDlg2::CMWGraphMouseAction(double time)
{
    GridValuesFromChart = false;
    if (time > kNoValueAbove) {
        for (int r = 0; r < sgParams->rowCount(); ++r)
            if (QTableWidgetItem* item = sgParams->item(r, 2))
                item->setText(QString());
        return;
    }
    // The grid may have one line more than GraphRows; a larger gap means the two do not belong
    // together.
    if (GraphRows.empty() || static_cast<int>(GraphRows.size()) < sgParams->rowCount() - 1)
        return;
    const bool periods = PeriodsShown();
    for (int i = 0; i < sgParams->rowCount() && i < static_cast<int>(GraphRows.size()); ++i) {
        const TWGraphParam& r = GraphRows[static_cast<std::size_t>(i)];
        QTableWidgetItem* cell = sgParams->item(i, 2);
        if (!cell || IsOptionRow(r))
            continue;
        double v = CMWGraph->ValueAt(r.attr1.type, r.attr1.metric, time);
        if (r.attr1.type == 15) {
            ShowAlarmZoneValue(cell, v);
            continue;
        }
        const QString unit = QString::fromStdString(r.unitText);
        QString text = ValueText(r, v, unit);
        if (periods && (r.attr1.type == 8 || r.attr1.type == 10) && r.attrCount >= 3) {
            const double p = CMWGraph->ValueAt(r.attr3.type, r.attr3.metric, time);
            text += QStringLiteral("  ") + PrintfLatin1((WeatherGraph::NumberFormat() + " s").c_str(), p);
            // From here v is the value added last, so the test before the output blanks the cell
            // when that value is missing.
            v = p;
        }
        if (RelativeDirections && r.attrCount > 1 && (r.attr2.metric == 14 || r.attr2.metric == 24)) {
            double d = CMWGraph->ValueAt(r.attr2.type, r.attr2.metric, time);
            // Tested before the turn, because fmod would make a plausible angle out of a missing
            // value.
            if (d > -1e10 && d < 1e10) {
                // Relative to the bow: where the weather comes from, port or starboard.
                d = std::fmod(d + 180.0, 360.0);
                // fmod keeps the sign: -200 becomes -20 after the turn and then 340.
                if (d < 0)
                    d += 360.0;
                // A direction of 30 turns to 210 and is shown as 150 P; 200 turns to 20 and is
                // shown as 20 S. Exactly 180 counts as starboard.
                text += d > 180 ? PrintfLatin1("  %3.0f\xB0 P", 360.0 - d) : PrintfLatin1("  %3.0f\xB0 S", d);
            }
            v = d;
        }
        if (v >= 1e10 || v <= -1e10)
            text.clear();
        // Takes away the green that ShowRowValues may have left in the cell.
        cell->setForeground(palette().color(QPalette::Text));
        cell->setText(text);
    }
}

bool TWeatherDlg2::PeriodsShown() const
{
    // Looks at the last line only, where BuildGraphRows puts "(Periods)" when there are waves.
    return !GraphRows.empty() && IsOptionRow(GraphRows.back()) && GraphRows.back().shown;
}

QString TWeatherDlg2::ValueText(const TWGraphParam& r, double v, const QString& unit) const
{
    // Wave heights have one decimal whatever the general number format, so 2.34 with unit m reads
    // "2.3 m".
    const std::string format =
        (r.attr1.type == 8 || r.attr1.type == 10 ? std::string("%.1f") : WeatherGraph::NumberFormat()) +
        " %s";
    return PrintfLatin1(format.c_str(), v, unit.toLatin1().constData());
}

void TWeatherDlg2::ShowAlarmZoneValue(QTableWidgetItem* cell, double v)
{
    // A number from 4 up is not a state, and the text already in the cell stays.
    if (v >= 4)
        return;
    // Its colours come from the row's delegate at every drawing.
    cell->setText(AlarmStateText(v));
}

void TWeatherDlg2::ShowRowValues()
{
    // The values at the chart cursor: the magnitude and, for waves with "(Periods)", the period.
    if (GraphRows.empty() || static_cast<int>(GraphRows.size()) < sgParams->rowCount() - 1)
        return;
    const bool periods = PeriodsShown();
    for (int i = 0; i < sgParams->rowCount() && i < static_cast<int>(GraphRows.size()); ++i) {
        const TWGraphParam& r = GraphRows[static_cast<std::size_t>(i)];
        QTableWidgetItem* cell = sgParams->item(i, 2);
        if (!cell || IsOptionRow(r))
            continue;
        // A missing magnitude empties the cell, and its period is then not shown either.
        if (r.value1 > kNoValueAbove) {
            cell->setText(QString());
            continue;
        }
        if (r.attr1.type == 15) {
            ShowAlarmZoneValue(cell, r.value1);
            continue;
        }
        QString text = ValueText(r, r.value1, QString::fromStdString(r.unitText));
        // A missing period drops out alone; the magnitude stays.
        if (periods && (r.attr1.type == 8 || r.attr1.type == 10) && r.value3 <= kNoValueAbove)
            text +=
                QStringLiteral("  ") + PrintfLatin1((WeatherGraph::NumberFormat() + " s").c_str(), r.value3);
        // Green marks values read from the chart, as opposed to those read from the graph.
        cell->setForeground(GridValuesFromChart ? QColor(0, 128, 0) : palette().color(QPalette::Text));
        cell->setText(text);
    }
}
