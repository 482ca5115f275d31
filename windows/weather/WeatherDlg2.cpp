/*
 * Builds the weather window and runs its life cycle: showing, refreshing, opening pages, loading
 * files and hiding. The left stack holds the main page or a message page; the right stack holds
 * the pages opened by the buttons and is visible only when the window is wider than its compact
 * size. ResetView is the central refresh, reached on show and after a load, and it takes its state
 * from the weather manager. A forecast is read on a worker thread that reports back through calls
 * queued to the GUI thread, and that thread must be joined before the window goes.
 */
#include "windows/weather/WeatherDlg2.h"

#include "common/CaptionFit.h"
#include "common/NamedControl.h"
#include "overlays/WeatherCursorReadout.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/Cp1252.h"
#include "settings/TranslatedMessage.h"
#include "state/ToolWindowLookup.h"
#include "weather/WeatherCursorInfo.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherUnits.h"
#include "weatherdl/WeatherDLManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The compact width is also the limit PlaceAtBottom uses to decide whether the right part is
// shown, and the least width ChartAreaWidth returns.
constexpr int kCompactWidth = 481, kCompactHeight = 255, kLeftWidth = 465;

} // namespace

QString TWeatherDlg2::Tr(const char* key, const char* english)
{
    return FromCp1252(LanguageText("WeatherDlg2", key, english));
}

