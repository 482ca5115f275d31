// The chart legend window.
#include "windows/overlays/LegendWindow.h"

#include "chartengine/ChartDictionary.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/NarrowWindowFont.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartInfoWindowKeys.h"
#include "overlays/ViewOverlayContext.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SdkVersionValues.h"
#include "state/SharedTables.h"
#include "userdb/ChartPick.h"
#include "windows/overlays/ZocDlg.h"

#include <QAbstractButton>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

// Reset by the destructor of the window it points to.
TLegend* Legend = nullptr;

namespace {

// Must stay the index of "Quality" in kLabels, and of the row ShowDataset fills with the quality
// text.
constexpr int kQualityRow = 6;
// The position of a label is its row number, and ShowDataset writes the values by literal row
// numbers. Moving a label means changing those numbers too. A label missing at the end would leave
// a null pointer in the array.
constexpr const char* kLabels[TLegend::kRows] = {
    "Cell name",        "Edition",     "Issue date",      "Compilation scale",  "Displayed scale",
    "Database",         "Quality",     "Pos. accuracy",   "Magnetic variation", "Safety contour",
    "Safety depth",     "Depth units", "Height units",    "Sounding datum",     "Vertical datum",
    "Horizontal datum", "Libraries",   "Skarvon software"};

// Creates the cell's item on the first write and reuses it afterwards, so a refresh only changes
// texts.
void SetCellLegendWindow(QTableWidget* grid, int row, int col, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, col, item);
    }
    item->setText(text);
    // A value the column cuts off is shown whole as the hint.
    const bool clipped = col == 1 && grid->fontMetrics().horizontalAdvance(text) > grid->columnWidth(col);
    // An empty hint is set on purpose: it removes the one left by an earlier, longer value.
    item->setToolTip(clipped ? text : QString());
}

QString Format(const char* format, double value)
{
    return QString::asprintf(format, value);
}

// Reads a display setting of the map as a number. No map, a failed read or a value that is not a
// floating point type gives -1, which the callers' own "no value" test (below zero) also uses.
double DisplayParam(int id)
{
    Variant v;
    if (!g_map || FAILED(g_map->GetDisplayParam(id, &v)) || (v.vt != VT_R4 && v.vt != VT_R8))
        return -1.0;
    return v.ToDouble(-1.0);
}

} // namespace

// "AB123456.000" with isEnc false becomes "AB123456 (Non-ENC)".
QString LegendCellText(const std::string& cellName, bool isEnc)
{
    QString text = QString::fromStdString(cellName);
    text.remove(QStringLiteral(".000"));
    if (!isEnc)
        text += QStringLiteral(" (Non-ENC)");
    return text;
}

QString LegendTabCaption(const std::string& cellName)
{
    // "AB123456.000" has its dot at index 8 and gives "AB123456"; "AB1.000" has it at index 3 and
    // stays as it is. A name without a dot is also kept whole.
    const std::size_t dot = cellName.find('.');
    // A dot among the first four characters leaves the name whole.
    return QString::fromStdString(dot != std::string::npos && dot >= 4 ? cellName.substr(0, dot) : cellName);
}

QString LegendDisplayedScaleText(std::uint32_t compilation, std::int32_t displayed)
{
    QString text = QStringLiteral("1:%1").arg(displayed);
    // The test for a positive scale comes first: it keeps a negative value from turning into a
    // huge unsigned one, and zero out of the division.
    if (displayed > 0 && compilation > static_cast<std::uint32_t>(displayed)) {
        // Two decimals are used close to 1, where one would round the difference away: 50000 shown
        // at 47000 gives "x1.06", while 50000 at 25000 gives "x2.0".
        const double ratio = static_cast<double>(compilation) / displayed;
        text += QString::asprintf(ratio < 1.1 ? " (x%.2f overscale)" : " (x%.1f overscale)", ratio);
    }
    return text;
}

QString LegendDateText(double oleDay)
{
    // 2958465 is 31 December 9999, the last day of this day count. The finite test is needed for
    // NaN, which passes both comparisons.
    if (oleDay <= 0 || !std::isfinite(oleDay) || oleDay > 2958465)
        return QString();
    // The cast drops the time of day: 45292.75 counts as 45292 and gives "01. Jan 2024". The C
    // locale keeps the month names English on every system.
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(oleDay));
    return QLocale::c().toString(day, QStringLiteral("dd. MMM yyyy"));
}

QString LegendSafetyContourText(double contour, double displayed)
{
    // A contour of 10 displayed as 20 reads "10m (displayed 20m)". The addition is left out when
    // both are equal or the displayed value is outside the range tested below.
    QString text = Format("%gm", contour);
    if (displayed > 0 && displayed < 100000 && displayed != contour)
        text += Format(" (displayed %gm)", displayed);
    return text;
}

