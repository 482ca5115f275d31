// The waypoint editor window: its controls, show and hide, the route defaults and the caption.
#include "routes/WpDlg.h"

#include "chartengine/MapView.h"
#include "common/GeoTexts.h"
#include "common/NamedControl.h"
#include "common/NavGeometry.h"
#include "common/ScaleControls.h"
#include "routes/EtaList.h"
#include "routes/WpGridDelegate.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/OutputSettings.h"
#include "sensors/SensorDataAge.h"
#include "settings/HighlightNotices.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/ManualEblVrm.h"
#include "state/NumericEntry.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"
#include "userdb/StoredWaypointWrite.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Builds the waypoint editor window, places it under the chart each time it is shown, and keeps
// the route's default speed, lane and turn radius and the zone offset in step with their entry
// fields. A default travels one of two ways: a key release in an edit goes through DefaultTyped to
// the up-down beside it, while an arrow or wheel step changes the up-down directly. Both end in
// the up-down's change signal and DefaultChanged, which stores the number in the current route or
// the settings. FormShow loads the fields with those signals blocked and sets `shown` last, so
// loading does not count as an operator's change. Grid events are filtered here and handed to the
// editing functions, and SecondTick recomputes the route unless a recent edit asked it to wait.
TWpDlg* WpDlg = nullptr;

namespace {

// Starting widths in the order of WpColumn. FormShow later replaces the last two: the notes column
// takes the width left over and the icon code column shrinks to 2.
constexpr int kColumnWidths[kWpColumnCount] = {26, 26, 111, 108, 63, 54, 60, 66, 65, 64, 73, 53, 62, 62};
constexpr int kDefaultTypingMs = 800;
constexpr int kDateOffsetDays = 25569; // 1899-12-30 to 1970-01-01

// Turns the tick clock's seconds into a day number with the time as its fraction: 43200 seconds
// give 0.5 + 25569 = 25569.5, noon on 1970-01-01.
double NowDate()
{
    return tickClock.TickTime / 86400.0 + kDateOffsetDays;
}

QSpinBox* UpDown(QWidget* parent, const char* name, int low, int high)
{
    auto* ud = new QSpinBox(parent);
    ud->setObjectName(QString::fromLatin1(name));
    ud->setRange(low, high);
    ud->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    ud->setFixedWidth(18);
    // Only the arrows: the value is shown in the edit beside it.
    ud->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; }"));
    return ud;
}

QLineEdit* Edit(QWidget* parent, const char* name, const char* text)
{
    auto* ed = new QLineEdit(QString::fromLatin1(text), parent);
    ed->setObjectName(QString::fromLatin1(name));
    ed->setFixedWidth(44);
    return ed;
}

// Texts of the defaults fields: speed in tenths of knots, lane and turn radius in hundredths of a mile,
// the ETA time offset in hours.
QString TenthsField(int v)
{
    // 235 becomes "23.5"; DefaultTyped does the reverse.
    return QString::asprintf("%.1f", v * 0.1);
}

QString HundredthsField(int v)
{
    return QString::asprintf("%.2f", v * 0.01);
}

QString EtaOffsetField(int v)
{
    // Zero and positive values carry a plus sign, so 0 reads " +0" and -3 reads " -3".
    // DefaultTyped trims the blank and drops the plus before it converts the text.
    return v < 0 ? QString::asprintf(" %d", v) : QString::asprintf(" +%d", v);
}

} // namespace

TWpDlg::TWpDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("WpDlg"));
    resize(1202, 239);
    // Ten seconds back is well beyond the 800 ms typing window, so the first change of a default
    // is not mistaken for typing.
    lastKeyTime = NowDate() - 10.0 / 86400.0;
    // The controls must exist first: ApplyLanguage passes their present English texts as the
    // fallback for each translation.
    CreateControls();
    ApplyLanguage();
}

TWpDlg::~TWpDlg()
{
    // The global is cleared only when it points at this window, so destroying another instance
    // leaves it valid.
    if (WpDlg == this)
        WpDlg = nullptr;
}