// BuildLeft and BuildRight create the two stacks, so they have to run before the stacks enter the
// row. The right one gets the stretch and takes the width beyond the fixed left part.
TWeatherDlg2::TWeatherDlg2(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WeatherDlg2"));
    setWindowTitle(QStringLiteral("Weather"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    BuildLeft();
    BuildRight();
    row->addWidget(PageControlLeft);
    row->addWidget(PageControlClient, 1);
    BuildAlarmsPage();
    BuildRequestPage();
    BuildConfigPages();
    BuildAreaPanel();
    BuildDownloadPages();
    resize(kCompactWidth, kCompactHeight);
}

TWeatherDlg2::~TWeatherDlg2()
{
    // The loading thread uses this window's members, and destroying a std::thread that is still
    // joinable ends the program, so the join comes first.
    WaitForLoad();
    // The choice is kept outside the window and would otherwise still hold this window's settings
    // after it is gone.
    WeatherCursorInfoChoice() = {};
}

bool TWeatherDlg2::eventFilter(QObject* watched, QEvent* event)
{
    // The chart's read-out leaves the quantities out while the departure pickers are on screen.
    if (watched == pnlRouteTime && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        WeatherCursorInfoChoice().routeTimeShown = pnlRouteTime->isVisible();
    // Mouse presses of a table arrive at its viewport and key presses at the table itself, so the
    // two are watched separately. The press still goes on to the table afterwards.
    if (sgParams && watched == sgParams->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex cell = sgParams->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (cell.isValid() && cell.column() == 0)
            ParamCellClicked(cell.row());
    }
    if (watched == sgParams && event->type() == QEvent::KeyPress) {
        sgParamsKeyPress(static_cast<QKeyEvent*>(event)->key());
        // Space is consumed here so that the table does not act on it a second time; other keys
        // travel on.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The order matters in places: a panel exists before its Build method fills it, and
// PageControlVisibility exists before BuildCustomView adds its page. The easy page goes in first
// and is therefore the one shown at the start.
void TWeatherDlg2::BuildLeft()
{
    PageControlLeft = Named(new QStackedWidget(this), "PageControlLeft");
    PageControlLeft->setFixedWidth(kLeftWidth);
    TabSheetLeftMain = Named(new QWidget, "TabSheetLeftMain");
    auto* main = new QVBoxLayout(TabSheetLeftMain);
    PanelTimeControl = Named(new QWidget, "PanelTimeControl");
    BuildTimeControl();
    main->addWidget(PanelTimeControl);
    PageControlVisibility = Named(new QStackedWidget, "PageControlVisibility");
    TabSheetVisEasy = Named(new QWidget, "TabSheetVisEasy");
    BuildEasyView();
    PageControlVisibility->addWidget(TabSheetVisEasy);
    BuildCustomView();
    main->addWidget(PageControlVisibility, 1);
    BuildRouteTimePanel();
    main->addWidget(pnlRouteTime);
    lblReadout = Named(new QLabel, "lblReadout");
    lblReadout->setWordWrap(true);
    main->addWidget(lblReadout);
    auto* options = Named(new QWidget, "PanelOptions");
    auto* bar = new QHBoxLayout(options);
    bar->setContentsMargins(0, 0, 0, 0);
    lblCursorInfo = Named(new QLabel(QStringLiteral("Cursor Info")), "lblCursorInfo");
    cmbCursorInfo = Named(new QComboBox, "cmbCursorInfo");
    // The position in this list is the read-out mode itself: CursorAt treats 0 as no read-out and
    // 1 as cyclones only, so the entries cannot be reordered on their own.
    cmbCursorInfo->addItems({QStringLiteral("None"), QStringLiteral("Cyclone"), QStringLiteral("Visible"),
                             QStringLiteral("All"), QStringLiteral("Detailed")});
    cmbCursorInfo->setCurrentIndex(1);
    btnViewMode = Named(new QPushButton(QStringLiteral("Custom")), "btnViewMode");
    bar->addWidget(btnViewMode);
    bar->addWidget(lblCursorInfo);
    bar->addWidget(cmbCursorInfo);
    bar->addStretch(1);
    sbtLegend = Named(new QToolButton, "sbtLegend");
    sbtData = Named(new QToolButton, "sbtData");
    sbtUnits = Named(new QToolButton, "sbtUnits");
    sbtTimeline = Named(new QToolButton, "sbtTimeline");
    sbtTimeline->setText(QStringLiteral("Timeline"));
    sbtLegend->setText(QStringLiteral("?"));
    sbtData->setText(QStringLiteral("Data"));
    sbtUnits->setText(QStringLiteral("Units"));
    for (QToolButton* b : {sbtLegend, sbtData, sbtUnits, sbtTimeline}) {
        b->setCheckable(true);
        bar->addWidget(b);
    }
    main->addWidget(options);
    PageControlLeft->addWidget(TabSheetLeftMain);

    TabSheetMessage = Named(new QWidget, "TabSheetMessage");
    auto* message = new QVBoxLayout(TabSheetMessage);
    StaticTextMessage = Named(new QLabel, "StaticTextMessage");
    StaticTextMessage->setAlignment(Qt::AlignCenter);
    StaticTextMessage->setWordWrap(true);
    pbLoad = Named(new QProgressBar, "pbLoad");
    pbLoad->setRange(0, 100);
    pbLoad->hide();
    btnMessageOk = Named(new QPushButton(QStringLiteral("OK")), "btnMessageOk");
    message->addWidget(StaticTextMessage, 1);
    message->addWidget(pbLoad);
    message->addWidget(btnMessageOk, 0, Qt::AlignRight);
    PageControlLeft->addWidget(TabSheetMessage);

    connect(btnMessageOk, &QPushButton::clicked, this, [this] { ShowMainPage(); });
    connect(btnViewMode, &QPushButton::clicked, this, [this] { btnViewModeClick(); });
    // The index was set before the signal is connected, so the starting mode is copied by hand.
    WeatherCursorInfoChoice().mode = cmbCursorInfo->currentIndex();
    connect(cmbCursorInfo, &QComboBox::currentIndexChanged, this, [this] {
        WeatherCursorInfoChoice().mode = cmbCursorInfo->currentIndex();
        // Repeats the last known position, so the read-out follows the new mode without a movement
        // of the cursor.
        if (cursorKnown_)
            CursorAt(cursorLon_, cursorLat_);
    });
    // A checkable button has already changed its state when clicked arrives, so OpenPage reads
    // from it whether the page is to open or to close.
    connect(sbtLegend, &QToolButton::clicked, this,
            [this] { OpenPage(sbtLegend, TabSheetLegend, 954, 255); });
    connect(sbtUnits, &QToolButton::clicked, this, [this] { OpenPage(sbtUnits, TabSheetUnits, 847, 255); });
    connect(sbtData, &QToolButton::clicked, this, [this] { OpenPage(sbtData, TabSheetData, 1080, 308); });
    connect(sbtTimeline, &QToolButton::clicked, this, [this] {
        ReleasePageButtons(sbtTimeline);
        if (sbtTimeline->isChecked())
            OpenTimeline();
        else
            CloseTimeline();
    });
}

void TWeatherDlg2::BuildRight()
{
    PageControlClient = Named(new QStackedWidget(this), "PageControlClient");
    TabSheetLegend = Named(new QWidget, "TabSheetLegend");
    BuildLegendPage();
    TabSheetUnits = Named(new QWidget, "TabSheetUnits");
    BuildUnitsPage();
    TabSheetData = Named(new QWidget, "TabSheetData");
    BuildFilePages();
    for (QWidget* page : {TabSheetLegend, TabSheetUnits, TabSheetData})
        PageControlClient->addWidget(page);
    BuildTimeline();
    BuildGraphPicture();
}

void TWeatherDlg2::PlaceAtBottom(int width, int height)
{
    // The right part shows only beyond the compact size; its pages' minimum sizes would widen it.
    PageControlClient->setVisible(width > kCompactWidth);
    layout()->activate();
    resize(width, height);
    // The horizontal position stays. On a screen 1080 high, a height of 255 puts the top at 825.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(x(), screen->geometry().height() - height);
}

void TWeatherDlg2::HideChartMarks()
{
    // A marking of the request area on the chart ends with the page that started it.
    if (UseMapArea && !TabDataSetupReq->isEnabled())
        EndAreaSelection(false);
    // The flags are cleared before the redraw is requested, so that the chart is drawn without the
    // marks.
    ShowModelCoverage = false;
    ShowAreaOnChart(WeatherAreaShown, false);
    if (chartRedraw)
        chartRedraw();
}

void TWeatherDlg2::ReleaseChartMarks()
{
    HideChartMarks();
    if (WpDlg)
        WpDlg->usePlannedDeparture = false;
}

// Does by hand what closing a page needs: the data page stops its polling timer and the alarms
// page saves its sets. The timeline is not closed here; OpenPage calls LeaveTimeline for that.
void TWeatherDlg2::ReleasePageButtons(QToolButton* kept)
{
    for (QToolButton* b : {sbtLegend, sbtData, sbtUnits, sbtTimeline, sbtAlarms}) {
        if (b == kept || !b || !b->isChecked())
            continue;
        {
            const QSignalBlocker quiet(b);
            b->setChecked(false);
        }
        if (b == sbtData)
            StopDownloadTimer();
        else if (b == sbtAlarms && WeatherManager)
            WeatherManager->SaveAlarms();
    }
}

void TWeatherDlg2::PlaceLeftEdge()
{
    const ChartEdges e = chartEdges ? chartEdges() : ChartEdges{};
    int left = e.left;
    // With the chart's left edge at 60, the panel at 500 and a width of 481, the window would end
    // at 541, so it moves left to 19. A left edge of 0 stays, and so does the position while the
    // panel is hidden.
    if (left > 0 && e.panelLeft >= 0 && left + width() > e.panelLeft)
        left = std::max(0, e.panelLeft - width());
    move(left, y());
}

int TWeatherDlg2::ChartAreaWidth() const
{
    const ChartEdges e = chartEdges ? chartEdges() : ChartEdges{};
    int right = e.panelLeft;
    // A hidden panel leaves the chart reaching to the screen's right side; 1080 stands in when
    // there is no screen. A panel at 1500 and a left edge of 60 give 1440.
    if (right < 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        right = screen ? screen->geometry().width() : 1080;
    }
    return std::max(right - e.left, kCompactWidth);
}

// Handles both directions of a page button. The other buttons and the timeline are released first
// in either case; then a raised button shrinks the window, and a pressed one fills its page before
// showing it.
void TWeatherDlg2::OpenPage(QToolButton* button, QWidget* page, int width, int height)
{
    ReleasePageButtons(button);
    LeaveTimeline();
    if (!button->isChecked()) {
        // ReleasePageButtons skips the button it is told to keep, so the data page's timer has to
        // be stopped here.
        if (button == sbtData)
            StopDownloadTimer();
        HideChartMarks();
        PlaceAtBottom(kCompactWidth, kCompactHeight);
        return;
    }
    ReleaseChartMarks();
    if (page == TabSheetLegend)
        ShowLegendPage();
    else if (page == TabSheetUnits)
        ShowUnitsPage();
    else
        UpdateFileList();
    PageControlClient->setCurrentWidget(page);
    PlaceAtBottom(width, height);
}

void TWeatherDlg2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FitOptionsBar();
    // The routing window and this one are never shown together; hiding it releases its button.
    if (ToolWindowVisible("SWRoutingDlg"))
        SetToolWindowVisible("SWRoutingDlg", false);
    // The window does not follow changes while hidden, so each showing starts from a full refresh.
    ResetView();
}

void TWeatherDlg2::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A language switch has set new words.
    if (event->type() == QEvent::LanguageChange && isVisible())
        FitOptionsBar();
}

void TWeatherDlg2::FitOptionsBar()
{
    // The panel is looked up by its object name, which has to stay the one given in BuildLeft.
    FitRowToWidth(TabSheetLeftMain->findChild<QWidget*>(QStringLiteral("PanelOptions")));
}

void TWeatherDlg2::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FormHide();
}

// Undoes what the window put on the chart. The timeline and the marks are dropped before the
// redraw is requested, and the overlay goes too; ResetView brings it back on the next showing if
// data is loaded.
void TWeatherDlg2::FormHide()
{
    StopDownloadTimer();
    // A marking of the request area on the chart ends with the window.
    if (UseMapArea && !TabDataSetupReq->isEnabled())
        EndAreaSelection(false);
    sbtData->setChecked(false);
    if (onHidden)
        onHidden();
    LeaveTimeline();
    ShowAreaOnChart(WeatherAreaShown, false);
    ShowModelCoverage = false;
    if (chartRedraw)
        chartRedraw();
    if (WeatherManager && WeatherManager->IsOverlayVisible())
        WeatherManager->HideOverlay();
    // The routes' ships at the forecast time leave the chart with the weather.
    if (WpDlg)
        WpDlg->PositionOnRouteAtTime(0, 0.0);
}

// The OK button leads back through ShowMainPage. It is shown again explicitly because
// ShowWaitMessage hides it.
void TWeatherDlg2::ShowMessagePage(const QString& text)
{
    btnMessageOk->show();
    pbLoad->hide();
    StaticTextMessage->setText(text);
    PageControlLeft->setCurrentWidget(TabSheetMessage);
}

void TWeatherDlg2::ShowWaitMessage(const QString& text)
{
    // Without the button the operator cannot leave the page while the work runs.
    btnMessageOk->hide();
    PlaceAtBottom(kCompactWidth, kCompactHeight);
    StaticTextMessage->setText(text);
    PageControlLeft->setCurrentWidget(TabSheetMessage);
    // Paints at once instead of waiting for the event loop, so the text is on screen before the
    // caller goes on.
    repaint();
}

void TWeatherDlg2::ShowMainPage()
{
    PageControlLeft->setCurrentWidget(TabSheetLeftMain);
    btnMessageOk->show();
    pbLoad->hide();
}

// First returns the window to its compact main page, then fills it according to the manager's
// state. Not initialized leaves only an error text; no data leaves the view empty with the cursor
// and timeline controls disabled; loaded data enables them and shows the overlay. Messages come
// after ShowMainPage, which would otherwise cover them.
void TWeatherDlg2::ResetView()
{
    PlaceAtBottom(kCompactWidth, kCompactHeight);
    LeaveTimeline();
    ReleaseChartMarks();
    PlaceLeftEdge();
    PageControlLeft->show();
    PageControlClient->setCurrentWidget(TabSheetUnits);
    for (QToolButton* b : {sbtLegend, sbtData, sbtUnits, sbtTimeline}) {
        const QSignalBlocker quiet(b);
        b->setChecked(false);
    }
    ShowMainPage();
    WeatherManager2* m = WeatherManager;
    if (!m || !m->IsInitialized()) {
        ShowWaitMessage(Tr("t1", "ERROR") + QStringLiteral("\n\n") +
                        Tr("t2", "Weather components are not initalized"));
        return;
    }
    ShowEasyView();
    // Without a working download client the data pages have nothing to offer; nothing enables "Data" again.
    if (!WeatherDL || !WeatherDL->Initialized)
        sbtData->setEnabled(false);
    InitTimeControl();
    // Fetched before the branches, since the texts are needed both with and without loaded data,
    // and ClearLoadErrors runs at the end.
    const QString forecastError = m->GetForecastError(), cycloneError = m->GetCycloneError();
    const bool noCyclones = m->TakeNoCyclonesFlag();
    if (WeatherDL && !WeatherDL->LastError.empty()) {
        // Said once; the refresh goes on as if data were loaded.
        ShowMessagePage(Tr("t3", "Weather Download component error:") +
                        QString::fromStdString(WeatherDL->LastError) + QLatin1Char('\n'));
        WeatherDL->LastError.clear();
    } else if (!m->IsDataLoaded()) {
        if (!forecastError.isEmpty() || !cycloneError.isEmpty()) {
            QString text = Tr("t4", "No weather data has been loaded.") + QStringLiteral("\n\n");
            if (!forecastError.isEmpty())
                text +=
                    Tr("t5", "Weather Data error:") + QLatin1Char(' ') + forecastError + QLatin1Char('\n');
            if (!cycloneError.isEmpty())
                text += Tr("t6", "Cyclone Data error:") + QLatin1Char(' ') + cycloneError + QLatin1Char('\n');
            else if (noCyclones)
                text += Tr("t7", "No cyclones in effect at last download.") + QLatin1Char('\n');
            ShowMessagePage(text);
        }
        FillViewControls(true, true);
        for (QWidget* w : std::initializer_list<QWidget*>{lblCursorInfo, cmbCursorInfo, sbtTimeline})
            w->setEnabled(false);
        return;
    }
    FillViewControls(true, true);
    // A message page may have replaced the main page above; the track bar must not take the focus
    // behind it.
    if (WtbTime->isEnabled() && PageControlLeft->currentWidget() == TabSheetLeftMain)
        WtbTime->setFocus();
    lblCursorInfo->setEnabled(true);
    cmbCursorInfo->setEnabled(true);
    sbtTimeline->setEnabled(true);
    // The load switched off the enabled alarm sets whose parameters the new forecast lacks: say so once.
    const bool setsSwitchedOff = !m->GetAlarmCondition()->CheckNoneDisabled();
    if (noCyclones || setsSwitchedOff || !forecastError.isEmpty() || !cycloneError.isEmpty()) {
        QString text;
        if (noCyclones)
            text += Tr("t7", "No cyclones in effect at last download.") + QLatin1Char('\n');
        if (setsSwitchedOff)
            text += Tr("t8", "Current weather data lacks parameters set in active alarm conditions. Review "
                             "alarm settings.") +
                    QLatin1Char('\n');
        if (!forecastError.isEmpty())
            text += Tr("t9", "Weather Data Error:") + QLatin1Char(' ') + forecastError + QLatin1Char('\n');
        if (!cycloneError.isEmpty())
            text += Tr("t10", "Cyclone Data Error:") + QLatin1Char(' ') + cycloneError + QLatin1Char('\n');
        ShowMessagePage(text);
    }
    m->ClearLoadErrors();
    if (!m->IsOverlayVisible()) {
        // The route points are renewed before the overlay appears, so it does not come up with old
        // ones.
        RefreshRouteWeather();
        m->ShowOverlay();
    }
}

// Reads the settings once for whichever views are asked for. A failed read leaves Params empty, as
// does missing data; the lists then offer only Off and the view button is disabled.
void TWeatherDlg2::FillViewControls(bool easy, bool custom)
{
    // Held during the whole filling, so that the signals of the controls do not write half-filled
    // settings back to the manager.
    UpdatingViewControls = true;
    Params.clear();
    if (WeatherManager && WeatherManager->IsDataLoaded() && FAILED(WeatherManager->GetLoadedParams(&Params)))
        Params.clear();
    if (easy)
        FillEasyView();
    if (custom)
        FillCustomView();
    btnViewMode->setEnabled(!Params.empty());
    UpdatingViewControls = false;
}

void TWeatherDlg2::LoadCycloneData(const QString& file)
{
    if (WeatherManager)
        WeatherManager->LoadCycloneFile(file);
    // The refresh also shows any cyclone error the manager holds after the load.
    ResetView();
}

// Starts at most one load: IsLoadingFile stays true until the thread is joined, even when its work
// is done, so a further call is ignored until ForecastLoaded has run.
void TWeatherDlg2::StartForecastLoad(const QString& file)
{
    WeatherManager2* m = WeatherManager;
    if (!m || IsLoadingFile())
        return;
    // The forecast loads on a thread of its own; the window waits on its message page meanwhile.
    loadPercent_ = 0;
    ShowWaitMessage(QStringLiteral("\n\n\n") + Tr("t11", "Loading weather data file..."));
    pbLoad->setValue(0);
    pbLoad->show();
    // Set before the thread starts, so there is no moment in which a load runs unannounced.
    m->SetLoading(true);
    // The queued calls can arrive after the window is deleted. They are posted to the application
    // object and test this pointer on the GUI thread, where the window is also destroyed.
    QPointer<TWeatherDlg2> self(this);
    loadThread_ = std::thread([this, self, m, file] {
        m->LoadForecastFile(file, [this, self](int percent) {
            // Passes on only changes: reports of 10, 10, 11 post two updates. A first report of 0
            // posts none, as the bar already stands there.
            if (percent == loadPercent_.exchange(percent))
                return;
            QMetaObject::invokeMethod(
                qApp,
                [self, percent] {
                    if (self)
                        self->pbLoad->setValue(percent);
                },
                Qt::QueuedConnection);
        });
        // Posted when the load returns, whatever its result; ResetView finds the errors in the
        // manager.
        QMetaObject::invokeMethod(
            qApp,
            [self] {
                if (self)
                    self->ForecastLoaded();
            },
            Qt::QueuedConnection);
        // This may run after the call above is queued, but ForecastLoaded joins the thread first,
        // so the refresh already sees the flag cleared.
        m->SetLoading(false);
    });
}

void TWeatherDlg2::WaitForLoad()
{
    // Makes a repeated call harmless: after an earlier wait, the queued ForecastLoaded finds
    // nothing left to join.
    if (loadThread_.joinable())
        loadThread_.join();
}

void TWeatherDlg2::ForecastLoaded()
{
    WaitForLoad();
    // A hidden window keeps the overlay off; showing it again refreshes everything.
    if (!isVisible()) {
        pbLoad->hide();
        return;
    }
    ResetView();
    // ResetView renews the route points only when the overlay was off, so a load under a visible
    // overlay needs this call.
    RefreshRouteWeather();
}

// Keeps the position for a later change of the read-out mode, then updates whatever shows values
// at the cursor. The engine units go to the graph and grid unchanged but are converted to degrees
// for the manager.
void TWeatherDlg2::CursorAt(int lon, int lat)
{
    cursorLon_ = lon;
    cursorLat_ = lat;
    cursorKnown_ = true;
    WeatherManager2* m = WeatherManager;
    int mode = cmbCursorInfo->currentIndex();
    if (TimelineShown) {
        // The grid and the graph show the values at the cursor; the read-out keeps the cyclones only.
        const GeoPoint at{lon, lat};
        UpdateParamsAtPosition(&at);
        if (GraphType == 2)
            ShowGraphAtPosition(&at);
        // Mode 4 becomes 1, while 0 stays 0 and keeps the read-out empty.
        mode = std::min(mode, 1);
    }
    std::vector<TWValue> values;
    if (!m || !m->IsOverlayVisible() || mode == 0 ||
        FAILED(m->GetCycloneInfo(nrm2deg(lat), nrm2deg(lon), &values))) {
        // Clears the old lines, so that values of an earlier position do not remain when there is
        // nothing to show.
        lblReadout->clear();
        return;
    }
    // The same lines as the box beside the chart cursor.
    lblReadout->setText(WeatherReadoutText(values, mode, false, true));
}
