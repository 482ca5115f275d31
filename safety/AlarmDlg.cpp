// The anti-grounding alerts window: showing, hiding, row selection, grid input and the leg buttons.
#include "safety/AlarmDlg.h"

#include "alerts/AlarmList.h"
#include "alerts/AlertWindowServices.h"
#include "chartengine/MapView.h"
#include "chartengine/ObjectClassNames.h"
#include "common/NavGeometry.h"
#include "common/ScaleControls.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/Cp1252.h"
#include "routes/WpDlg.h"
#include "safety/AlarmDlgLists.h"
#include "sensors/SensorDataAge.h"
#include "settings/HighlightNotices.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartInspectorLink.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/StartupSteps.h"
#include "state/ToolWindowLookup.h"
#include "state/UiColours.h"
#include "userdb/ChartPick.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

// Set by the constructor and cleared by the destructor, but only while it still points at the
// window being destroyed.
TAlarmDlg* AlarmDlg = nullptr;

namespace {

// Draws result cells through the window's GridDrawCell; the title row draws itself.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TAlarmDlg* dlg) : QStyledItemDelegate(dlg), dlg_(dlg) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The view counts rows from 0 and the window from 1, with 0 left to the title row, so view
        // row 0 is drawn as row 1.
        dlg_->GridDrawCell(painter, index.row() + 1, index.column(), option.rect,
                           option.state.testFlag(QStyle::State_Selected));
    }

private:
    TAlarmDlg* dlg_;
};

QPushButton* LegButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Clicking a leg button leaves the keyboard focus where it is, so the grid goes on receiving
    // its key releases.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Source 0, the look-ahead, also yields PrimaryRoute, so the result means something only while
// ShowsRouteResults() holds. The leg buttons take the reference first and test that before they
// use it.
R_typ& RouteOf(int source)
{
    return source == 2 ? SecondaryRoute : PrimaryRoute;
}

bool AlertListVisible()
{
    return AlarmList && AlarmList->isVisible();
}

void ClearChartHighlight()
{
    if (g_map)
        g_map->SelectObject(nullptr, true);
}

// A hidden inspector comes up against `window`: bottoms level, and as tall as the window when that is
// the taller.
void ShowInspectorAgainst(const QWidget* window)
{
    QWidget* inspector = FindToolWindow("CM93Inspector");
    if (!inspector || inspector->isVisible())
        return;
    inspector->show();
    if (!window)
        return;
    const QRect against = window->frameGeometry();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With the window's frame
    // from 300 to 517 and an inspector 150 tall, top is 368; 300 is above that, so the inspector
    // starts at 300 and takes the window's height. At 400 tall, top is 118 and the inspector keeps
    // its own height.
    int top = against.bottom() + 1 - inspector->frameGeometry().height();
    int height = inspector->height();
    if (against.top() < top) {
        top = against.top();
        height = window->height();
    }
    inspector->move(inspector->x(), top);
    inspector->resize(inspector->width(), height);
}

} // namespace