void TWpDlg::CreateControls()
{
    Grid = new QTableWidget(0, kWpColumnCount, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    Grid->setTabKeyNavigation(false);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setItemDelegate(new WpGridDelegate(this));
    Grid->setHorizontalHeaderLabels({QStringLiteral("wp"), QStringLiteral("GC"), QStringLiteral("Lat."),
                                     QStringLiteral("Lon."), QStringLiteral("Dist."), QStringLiteral("Crs."),
                                     QStringLiteral("Speed"), QStringLiteral("Lane"), QStringLiteral("Turn"),
                                     QStringLiteral("ROT"), QStringLiteral("ETA"), QStringLiteral("Stay"),
                                     QStringLiteral("Notes"), QString()});
    // Lets FormShow make the icon code column 2 pixels wide; a larger minimum section size would
    // hold it wider.
    Grid->horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < kWpColumnCount; ++c)
        Grid->setColumnWidth(c, kColumnWidths[c]);
    Grid->setIconSize(QSize(18, 18));
    // Two filters are needed because keys arrive at the table itself, while mouse and wheel events
    // arrive at its viewport.
    Grid->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);
    Grid->viewport()->setMouseTracking(true); // a move over the grid takes the pointer off the chart
    // Qt counts rows from 0 and the editor from 1, so Qt's -1 for "no cell" arrives in
    // CellSelected as row 0.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int col, int oldRow, int oldCol) {
        CellSelected(row + 1, col, oldRow + 1, oldCol);
    });

    gbDefault = new QGroupBox(QStringLiteral("Default"), this);
    gbDefault->setObjectName(QStringLiteral("gbDefault"));
    txSpd = Named<QLabel>(gbDefault, "txSpd", "Spd.");
    edSpd = Edit(gbDefault, "edSpd", "23.5");
    // The up-downs hold whole numbers in the units of the field texts: 1 to 500 is 0.1 to 50.0
    // knots, and 1 to 9999 below is 0.01 to 99.99 miles.
    udSpd = UpDown(gbDefault, "udSpd", 1, 500);
    txLane = Named<QLabel>(gbDefault, "txLane", "Lane");
    edIdx = Edit(gbDefault, "edIdx", "0.15");
    udIdx = UpDown(gbDefault, "udIdx", 1, 9999);
    txTurn = Named<QLabel>(gbDefault, "txTurn", "Turn");
    edTurn = Edit(gbDefault, "edTurn", "0.85");
    udTurn = UpDown(gbDefault, "udTurn", 1, 9999);
    txZone = Named<QLabel>(gbDefault, "txZone", "Zone");
    edEta = Edit(gbDefault, "edEta", " +0");
    udEta = UpDown(gbDefault, "udEta", -12, 12);
    const struct {
        QLabel* label;
        QLineEdit* edit;
        QSpinBox* ud;
    } rows[] = {
        {txSpd, edSpd, udSpd}, {txLane, edIdx, udIdx}, {txTurn, edTurn, udTurn}, {txZone, edEta, udEta}};
    int y = 16;
    for (const auto& r : rows) {
        r.label->setGeometry(6, y + 2, 34, 18);
        r.edit->move(40, y);
        r.ud->setGeometry(86, y, 18, 22);
        y += 26;
    }
    // The index is captured by value and must keep the order speed, lane, turn, zone that
    // DefaultChanged and DefaultTyped use. The connections come after UpDown has set the ranges: a
    // minimum of 1 lifts a new spin box from 0 to 1, and that signal would otherwise be stored as
    // the route's default.
    int which = 0;
    for (QSpinBox* ud : {udSpd, udIdx, udTurn, udEta}) {
        connect(ud, &QSpinBox::valueChanged, this, [this, which](int v) { DefaultChanged(which, v); });
        ++which;
    }
    for (QLineEdit* ed : {edSpd, edIdx, edTurn, edEta})
        ed->installEventFilter(this);

    ckEditWp = new QCheckBox(QStringLiteral(" Edit wayp."), this);
    ckEditWp->setObjectName(QStringLiteral("ckEditWp"));
    // `clicked` is sent for the operator's click but not for setChecked, so FormShow can set the
    // box to match the chart's buttons without starting or ending a route edit.
    connect(ckEditWp, &QCheckBox::clicked, this, [this](bool ticked) {
        // With no current cell the row is -1, which max turns into the first waypoint's row.
        SelectCell(std::max(CurrentGridRow(), 1), ticked ? kColLat : kColLegIcon);
        // Ticking starts editing the route on the chart, clearing it ends that (the route commands).
        MainWindowLink* main = MainWindow();
        QAbstractButton* change = main ? main->Control(MainControl::btnChangeRt).top : nullptr;
        // Nothing is run when the change button already agrees with the box. A non-null `change`
        // also means `main` is non-null, which the branches below rely on.
        if (change && ticked != change->isChecked()) {
            if (ticked) {
                change->setChecked(true);
                main->Run(MainCommand::RtEditExecute, nullptr);
            } else if (QAbstractButton* ok = main->Control(MainControl::btnRtOk).top) {
                ok->setChecked(true);
                main->Run(MainCommand::RtOkExecute, nullptr);
            }
        }
        UpdateRoute(true);
    });
    ckShowLanes = new QCheckBox(QStringLiteral("Lane"), this);
    ckShowLanes->setObjectName(QStringLiteral("ckShowLanes"));
    ckShowLanes->setChecked(true);
    connect(ckShowLanes, &QCheckBox::clicked, this, [] {
        ChartRedrawPending = true;
        updateHighlightNotices(); // the lanes count for the "route highlights off" notice
    });
    ckShowInfo = new QCheckBox(QStringLiteral("Info"), this);
    ckShowInfo->setObjectName(QStringLiteral("ckShowInfo"));
    ckShowInfo->setChecked(true);
    connect(ckShowInfo, &QCheckBox::clicked, this, [](bool ticked) {
        SetupParameters.info_lane = ticked ? 1 : 0;
        ChartRedrawPending = true;
    });
    btnKbd = new QPushButton(QStringLiteral("Keyboard"), this);
    btnKbd->setObjectName(QStringLiteral("btnKbd"));
    connect(btnKbd, &QPushButton::clicked, this, [this] { btnKbdClick(); });
    btnX = new QPushButton(QStringLiteral("X"), this);
    btnX->setObjectName(QStringLiteral("btnX"));
    btnX->hide();
    iKeyBoard1 = CreateWaypointKeypad(this);
    iKeyBoard1->hide();
    connect(btnX, &QPushButton::clicked, this, [this] {
        iKeyBoard1->hide();
        btnX->hide();
    });
}