TLegend::TLegend(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    // Makes the window reachable through the ChartLegendLink interface; the destructor withdraws
    // it again.
    SetChartLegend(this);
    setObjectName(QStringLiteral("Legend"));
    setWindowTitle(QStringLiteral("Chart legend"));
    setFont(NarrowWindowFont());
    resize(360, 487);
    tcDataSet = new QTabBar(this);
    tcDataSet->setObjectName(QStringLiteral("tcDataSet"));
    tcDataSet->setFixedHeight(29);
    tcDataSet->setExpanding(false);
    Grid = new QTableWidget(kRows, 2, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(24);
    Grid->setColumnWidth(0, 123);
    Grid->setColumnWidth(1, 233);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The rows fit their 24-pixel height and the labels their column.
    QFont rows = NarrowWindowFont();
    rows.setPixelSize(15);
    Grid->setFont(rows);
    // The labels are written once here. Refreshes touch only column 1.
    for (int row = 0; row < kRows; ++row)
        SetCellLegendWindow(Grid, row, 0, QString::fromLatin1(kLabels[row]));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tcDataSet);
    layout->addWidget(Grid);
    // QTabBar reports -1 when its last tab goes, hence the test. Only a tab change outside
    // FillDatasetTabs arrives here, because that method blocks the signals while it rebuilds the
    // tabs.
    connect(tcDataSet, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            ShowDataset(index);
    });
    connect(Grid, &QTableWidget::cellPressed, this, [](int row, int) {
        // The quality row opens the zone-of-confidence table.
        if (row == kQualityRow && ZocDlg) {
            ZocDlg->show();
            ZocDlg->raise();
        }
    });
}

TLegend::~TLegend()
{
    // The global and the link are set independently, so each is tested on its own before it is
    // cleared.
    if (Legend == this)
        Legend = nullptr;
    if (ChartLegend() == this)
        SetChartLegend(nullptr);
}

void TLegend::FormShow()
{
    // Cleared first, so that a failed lookup or a position without a dataset ends in an empty
    // report instead of the previous pick. FillDatasetTabs and ShowDataset take this flag as
    // "there is a record".
    pickRecord.atPosition = false;
    // The pick report shows the dataset under the last picked position.
    if (pickReportMode && (ChartPick.PickPosition.lon != 0 || ChartPick.PickPosition.lat != 0)) {
        std::vector<TMapLegendData> local;
        GeoPoint pick = ChartPick.PickPosition;
        if (g_map && g_map->GetLegendData(&local, &pick, true, true))
            for (const TMapLegendData& r : local)
                if (r.atPosition) {
                    // The first record at the position is taken. It is copied because the local
                    // list ends with this block.
                    pickRecord = r;
                    break;
                }
        FillDatasetTabs();
        return;
    }
    // At the own ship while the chart follows it, as the main cycle takes the rows.
    const bool atShip = ChartFollow.autoOn && CurrentOwnShip().positionValid;
    GeoPoint ship = SharedTables.OwnShipPosition;
    // Kept for the window title, which ShowDataset builds again on each tab change, when the chart
    // may no longer be following the ship.
    atShipLabel_ = atShip;
    // A null position is passed when the chart does not follow the ship or the ship has no valid
    // position. On failure the old records are dropped, so that no cell from an earlier view stays
    // listed.
    if (!g_map || !g_map->GetLegendData(&records, atShip ? &ship : nullptr, true, false))
        records.clear();
    FillDatasetTabs();
}

// Rebuilds the tabs from records, or from the single pickRecord in pick report mode, and then
// shows one dataset. Tab numbers equal indexes into records; ShowDataset depends on that.
void TLegend::FillDatasetTabs()
{
    tabCount = 0;
    // Without the block, removing and adding tabs and setting the current one would each call
    // ShowDataset on a half-built state. The one call at the end replaces them.
    const QSignalBlocker block(tcDataSet);
    while (tcDataSet->count() > 0)
        tcDataSet->removeTab(0);
    int initial = 0;
    if (!pickReportMode) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            tcDataSet->addTab(LegendTabCaption(records[i].cellName));
            // If several records are at the position the last one is opened; if none is, the
            // first.
            if (records[i].atPosition)
                initial = static_cast<int>(i);
            ++tabCount;
        }
    } else if (pickRecord.atPosition) {
        tcDataSet->addTab(LegendTabCaption(pickRecord.cellName));
        tabCount = 1;
    }
    const bool tabs = tabCount > 1;
    tcDataSet->setVisible(tabs);
    // 516 is 487 plus the 29 pixels of the tab bar, so the grid keeps its height with or without
    // tabs.
    resize(width(), tabs ? 516 : 487);
    if (tabs)
        tcDataSet->setCurrentIndex(initial);
    // Bottom left corner of the main window. It has to follow the resize, since the new height
    // enters the calculation.
    if (auto* main = MainWindow())
        move(main->Window()->mapToGlobal(QPoint(0, std::max(0, main->Window()->height() - height()))));
    ShowDataset(initial);
}