TAlarmDlg::TAlarmDlg(QWidget* owner) : ShowHideSteps(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    AlarmDlg = this;
    setObjectName(QStringLiteral("AlarmDlg"));
    setWindowTitle(QStringLiteral("Antigrounding alerts"));
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(452, 218);
    setProperty("routeResultCount", 0);

    Grid = new QTableWidget(1, 3, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Alert object type (Right click: Center)"),
                                     QStringLiteral("Depth"), QStringLiteral("Chart")});
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(24);
    Grid->horizontalHeader()->setSectionsMovable(true);
    Grid->setColumnWidth(0, 283);
    Grid->setColumnWidth(1, 66);
    Grid->setColumnWidth(2, 96);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid->setToolTip(QStringLiteral("Left: Highlight, Right: Center chart on object"));
    // The view does not take ownership of a delegate; this one is deleted with the window, its
    // parent.
    Grid->setItemDelegate(new CellDelegate(this));
    // Mouse and wheel events of an item view arrive at its viewport, key events at the table
    // itself, and the title row has a viewport of its own, so eventFilter has to watch all three.
    Grid->viewport()->installEventFilter(this);
    Grid->horizontalHeader()->viewport()->installEventFilter(this);
    Grid->installEventFilter(this);

    PanelRouteWalk = new QWidget(this);
    PanelRouteWalk->setObjectName(QStringLiteral("PanelRouteWalk"));
    PanelRouteWalk->setFixedHeight(33);
    ButtonFirstLeg = LegButton(PanelRouteWalk, "ButtonFirstLeg", "First");
    ButtonPrevLeg = LegButton(PanelRouteWalk, "ButtonPrevLeg", "Prev");
    ButtonCurrentLeg = LegButton(PanelRouteWalk, "ButtonCurrentLeg", "Zoom to route leg");
    ButtonCurrentLeg->setDefault(true);
    ButtonNextLeg = LegButton(PanelRouteWalk, "ButtonNextLeg", "Next");
    ButtonLastLeg = LegButton(PanelRouteWalk, "ButtonLastLeg", "Last");
    auto* buttons = new QHBoxLayout(PanelRouteWalk);
    buttons->setContentsMargins(2, 2, 2, 2);
    for (QPushButton* b : {ButtonFirstLeg, ButtonPrevLeg, ButtonCurrentLeg, ButtonNextLeg, ButtonLastLeg}) {
        buttons->addWidget(b);
        b->installEventFilter(this);
    }
    PanelRouteWalk->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Grid);
    layout->addWidget(PanelRouteWalk);
    FillGrid(nullptr, nullptr, nullptr, nullptr);
    // Only an alert list that already exists is linked here; one created later has to be passed to
    // LinkAlertList.
    if (AlarmList)
        LinkAlertList(*AlarmList);
}

// The functions stored in the list capture this window's pointer, which is why the destructor has
// to empty them.
void TAlarmDlg::LinkAlertList(TAlarmList& list)
{
    list.Links.showLookAheadDangers = [this] {
        // The look-ahead's dangers behind the chart alert.
        hide();
        // The source changes between hide and show: showing a window that is already visible would
        // run no show steps, and FormShow picks its branch by resultSource.
        resultSource = 0;
        show();
        raise();
    };
    list.Links.hideDangers = [this] {
        if (isVisible())
            hide();
    };
    list.Links.dangersShown = [this] { return isVisible(); };
    list.Links.routeResultsShown = [this] { return isVisible() && ShowsRouteResults(); };
}

TAlarmDlg::~TAlarmDlg()
{
    if (AlarmDlg == this) {
        AlarmDlg = nullptr;
        if (AlarmList)
            AlarmList->Links = {};
    }
}

void TAlarmDlg::SetCaption()
{
    const int key = ShowsRouteResults() ? 15 : 14;
    setWindowTitle(FromCp1252(LanguageText("AuxText", key, "Antigrounding alerts")));
}