void TWpDlg::ApplyLanguage()
{
    auto text = [](int key, const QString& def) {
        return QString::fromStdString(LanguageText("WpDlg", key, def.toStdString()));
    };
    ckEditWp->setText(text(3, ckEditWp->text()));
    gbDefault->setTitle(text(6, gbDefault->title()));
    txSpd->setText(text(7, txSpd->text()));
    txLane->setText(text(8, txLane->text()));
    ckShowLanes->setText(text(8, ckShowLanes->text()));
    txTurn->setText(text(9, txTurn->text()));
    txZone->setText(text(10, txZone->text()));
    const int columns[] = {kColDistance, kColCourse, kColSpeed, kColLane,
                           kColRadius,   kColEta,    kColStay,  kColNotes};
    // The keys run from 11 for distance to 18 for notes in the order of `columns`; reordering that
    // list would give columns each other's headings. ROT is left out of it because its heading is
    // not translated.
    int key = 11;
    for (int c : columns) {
        QTableWidgetItem* h = Grid->horizontalHeaderItem(c);
        h->setText(text(key++, h->text()));
    }
    Grid->horizontalHeaderItem(kColRot)->setText(QStringLiteral("ROT"));
}

// Also called by btnKbdClick with a null event to lay the window out again, so the event must not
// be read here.
void TWpDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int gridLeft = 118;
    const int gridHeight = height() - 36;
    gbDefault->setGeometry(4, 0, 110, 112);
    ckEditWp->setGeometry(6, 116, 110, 20);
    ckShowLanes->setGeometry(6, 138, 60, 20);
    ckShowInfo->setGeometry(60, 138, 56, 20);
    btnKbd->setGeometry(6, 162, 80, 24);
    int gridWidth = width() - gridLeft - 4;
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect();
    // A window without a screen gets an empty rectangle and counts as narrow. At a width of 1202
    // the grid has 1202 - 118 - 4 = 1080 pixels; an open keypad takes 230 of them, leaving 850,
    // with the keypad at x 970 and its X button at 1172.
    if (screen.width() >= 1020 && iKeyBoard1->isVisible()) {
        const int keypadWidth = 200;
        gridWidth -= keypadWidth + 30;
        iKeyBoard1->setGeometry(gridLeft + gridWidth + 2, 2, keypadWidth, gridHeight - 2);
        btnX->setGeometry(gridLeft + gridWidth + keypadWidth + 4, 2, 24, 24);
    } else if (screen.width() < 1020) {
        // On a narrow screen the keypad is hidden again even when btnKbdClick has just shown it.
        iKeyBoard1->hide();
        btnX->hide();
    }
    Grid->setGeometry(gridLeft, 2, gridWidth, std::max(gridHeight, 40));
}