void TLegend::ShowDataset(int index)
{
    // In pick report mode the index plays no part. Otherwise this range check is what allows
    // records[index] further down.
    const bool empty =
        pickReportMode ? !pickRecord.atPosition : index < 0 || index >= static_cast<int>(records.size());
    if (empty) {
        // Rows 16 and 17 describe the software, not the dataset, and are filled below in either
        // case.
        for (int row = 0; row < 16; ++row)
            SetCellLegendWindow(Grid, row, 1, QString());
    } else {
        const TMapLegendData& r = pickReportMode ? pickRecord : records[static_cast<std::size_t>(index)];
        // With three records, the shown one at the ship's position, the title reads "Legend (at
        // own ship), Graphical index".
        if (pickReportMode)
            setWindowTitle(QStringLiteral("Pick report legend"));
        else
            setWindowTitle(QStringLiteral("Legend") +
                           (r.atPosition
                                ? QStringLiteral(" (%1)").arg(atShipLabel_ ? QStringLiteral("at own ship")
                                                                           : QStringLiteral("at centre"))
                                : QString()) +
                           (records.size() > 1 ? QStringLiteral(", Graphical index") : QString()));
        SetCellLegendWindow(Grid, 0, 1, LegendCellText(r.cellName, r.isEnc));
        SetCellLegendWindow(Grid, 1, 1,
                            QStringLiteral("Edition %1, Update %2").arg(r.edition).arg(r.updateNumber));
        SetCellLegendWindow(Grid, 3, 1, QStringLiteral("1:%1").arg(r.compilationScale));
        SetCellLegendWindow(Grid, 4, 1, LegendDisplayedScaleText(r.compilationScale, r.displayedScale));
        // Once an update has been applied its date counts as the issue date; with update number 0
        // it is the edition's.
        SetCellLegendWindow(Grid, 2, 1, LegendDateText(r.updateNumber != 0 ? r.updateDate : r.editionDate));
        SetCellLegendWindow(Grid, 5, 1, QString::fromStdString(r.databaseName));
        SetCellLegendWindow(Grid, 6, 1, QString::fromStdString(r.quality));
        SetCellLegendWindow(Grid, 7, 1, QString::fromStdString(r.positionAccuracy));
        SetCellLegendWindow(Grid, 8, 1, QString::fromStdString(r.magneticVariation));
        // The record's own values; the view's where the record has none.
        const double contour = r.safetyContour >= 0 ? r.safetyContour : DisplayParam(1);
        const double depth = r.safetyDepth >= 0 ? r.safetyDepth : DisplayParam(7);
        SetCellLegendWindow(Grid, 9, 1, LegendSafetyContourText(contour, r.displayedContour));
        SetCellLegendWindow(Grid, 10, 1, Format("%gm", depth));
        SetCellLegendWindow(Grid, 11, 1, QString::fromStdString(r.depthUnits));
        SetCellLegendWindow(Grid, 12, 1, QString::fromStdString(r.heightUnits));
        SetCellLegendWindow(Grid, 13, 1, QString::fromStdString(r.soundingDatum));
        SetCellLegendWindow(Grid, 14, 1, QString::fromStdString(r.verticalDatum));
        SetCellLegendWindow(Grid, 15, 1, QString::fromStdString(r.horizontalDatum));
    }
    std::string version;
    GetPresLibVersion(g_MapManager, &version);
    // The chart kit version is added only when it is known, and "AIO" only for SDK codes above
    // 149.
    QString libraries = QStringLiteral("Preslib %1").arg(QString::fromStdString(version));
    if (sdkVersions.ChartKitVersion != kUnknownChartKitVersion)
        libraries +=
            QStringLiteral(", CMap %1").arg(QString::fromStdString(MainIniValues.ChartKitVersionText));
    if (sdkVersions.SdkVersionCode > 149)
        libraries += QStringLiteral(", AIO");
    SetCellLegendWindow(Grid, 16, 1, libraries);
    SetCellLegendWindow(Grid, 17, 1, QStringLiteral("Ver. 4.8.3.1"));
    // The shown dataset's coverage is highlighted while there are several to choose from.
    if (g_map && !pickReportMode) {
        // Fewer than two tabs leave nothing to tell apart, so a null object is selected instead of
        // a coverage. The test on empty guards the index into records.
        if (tabCount < 2)
            g_map->SelectObject(nullptr, true);
        else if (!empty)
            g_map->SelectObjectByGuid(records[static_cast<std::size_t>(index)].coverageObject, false);
    }
    // The chart is not painted here; the flag asks for a redraw that takes in the changed
    // selection.
    mainWindowState.ChartRedrawRequest = true;
}

void TLegend::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TLegend::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The window can be closed by other means than its button, so the button is released here for
    // every way of hiding it.
    if (auto* main = MainWindow(); main && main->Control(MainControl::btnLegend).top)
        main->Control(MainControl::btnLegend).top->setChecked(false);
    // Mirrors ShowDataset, which makes no selection in pick report mode and so has none to undo.
    if (g_map && !pickReportMode)
        g_map->SelectObject(nullptr, true);
    mainWindowState.ChartRedrawRequest = true;
}

void TLegend::keyPressEvent(QKeyEvent* event)
{
    // F4 is taken before the shared key handling and closes the legend; hideEvent then does the
    // cleaning up.
    if (event->key() == Qt::Key_F4) {
        hide();
        return;
    }
    if (!ChartInfoWindowKey(this, event))
        QWidget::keyPressEvent(event);
}