// Places the window, then prepares the chart for the current source. The look-ahead starts with
// its first row highlighted; route results start with the leg nearest the chart centre. Without a
// map nothing is done, not even the placing.
void TAlarmDlg::FormShow()
{
    if (!g_map)
        return;
    // The inspector's own pick is not shown again beside the results.
    ChartPick.PickPosition = {};
    if (AlertListVisible())
        AlarmList->hide();
    SetToolWindowVisible("Legend", false);
    if (auto* main = MainWindow()) {
        // Worked out inside the main window: at a height of 900 and 218 for this window, top is
        // 682, and a visible WpDlg 200 tall lifts it to 482. It is held at 0 or more before the
        // conversion to screen coordinates; the horizontal position stays.
        int top = main->Window()->height() - height();
        if (WpDlg && WpDlg->isVisible())
            top -= WpDlg->height();
        move(x(), main->Window()->mapToGlobal(QPoint(0, std::max(0, top))).y());
    }
    SetCaption();
    if (!ShowsRouteResults()) {
        SetRouteCheckResults(false);
        // Each BeginUpdate here is matched by an EndUpdate, so a return added in between would
        // break the pair.
        g_map->BeginUpdate();
        SelectRow(1, false);
        g_map->ShowAlarmObjects(false, !RadarOverlayOrNoMainWindow());
        g_map->EndUpdate();
    } else {
        g_map->BeginUpdate();
        g_map->SetDangerHighlight(MainIniValues.AgndHighlightFlags, MainIniValues.RouteHighlightFlags);
        if (RadarOverlayOrNoMainWindow())
            g_map->ShowAlarmObjects(false, false);
        else
            g_map->ShowAlarmObjects(true, AlertListVisible());
        g_map->EndUpdate();
        SetRouteCheckResults(false);
        // The leg whose midpoint lies nearest to the chart centre.
        const R_typ& r = RouteOf(resultSource);
        double scale = 0.0, rotation = 0.0;
        std::int32_t lon = 0, lat = 0;
        std::uint32_t selScale = 0;
        // With fewer than two waypoints, or when the chart state cannot be read, currentLeg keeps
        // its earlier value and SelectCurrentLegRow works from that.
        if (r.count >= 2 && g_map->GetState(&scale, &lon, &lat, &rotation, &selScale) >= 0) {
            const GeoPoint centre{lon, lat};
            double best = 99999.9;
            for (int i = 0; i + 1 < r.count; ++i) {
                const WP_typ& a = r.wp[static_cast<std::size_t>(i)];
                const WP_typ& b = r.wp[static_cast<std::size_t>(i) + 1];
                const GeoPoint mid{a.lon + (b.lon - a.lon) / 2, (a.lat + b.lat) / 2};
                double distance = 0.0, bearing = 0.0;
                RhumbBearingDistance(distance, bearing, centre, mid);
                // The strict comparison lets the earlier leg win when two midpoints are equally
                // far away.
                if (distance < best) {
                    best = distance;
                    currentLeg = i;
                }
            }
        }
        SelectCurrentLegRow();
    }
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
    updateHighlightNotices();
}

// Undoes what FormShow and SelectRow put on the chart, whichever source was shown, and closes the
// inspector with the window.
void TAlarmDlg::FormHide()
{
    SetInspectorVisible(false);
    if (g_map) {
        g_map->BeginUpdate();
        if (RadarOverlayOrNoMainWindow())
            g_map->ShowAlarmObjects(false, false);
        else
            g_map->ShowAlarmObjects(false, AlertListVisible());
        g_map->SelectObject(nullptr, true);
        // Route highlights stay once the settings are read, while no route is monitored.
        const QWidget* wpPanel =
            MainWindow() ? MainWindow()->Window()->findChild<QWidget*>(QStringLiteral("WpPanel")) : nullptr;
        // The route flags drop to 0 either before the settings are loaded or while WpPanel is
        // visible. Without a main window the panel counts as not visible.
        if (!(mainWindowState.InitialsLoaded && !(wpPanel && wpPanel->isVisible())))
            g_map->SetDangerHighlight(MainIniValues.AgndHighlightFlags, 0);
        g_map->EndUpdate();
    }
    if (auto* main = MainWindow()) {
        // Both buttons are released whatever the source was, so neither stays pressed after its
        // window has gone.
        if (QAbstractButton* alert = main->Control(MainControl::btnAlert).top)
            alert->setChecked(false);
        if (QAbstractButton* check = main->Control(MainControl::btnRtDng).top)
            check->setChecked(false);
        ChartRedrawPending = true;
        main->ArrangeToolWindows();
    }
    updateHighlightNotices();
}

const TDangerObject* TAlarmDlg::RecordOfRow(int row) const
{
    if (row < 1 || row > Grid->rowCount())
        return nullptr;
    const QTableWidgetItem* item = Grid->item(row - 1, 2);
    // The index into shownList is stored with the Chart cell, the leg with the first cell. Qt
    // reads a missing value as 0, so a row without a record needs a negative index or no Chart
    // item, or it would pass for the first record.
    const int index = item ? item->data(Qt::UserRole).toInt() : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= shownList.size())
        return nullptr;
    return &shownList[static_cast<std::size_t>(index)];
}