void TWpDlg::btnKbdClick()
{
    // Shown before the layout runs, because resizeEvent makes room only for a visible keypad.
    iKeyBoard1->show();
    btnX->show();
    resizeEvent(nullptr);
}

void TWpDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TWpDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for example on minimising; the edit in
    // progress and the tool window layout are then left alone.
    if (!event->spontaneous())
        FormHide();
}

void TWpDlg::ResyncFields()
{
    // Speed, lane and turn are rebuilt from their up-downs, the zone from the setting that
    // DefaultChanged writes.
    ResyncEntryText(edSpd, TenthsField(udSpd->value()));
    ResyncEntryText(edIdx, HundredthsField(udIdx->value()));
    ResyncEntryText(edTurn, HundredthsField(udTurn->value()));
    ResyncEntryText(edEta, EtaOffsetField(SetupParameters.wp_t_eta));
}

void TWpDlg::FormShow()
{
    modified = false;
    // While this is false DefaultChanged does not mark the route as changed or start the transfer
    // countdown.
    shown = false;
    R_typ& r = *CurrentRoute;
    MainWindowLink* f = MainWindow();
    // Along the bottom of the chart area, as wide as the chart panel.
    if (f) {
        QWidget* window = f->Window();
        QWidget* chart = f->ChartArea();
        const int chartWidth = chart ? chart->width() : window->width();
        int w = chartWidth;
        if (QWidget* ap = FindToolWindow("APForm"); ap && ap->isVisible())
            w -= ap->width();
        // QRect::bottom is the last row inside the rectangle, hence the 1 added to get the edge
        // below it.
        int bottom = window->geometry().bottom() + 1;
        if (QWidget* weather = FindToolWindow("WeatherDlg2");
            weather && weather->isVisible() && usePlannedDeparture)
            bottom -= weather->height();
        const QPoint left = chart ? chart->mapToGlobal(QPoint(0, 0)) : window->geometry().topLeft();
        setGeometry(left.x(), bottom - height(), std::max(w, 600), height());
    }
    // Everything left of the notes column: the grid's offset plus the columns before it. With the
    // offset at 118 and the starting widths this is 118 + 769 = 887, so a window 1202 wide gives
    // the notes 1202 - 887 - 46 = 269 pixels. Narrow windows fall back to 62.
    int fixedWidth = Grid->x();
    for (int c = 0; c < kColNotes; ++c)
        fixedWidth += Grid->columnWidth(c);
    Grid->setColumnWidth(kColNotes, std::max(62, width() - fixedWidth - 46));
    Grid->setColumnWidth(kColIconCode, 2);

    FillRouteDefaults(r);
    // Blocked until the function returns, so neither a raised minimum nor the values set below
    // reach DefaultChanged. The edit texts therefore have to be set explicitly here.
    const QSignalBlocker b1(udSpd), b2(udIdx), b3(udTurn), b4(udEta);
    // Under track control the turn radius cannot be stepped below the configured minimum, and a
    // smaller route default is lifted to it in the up-down.
    if (OutputSettings.TrackControlAvailable)
        udTurn->setMinimum(std::max<int>(1, SetupParameters.tc_radius_min));
    udSpd->setValue(r.defaultSpeed);
    udIdx->setValue(r.defaultLane);
    udTurn->setValue(std::max<int>(r.defaultTurnRadius, udTurn->minimum()));
    udEta->setValue(std::clamp<int>(SetupParameters.wp_t_eta, -12, 12));
    edSpd->setText(TenthsField(r.defaultSpeed));
    edIdx->setText(HundredthsField(r.defaultLane));
    edTurn->setText(HundredthsField(r.defaultTurnRadius));
    edEta->setText(EtaOffsetField(udEta->value()));
    const auto down = [f](MainControl control) {
        const QAbstractButton* button = f->Control(control).top;
        return button && button->isChecked();
    };
    const bool editing = f && (down(MainControl::btnDrawRt) || down(MainControl::btnDrawPlusRt) ||
                               down(MainControl::btnChangeRt));
    ckEditWp->setChecked(editing);
    ckShowInfo->setChecked(SetupParameters.info_lane != 0);

    // The waypoint nearest to the chart centre, a few rows above the bottom of the view.
    int nearest = 0;
    if (g_map) {
        double scale = 0.0, rotation = 0.0;
        std::uint32_t sel = 0;
        GeoPoint centre;
        g_map->GetState(&scale, &centre.lon, &centre.lat, &rotation, &sel);
        double best = 99999.9;
        // The strict comparison keeps the first of equally near waypoints. Without a map, or with
        // an empty route, `nearest` stays 0.
        for (int i = 0; i < r.count; ++i) {
            double d = 0.0, brg = 0.0;
            RhumbBearingDistance(d, brg, r.wp[static_cast<std::size_t>(i)].Position(), centre);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
    }
    // Has to come before the row count is read, since the refresh fills the grid.
    UpdateRoute(true);
    const int lastRow = Grid->rowCount();
    const int col = ckEditWp->isChecked() ? kColLat : kColEta;
    OperatorKeypad.PanelEntryMode = ckEditWp->isChecked() ? 3 : 0;
    if (lastRow > 0) {
        // `nearest` counts from 0 and rows from 1, so this selects four rows below the nearest
        // waypoint: index 9 is row 10 and row 14 is selected. Scrolling that row into view keeps
        // the waypoint visible above it. Near the end of the route the last row is used.
        SelectCell(std::min(nearest + 5, lastRow), col);
        Grid->scrollToItem(Cell(std::min(nearest + 5, lastRow), col));
    }
    shown = true;
    if (f)
        f->ArrangeToolWindows();
    PlaceEtaList(true);
}

// The ETA list stands above the editor while it is shown, at the bottom of the main window otherwise.
void TWpDlg::PlaceEtaList(bool update)
{
    if (!EtaList || !EtaList->isVisible())
        return;
    if (update)
        EtaList->Update();
    EtaList->FitHeight();
}

void TWpDlg::FormHide()
{
    // A cell still being typed is applied first, before `modified` decides whether the stored
    // route is stamped and before the selection moves away from the cell.
    if (typing)
        ApplyCellEdit();
    editPending = false;
    if (modified)
        StampStoredRoute(*CurrentRoute);
    shown = false;
    if (Grid->rowCount() > 0)
        SelectCell(1, kColEta);
    if (QAbstractButton* calc = MainWindow() ? MainWindow()->Control(MainControl::btnCalcRt).top : nullptr)
        calc->setChecked(false);
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
    OperatorKeypad.PanelEntryMode = 0;
    SetToolWindowVisible("QueryDlg", false);
    PlaceEtaList(false);
}

void TWpDlg::UpdateCaption()
{
    const R_typ& r = *CurrentRoute;
    // strnlen stops at the field's size, so a name that fills its array without a terminating zero
    // is still read within bounds.
    QString caption = QString::fromLatin1(r.name, static_cast<int>(strnlen(r.name, sizeof r.name)));
    if (r.name2[0])
        caption += QStringLiteral(" /--/ ") +
                   QString::fromLatin1(r.name2, static_cast<int>(strnlen(r.name2, sizeof r.name2)));
    char toGo[kGeoTextSize];
    FormatTimeToGo(totalHours, 1.0f, toGo, false);
    caption += QString::asprintf("    %d wp     %.1f NM     %s", r.count, totalDistance, toGo);
    setWindowTitle(caption);
}

void TWpDlg::DefaultChanged(int which, int value)
{
    R_typ& r = *CurrentRoute;
    // True while the last key release in a default field is at most 800 ms old. The text is then
    // left as typed: after "12" the up-down holds 120, and writing back "12.0" would disturb the
    // next digit.
    const bool quiet = (NowDate() - lastKeyTime) * 86400000.0 <= kDefaultTypingMs;
    // The zone belongs to the settings and not to a route, so it returns before any route is
    // touched or marked.
    if (which < 0 || which > 2) {
        SetupParameters.wp_t_eta = static_cast<std::int8_t>(value);
        if (!quiet)
            edEta->setText(EtaOffsetField(value));
        refreshPause = 2;
        return;
    }
    // A route's default, its copy in the settings for the primary route, its entry field and text.
    struct RouteDefault {
        std::int16_t R_typ::*route;
        std::int16_t TSetupParameters::*setting;
        QLineEdit* edit;
        QString (*text)(int);
    };
    // Indexed by `which`, so the order must match the up-downs connected in CreateControls.
    const RouteDefault defaults[] = {
        {&R_typ::defaultSpeed, &TSetupParameters::wp_spd_std, edSpd, TenthsField},
        {&R_typ::defaultLane, &TSetupParameters::wp_index_std, edIdx, HundredthsField},
        {&R_typ::defaultTurnRadius, &TSetupParameters::wp_turn_std, edTurn, HundredthsField},
    };
    const RouteDefault& d = defaults[which];
    r.*d.route = static_cast<std::int16_t>(value);
    // Only the primary route's defaults are carried into the settings; editing another route
    // leaves them as they are.
    if (CurrentRoute == &PrimaryRoute)
        SetupParameters.*d.setting = r.*d.route;
    if (!quiet)
        d.edit->setText(d.text(value));
    if (!shown)
        return;
    defaultsChanged = true;
    // Each further change sets the count back to 6, so a run of steps postpones the transfer to
    // the partner station.
    RouteChangeCountdown = 6;
    refreshPause = 2;
    // A new default speed does not set the route's `changed` mark; a new lane or turn radius does.
    if (which != 0)
        r.changed = 1;
}

// A typed default: the up-down follows the number (speed in tenths, lane and turn in hundredths).
void TWpDlg::DefaultTyped(int which)
{
    // Must be set before setValue below, whose signal runs DefaultChanged at once and tests this
    // time.
    lastKeyTime = NowDate();
    NoteOperatorActivity(0);
    NoteEntryKeyRelease();
    QLineEdit* eds[] = {edSpd, edIdx, edTurn, edEta};
    QSpinBox* uds[] = {udSpd, udIdx, udTurn, udEta};
    QString text = eds[which]->text().trimmed();
    // An unfinished number such as "12." or ".5" is passed over, and the up-down keeps its value
    // until a later key completes it.
    if (text.isEmpty() || text.startsWith(u'.') || text.startsWith(u',') || text.endsWith(u'.') ||
        text.endsWith(u','))
        return;
    text.replace(u',', u'.');
    if (which == 3)
        text.remove(u'+');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return;
    // Speed drops further decimals: 12.34 gives 123. The zone rounds to whole hours, halves
    // upwards: 5.5 gives 6 and -3.5 gives -3. For lane and turn the small addition offsets binary
    // rounding: 0.29 * 100 comes out just under 29 and would otherwise be cut to 28.
    int position = 0;
    if (which == 0)
        position = static_cast<int>(std::floor(value * 10.0));
    else if (which == 3)
        position = static_cast<int>(std::floor(value + 0.5));
    else
        position = static_cast<int>(std::floor(std::floor(value * 100.0 + 1e-6)));
    // The spin box clamps to its range, so a zone of 15 is stored as 12. An unchanged value sends
    // no signal, and DefaultChanged is not run.
    uds[which]->setValue(position);
}

void TWpDlg::wheelEvent(QWheelEvent* event)
{
    // The wheel over the window never reaches the chart; over a default edit it steps its up-down.
    event->accept();
    QLineEdit* eds[] = {edSpd, edIdx, edTurn, edEta};
    QSpinBox* uds[] = {udSpd, udIdx, udTurn, udEta};
    for (int i = 0; i < 4; ++i)
        if (eds[i]->hasFocus())
            uds[i]->stepBy(event->angleDelta().y() > 0 ? 1 : -1);
}

bool TWpDlg::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* eds[] = {edSpd, edIdx, edTurn, edEta};
    // On release the edit already contains the typed character; at the key press it would still
    // hold the old text.
    for (int i = 0; i < 4; ++i)
        if (watched == eds[i] && event->type() == QEvent::KeyRelease)
            DefaultTyped(i);
    // The result decides the key's fate: true consumes it, false lets the table handle it as well.
    if (watched == Grid && event->type() == QEvent::KeyPress)
        return GridKeyDown(static_cast<QKeyEvent*>(event));
    if (watched == Grid && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift)
        shiftDown = false;
    if (watched == Grid->viewport()) {
        switch (event->type()) {
        // Press and release go on to the table after the editor's handler, so Qt still moves the
        // current cell and reports it to CellSelected.
        case QEvent::MouseButtonPress:
            GridMousePress(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            GridMouseRelease(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            NoteOperatorActivity(0);
            // Off the chart: the leg of a route being drawn no longer follows the pointer.
            chartCursor.PointerArea = 2;
            break;
        case QEvent::Wheel:
            GridWheel(static_cast<QWheelEvent*>(event));
            // Consumed here, so the table does not scroll by itself in addition to what GridWheel
            // does.
            return true;
        case QEvent::ContextMenu:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TWpDlg::SecondTick()
{
    // An edit sets this to 2, so two steps are skipped and the third recomputes the route, unless
    // another edit renews the pause.
    if (refreshPause > 0) {
        --refreshPause;
        return;
    }
    if (isVisible() && CurrentRoute->mode == kRouteReady)
        UpdateRoute(true);
}