// Gives -1 for a row outside the grid or without an item, and that value goes straight into
// currentLeg when a caller stores it.
int TAlarmDlg::LegOfRow(int row) const
{
    const QTableWidgetItem* item = row >= 1 && row <= Grid->rowCount() ? Grid->item(row - 1, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

int TAlarmDlg::SelectionTopRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = Grid->selectedRanges();
    // Without a selection the current row counts instead; with no current row either, the result
    // is 0, which is no valid row.
    if (ranges.isEmpty())
        return Grid->currentRow() + 1;
    return ranges.first().topRow() + 1;
}

// Moves only the grid's own selection; the chart follows through SelectRow, which callers have to
// call as well. Rows outside the grid are ignored.
void TAlarmDlg::SetCurrentRow(int row)
{
    if (row >= 1 && row <= Grid->rowCount())
        Grid->setCurrentCell(row - 1, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TAlarmDlg::SelectRow(int row, bool centre)
{
    // Only centring switches the Auto button off; a plain highlight leaves it on. setChecked()
    // emits no clicked signal, so the command is run explicitly afterwards.
    MainWindowLink* main = centre ? MainWindow() : nullptr;
    if (QAbstractButton* autoBtn = main ? main->Control(MainControl::AutoBtn).top : nullptr;
        autoBtn && autoBtn->isChecked()) {
        autoBtn->setChecked(false);
        main->Run(MainCommand::AutoExecute, autoBtn);
    }
    const TDangerObject* shown = RecordOfRow(row);
    if (!shown || !g_map)
        return;
    // A copy, since the pointer leads into shownList and would dangle if the list were refilled
    // during the calls below.
    const TDangerObject r = *shown;
    if (IsCheckMessage(r) || r.classCode == kNoChartClass) { // no chart object to show
        SetInspectorVisible(false);
        ClearChartHighlight();
        ChartRedrawPending = true;
        return;
    }
    // Contour results have no entry in the inspector, so it is closed for them; for other objects
    // it is opened beside the alert list, or beside this window when that list is not visible.
    if (r.isContourResult)
        SetInspectorVisible(false);
    else
        ShowInspectorAgainst(AlertListVisible() ? static_cast<QWidget*>(AlarmList) : this);
    if (!r.isContourResult)
        if (QWidget* inspector = FindToolWindow("CM93Inspector")) {
            // Legs are stored from 0 and shown from 1: route 1 with leg 2 reads "Route 1, WP 3
            // leg" and the class name. snprintf cuts a long name off at the buffer's end.
            const std::string name = GetS57ClassName(r.classCode);
            char caption[160];
            if (ShowsRouteResults())
                std::snprintf(caption, sizeof caption, "Route %d, WP %d %s %s", resultSource, r.leg + 1,
                              r.isTurn ? "turn" : "leg", name.c_str());
            else
                std::snprintf(caption, sizeof caption, "Anti grounding check, %s", name.c_str());
            inspector->setWindowTitle(QString::fromLatin1(caption));
        }
    if (ChartInspectorLink* inspector = ChartInspector(); !r.isContourResult && inspector) {
        // The inspector shows this object alone, with its attributes.
        Variant object;
        if (g_map->GetDangerObjectVariantByKey(r, &object))
            inspector->ShowObjects(&object, nullptr, true);
        // Comes after ShowObjects, which still needs the records, and runs whether or not the
        // lookup succeeded.
        ReleasePickedRecords(&object);
    }
    bool centred = false;
    if (centre) {
        const bool route = ShowsRouteResults();
        // Look-ahead results belong to no route, so route, leg and piece are passed as 0. The
        // highlight calls below get a true flag only when centring was asked for and did not
        // succeed here.
        centred = g_map->CentreOnDangerObject(r.objectId, r.isContourResult ? 1 : 0, route ? resultSource : 0,
                                              route ? r.leg : 0, route ? r.piece : 0);
    }
    if (r.isContourResult)
        g_map->SelectObjectByGuid(r.objectId, centre && !centred);
    else
        g_map->SelectObjectByGuid(r.objectId, centre && !centred, &r.soundingIndices);
    ChartRedrawPending = true;
}

void TAlarmDlg::GridMouseDown(Qt::MouseButton button, const QPoint& position)
{
    NoteOperatorActivity(0);
    const int tableRow = Grid->rowAt(position.y());
    if (tableRow < 0) {
        // A press below the last row clears pressedRow, so the double click that may follow does
        // nothing.
        pressedRow = -1;
        return;
    }
    pressedRow = tableRow + 1;
    // eventFilter keeps the press from the table, so the row has to be made current here.
    SetCurrentRow(pressedRow);
    SelectRow(pressedRow, button == Qt::RightButton);
    // Keeps the leg buttons in step: after a press on a row of leg 4, Next goes to leg 5.
    if (ShowsRouteResults())
        currentLeg = LegOfRow(pressedRow);
}

void TAlarmDlg::GridDblClick()
{
    // The press that precedes a double click has set pressedRow; the row count is tested again
    // because the grid may have shrunk since.
    if (pressedRow != -1 && pressedRow <= Grid->rowCount())
        SelectRow(pressedRow, true);
}

void TAlarmDlg::GridKeyUp(int key)
{
    // By the time a key is released the table has already handled its press, so the current row is
    // the new one. Enter centres as well; other keys only repeat the highlight.
    const int row = Grid->currentRow() + 1;
    SelectRow(row, key == Qt::Key_Return || key == Qt::Key_Enter);
    if (ShowsRouteResults())
        currentLeg = LegOfRow(row);
}

void TAlarmDlg::GridMouseWheelDown()
{
    const int row = Grid->currentRow() + 1;
    // With five rows, row 4 still moves to 5 and row 5 stops. Without a current row, row is 0 and
    // the first wheel step goes to row 1.
    if (row > Grid->rowCount() - 1)
        return;
    SelectRow(row + 1, false);
    if (ShowsRouteResults())
        currentLeg = LegOfRow(row + 1);
    SetCurrentRow(row + 1);
}

void TAlarmDlg::GridMouseWheelUp()
{
    const int row = Grid->currentRow() + 1;
    // Covers both the first row and no current row, where row is 0.
    if (row < 2)
        return;
    SelectRow(row - 1, false);
    if (ShowsRouteResults())
        currentLeg = LegOfRow(row - 1);
    SetCurrentRow(row - 1);
}

void TAlarmDlg::ButtonFirstLegMouseDown(Qt::MouseButton button)
{
    const R_typ& r = RouteOf(resultSource);
    if (!ShowsRouteResults() || r.count <= 1)
        return;
    currentLeg = 0;
    // A press with the right button passes snap as false to ZoomToRect; the other buttons pass
    // true.
    ZoomToLeg(r.wp[0], r.wp[1], button != Qt::RightButton, true);
}

void TAlarmDlg::ButtonPrevLegMouseDown(Qt::MouseButton button)
{
    const R_typ& r = RouteOf(resultSource);
    if (!ShowsRouteResults() || currentLeg <= 0)
        return;
    --currentLeg;
    // currentLeg may lie beyond a route that has become shorter. With 5 and four waypoints, the
    // first two presses only count down to 4 and 3; the third reaches leg 2, between waypoints 2
    // and 3, and zooms.
    if (currentLeg + 1 < r.count)
        ZoomToLeg(r.wp[static_cast<std::size_t>(currentLeg)], r.wp[static_cast<std::size_t>(currentLeg) + 1],
                  button != Qt::RightButton, true);
}

void TAlarmDlg::ButtonCurrentLegMouseDown(Qt::MouseButton button)
{
    const R_typ& r = RouteOf(resultSource);
    if (!ShowsRouteResults() || currentLeg < 0 || currentLeg + 1 >= r.count)
        return;
    // The rows do not follow here: several rows can share a leg, and following would jump from the
    // chosen one to the first of them.
    ZoomToLeg(r.wp[static_cast<std::size_t>(currentLeg)], r.wp[static_cast<std::size_t>(currentLeg) + 1],
              button != Qt::RightButton, false);
}

void TAlarmDlg::ButtonNextLegMouseDown(Qt::MouseButton button)
{
    const R_typ& r = RouteOf(resultSource);
    // Four waypoints give legs 0 to 2: from leg 1 the step is allowed, as 3 is below 4, and from
    // leg 2 it is not. A currentLeg of -1 moves on to leg 0.
    if (!ShowsRouteResults() || currentLeg + 2 >= r.count)
        return;
    ++currentLeg;
    ZoomToLeg(r.wp[static_cast<std::size_t>(currentLeg)], r.wp[static_cast<std::size_t>(currentLeg) + 1],
              button != Qt::RightButton, true);
}

void TAlarmDlg::ButtonLastLegMouseDown(Qt::MouseButton button)
{
    const R_typ& r = RouteOf(resultSource);
    if (!ShowsRouteResults() || r.count < 2)
        return;
    currentLeg = r.count - 2;
    ZoomToLeg(r.wp[static_cast<std::size_t>(currentLeg)], r.wp[static_cast<std::size_t>(currentLeg) + 1],
              button != Qt::RightButton, true);
}

void TAlarmDlg::ZoomToLeg(const WP_typ& a, const WP_typ& b, bool snap, bool followRows)
{
    MainWindowLink* main = MainWindow();
    if (!g_map || !main)
        return;
    if (QAbstractButton* autoBtn = main->Control(MainControl::AutoBtn).top; autoBtn && autoBtn->isChecked()) {
        autoBtn->setChecked(false);
        main->Run(MainCommand::AutoExecute, autoBtn);
    }
    g_map->BeginUpdate();
    // The corners are sorted, so the rectangle is the same whichever way the leg runs.
    const double south = std::min(nrm2deg(a.lat), nrm2deg(b.lat));
    const double north = std::max(nrm2deg(a.lat), nrm2deg(b.lat));
    const double west = std::min(nrm2deg(a.lon), nrm2deg(b.lon));
    const double east = std::max(nrm2deg(a.lon), nrm2deg(b.lon));
    if (g_map->ZoomToRect(south, west, north, east, snap) >= 0) {
        const double scale = g_map->GetScale();
        // Takes the first step at or above the new scale: between neighbouring steps of 10000 and
        // 20000, a scale of 15000 selects 20000. A scale above all 21 steps keeps the last index,
        // 20.
        int step = 20;
        for (int i = 0; i < 21; ++i)
            if (ScaleSteps[i] >= scale) {
                step = i;
                break;
            }
        StartupSteps.ScaleStepIndex = step;
        main->ApplyScaleStep(false);
    }
    g_map->EndUpdate();
    if (followRows)
        SelectCurrentLegRow();
}

void TAlarmDlg::SelectCurrentLegRow()
{
    if (Grid->rowCount() + 1 < 2)
        return;
    int target = Grid->currentRow() + 1;
    // Relies on rows in ascending leg order, as RouteShownList sorts them. For rows of legs 0, 0
    // and 3, leg 1 selects the third row, the next leg with a result; leg 5 finds none and the
    // current row stays. currentLeg itself is not changed.
    for (int row = 1; row <= Grid->rowCount(); ++row)
        if (LegOfRow(row) >= currentLeg) {
            target = row;
            break;
        }
    if (target < 1)
        return;
    SetCurrentRow(target);
    Grid->scrollToItem(Grid->item(target - 1, 0), QAbstractItemView::PositionAtTop);
    SelectRow(target, false);
    // The waypoint editor of this route follows: the leg's first waypoint current, the one before it on top.
    if (WpDlg && WpDlg->isVisible() && CurrentRoute == &RouteOf(resultSource) && currentLeg >= 0 &&
        WpDlg->Grid->rowCount() + 1 > currentLeg) {
        const int column = WpDlg->Grid->currentColumn();
        // Keeps the column the user was in; without a current cell the speed column is used.
        WpDlg->SelectCell(currentLeg + 1, column < 0 ? kColSpeed : column);
        const int top = currentLeg >= 2 ? currentLeg - 1 : 1;
        WpDlg->Grid->scrollTo(WpDlg->Grid->model()->index(top - 1, 0), QAbstractItemView::PositionAtTop);
    }
}

void TAlarmDlg::GridDrawCell(QPainter* painter, int row, int column, const QRect& rect, bool selected)
{
    if (row < 1)
        return;
    QColor text = palette().color(selected ? QPalette::HighlightedText : QPalette::WindowText);
    QColor background = palette().color(selected ? QPalette::Highlight : QPalette::Button);
    if (const TDangerObject* r = RecordOfRow(row)) {
        const QTableWidgetItem* chart = Grid->item(row - 1, 2);
        // Contour results and rows with "---" in the Chart column take the warning colours, other
        // chart objects the caution colours. Remaining check messages keep the palette's colours.
        const bool first = r->isContourResult || (chart && chart->text() == QLatin1String("---"));
        if (first || !IsCheckMessage(*r)) {
            const ColourPair pair = first ? UiColours.WarningPair : UiColours.CautionPair;
            if (selected) {
                // A selected row keeps the highlight background, so only the text shows its colour
                // pair; a text colour of 0 gives way to the pair's background colour.
                text = ToQColor(pair.text != 0 ? pair.text : pair.background);
            } else {
                text = ToQColor(pair.text);
                background = ToQColor(pair.background);
            }
        }
    }
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(background);
    painter->drawRect(rect.adjusted(-1, -1, 1, 1));
    painter->setPen(text);
    const QTableWidgetItem* item = Grid->item(row - 1, column);
    if (item)
        painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, item->text());
    painter->restore();
}

void TAlarmDlg::SecondTick()
{
    if (!isVisible())
        return;
    // Route results stay while the alert list is visible, even if the current route is empty.
    // Look-ahead results go only when both own-ship lists are empty.
    const bool routeGone = ShowsRouteResults() && CurrentRoute->id == 0 &&
                           CurrentRoute->mode == kRouteEmpty && !AlertListVisible();
    const bool dangersGone = !ShowsRouteResults() && ownShipContourList.empty() && ownShipDangerList.empty();
    if (routeGone || dangersGone)
        hide();
}

bool TAlarmDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* e = static_cast<QMouseEvent*>(event);
            GridMouseDown(e->button(), e->position().toPoint());
            // Returning true keeps presses, double clicks and wheel steps from the table, whose
            // own selecting and scrolling would otherwise run beside these handlers.
            return true;
        }
        case QEvent::MouseButtonDblClick:
            GridDblClick();
            return true;
        case QEvent::Wheel:
            // One wheel event moves one row, however large its angle is.
            if (static_cast<QWheelEvent*>(event)->angleDelta().y() < 0)
                GridMouseWheelDown();
            else
                GridMouseWheelUp();
            return true;
        default:
            break;
        }
    } else if (watched == Grid->horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The event still reaches the title row, so its columns can be dragged.
        pressedRow = -1;
    } else if (watched == Grid && event->type() == QEvent::KeyRelease) {
        GridKeyUp(static_cast<QKeyEvent*>(event)->key());
    } else if (event->type() == QEvent::MouseButtonPress) {
        // The leg buttons act on the press because a Qt button emits clicked only for the left
        // button, and the right one has a meaning here too. The event passes on, so the button
        // still looks pressed.
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (watched == ButtonFirstLeg)
            ButtonFirstLegMouseDown(button);
        else if (watched == ButtonPrevLeg)
            ButtonPrevLegMouseDown(button);
        else if (watched == ButtonCurrentLeg)
            ButtonCurrentLegMouseDown(button);
        else if (watched == ButtonNextLeg)
            ButtonNextLegMouseDown(button);
        else if (watched == ButtonLastLeg)
            ButtonLastLegMouseDown(button);
    }
    return QWidget::eventFilter(watched, event);
}
