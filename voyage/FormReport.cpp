/*
 * Shows the route report or the chart update status report page by page, and prints it or saves it
 * as PDF. ReportType picks one of two report managers; StartReport prepares the data and starts a
 * job there, and the window shows a wait panel meanwhile. OnTimer polls the manager once it is
 * idle and passes its event to a handler, which brings the pages back or shows the error. A page
 * travels from the manager into an SVG renderer, then into a bitmap, and from there to the paint
 * box.
 */
#include "voyage/FormReport.h"

#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "chartengine/MapManager.h"
#include "common/Colours.h"
#include "common/ScaleControls.h"
#include "state/ToolWindowLookup.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/SaveDialog.h"
#include "platform/win/Cp1252.h"
#include "routes/DlgFileEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSvgRenderer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <tuple>

// Set by the constructor and cleared by the destructor; SaveRoutePdf and PrintRouteReport return
// false while it is null.
TFormReport* FormReport = nullptr;

namespace {

constexpr int kBarHeight = 34;
constexpr int kButtonWidth = 90;
constexpr int kPrintWarnPages = 50;
// Counted in OnTimer calls: the delay between the last option click and the new charts report.
constexpr int kOptionTicks = 3;
// Scroll bar units moved per wheel event, however large the event's angle is.
constexpr int kWheelStep = 20;
// SaveToPdf compares a failure text with this constant to recognise refused preferences, so
// StartReport must return it unchanged.
constexpr const char* kPreferencesFailed = "Failed to set chart report user preferences.";

QPushButton* Button(QWidget* bar, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, bar);
    b->setObjectName(QString::fromLatin1(name));
    // A click must not move the keyboard focus to a button, since the paging keys are handled by
    // the window itself.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QFrame* Bar(QWidget* owner, const char* name)
{
    auto* f = new QFrame(owner);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

// Left and right triangles on the page buttons.
QPushButton* PageButton(QWidget* bar, const char* name, bool next)
{
    QPushButton* b = Button(bar, name, next ? QStringLiteral("\u25B6") : QStringLiteral("\u25C0"));
    b->setFixedWidth(32);
    return b;
}

// Painting copies the rendered page from the window's bitmap.
class PagePaintBox : public QWidget {
public:
    PagePaintBox(TFormReport* form, QWidget* parent) : QWidget(parent), form_(form) {}

protected:
    void paintEvent(QPaintEvent*) override { form_->PaintPagePaint(); }

private:
    TFormReport* form_;
};

// The format needs a %1 for the reason, which arrives in code page 1252 and is converted here.
QString Reason(const char* format, const std::string& reason)
{
    return QString::fromLatin1(format).arg(FromCp1252(reason));
}

} // namespace

TFormReport::TFormReport(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormReport"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    FormReport = this;
    resize(755, 400);

    ScrollBoxPage = new QScrollArea(this);
    ScrollBoxPage->setObjectName(QStringLiteral("ScrollBoxPage"));
    ScrollBoxPage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBoxPage->setFrameShape(QFrame::NoFrame);
    PaintBoxPage = new PagePaintBox(this, ScrollBoxPage);
    PaintBoxPage->setObjectName(QStringLiteral("PaintBoxPage"));
    ScrollBoxPage->setWidget(PaintBoxPage);
    // The box keeps the size RenderPage gives it; if the scroll area stretched it to the viewport,
    // a tall page could not be scrolled.
    ScrollBoxPage->setWidgetResizable(false);
    // Sends the viewport's wheel events through eventFilter, which replaces the scroll area's own
    // wheel handling.
    ScrollBoxPage->viewport()->installEventFilter(this);

    PanelWait = Bar(this, "PanelWait");
    PanelWait->hide();
    LabelWait = new QLabel(QStringLiteral("Loading, please wait..."), PanelWait);
    LabelWait->setObjectName(QStringLiteral("LabelWait"));
    LabelWait->setAlignment(Qt::AlignCenter);
    LabelWait->setWordWrap(true);

    PanelBottomRoute = Bar(this, "PanelBottomRoute");
    ButtonCloseRoute = Button(PanelBottomRoute, "ButtonCloseRoute", QStringLiteral("Close"));
    ButtonSaveRoute = Button(PanelBottomRoute, "ButtonSaveRoute", QStringLiteral("Save"));
    ButtonPrintRoute = Button(PanelBottomRoute, "ButtonPrintRoute", QStringLiteral("Print"));
    ButtonChartReport = Button(PanelBottomRoute, "ButtonChartReport", QStringLiteral("ENC Update Status"));
    ButtonChartReport->setFixedWidth(150);
    ButtonPrevRoute = PageButton(PanelBottomRoute, "ButtonPrevRoute", false);
    LabelPageRoute = new QLabel(QStringLiteral("Page 1 of 1"), PanelBottomRoute);
    LabelPageRoute->setObjectName(QStringLiteral("LabelPageRoute"));
    ButtonNextRoute = PageButton(PanelBottomRoute, "ButtonNextRoute", true);

    PanelBottomCharts = Bar(this, "PanelBottomCharts");
    ButtonCloseCharts = Button(PanelBottomCharts, "ButtonCloseCharts", QStringLiteral("Close"));
    ButtonSaveCharts = Button(PanelBottomCharts, "ButtonSaveCharts", QStringLiteral("Save"));
    ButtonPrintCharts = Button(PanelBottomCharts, "ButtonPrintCharts", QStringLiteral("Print"));
    LabelDBCharts = new QLabel(QStringLiteral("Database"), PanelBottomCharts);
    LabelDBCharts->setObjectName(QStringLiteral("LabelDBCharts"));
    cmbChartsDB = new QComboBox(PanelBottomCharts);
    cmbChartsDB->setObjectName(QStringLiteral("cmbChartsDB"));
    cmbChartsDB->setMaxVisibleItems(12);
    // Starting entries, kept while there is no map manager to list the installed databases. Their
    // leading space is why item texts are trimmed before use as names.
    cmbChartsDB->addItems({QStringLiteral(" ENC"), QStringLiteral(" Professional+"), QStringLiteral(" (S63-GB)")});
    cbChartsAllScales = new QCheckBox(QStringLiteral("All scales"), PanelBottomCharts);
    cbChartsAllScales->setObjectName(QStringLiteral("cbChartsAllScales"));
    cbChartsNonOfficial = new QCheckBox(QStringLiteral("Non-official cells"), PanelBottomCharts);
    cbChartsNonOfficial->setObjectName(QStringLiteral("cbChartsNonOfficial"));
    ButtonPrevCharts = PageButton(PanelBottomCharts, "ButtonPrevCharts", false);
    LabelPageCharts = new QLabel(QStringLiteral("Page 1 of 1"), PanelBottomCharts);
    LabelPageCharts->setObjectName(QStringLiteral("LabelPageCharts"));
    ButtonNextCharts = PageButton(PanelBottomCharts, "ButtonNextCharts", true);

    PanelBottomWait = Bar(this, "PanelBottomWait");
    ButtonCloseWait = Button(PanelBottomWait, "ButtonCloseWait", QStringLiteral("Close"));

    for (QPushButton* b : {ButtonCloseRoute, ButtonCloseCharts, ButtonCloseWait})
        connect(b, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
    for (QPushButton* b : {ButtonSaveRoute, ButtonSaveCharts})
        connect(b, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
    for (QPushButton* b : {ButtonPrintRoute, ButtonPrintCharts})
        connect(b, &QPushButton::clicked, this, [this] { ButtonPrintClick(); });
    for (QPushButton* b : {ButtonPrevRoute, ButtonPrevCharts})
        connect(b, &QPushButton::clicked, this, [this] { ButtonPrevClick(); });
    for (QPushButton* b : {ButtonNextRoute, ButtonNextCharts})
        connect(b, &QPushButton::clicked, this, [this] { ButtonNextClick(); });
    connect(ButtonChartReport, &QPushButton::clicked, this, [this] { ButtonChartReportClick(); });
    // The activated signal comes from a user's choice and not from setCurrentIndex, so
    // FillChartsDatabases can select an entry without calling back into cmbChartsDBChange.
    connect(cmbChartsDB, &QComboBox::activated, this, [this] { cmbChartsDBChange(); });
    // Likewise clicked is not sent by setChecked, so FormShow can set both boxes without starting
    // the option countdown.
    connect(cbChartsAllScales, &QCheckBox::clicked, this, [this] { cbChartsAllScalesClick(); });
    connect(cbChartsNonOfficial, &QCheckBox::clicked, this, [this] { cbChartsNonOfficialClick(); });
    ShowPages(false);
    // Places the child widgets, so it has to come after the last of them is created.
    FormResize();
}

TFormReport::~TFormReport()
{
    // The test leaves the pointer alone if a later window has taken it over.
    if (FormReport == this)
        FormReport = nullptr;
}

QWidget* CreateFormReport()
{
    return new TFormReport();
}

ReportManager& TFormReport::Manager()
{
    // The cast gives both branches one common type. Since ReportType decides, changing it also
    // changes which manager OnTimer polls.
    return ReportType == kChartsReport ? static_cast<ReportManager&>(ChartsManager) : RouteManager;
}

// ---- showing and hiding ----

void TFormReport::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow(true);
}

void TFormReport::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FormHide();
}

void TFormReport::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// Runs for a real show event and, with realShow false, when the report type or route filter
// changes in an open window. It sizes and places the window, then starts a new screen report.
void TFormReport::FormShow(bool realShow)
{
    CurrentPage = 1;
    resize(755, ReportType == kChartsReport ? 420 : 400);
    if (DlgFileEdit && DlgFileEdit->isVisible()) {
        // The report takes the text window's place; its route-list mode stays for the report's Save.
        const bool routeMode = DlgFileEdit->routeMode;
        QAbstractButton* print = MainWindow() ? MainWindow()->Control(MainControl::btnPrintRt).top : nullptr;
        const bool printDown = print && print->isChecked();
        DlgFileEdit->hide();
        DlgFileEdit->routeMode = routeMode;
        if (printDown)
            print->setChecked(true);
    }
    if (MainWindowLink* main = MainWindow(); main && main->ChartBox()) {
        // Aligns the window with the right edge of the chart and the bottom of the main window.
        // With a chart 1600 wide, a visible bar of 60 and a width of 755, left is 1600 - 755 + 60
        // = 905.
        int left = main->ChartBox()->width() - width();
        if (QWidget* bar = main->Area(MainArea::ToolBar2); bar && bar->isVisible())
            left += bar->width();
        QWidget* window = main->Window();
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        move(origin.x() + left, origin.y() + window->height() - height());
    }
    FormResize();
    if (ReportType == kRouteReport) {
        UpdateScreenRoute();
    } else {
        // The boxes are set from the options first, because FillChartsDatabases may then clear the
        // non-official one. It must also run before UpdateScreenCharts, as it can change the
        // database and OfficialOnly that the report is made with.
        cbChartsNonOfficial->setChecked(!OfficialOnly);
        cbChartsAllScales->setChecked(AllScales);
        FillChartsDatabases();
        UpdateScreenCharts();
    }
    if (realShow)
        ScrollBoxPage->verticalScrollBar()->setValue(0);
}

// Also called without hiding the window, as the first half of a change of type or filter. Dropping
// the picture stops FormResize from rendering the old page again.
void TFormReport::FormHide()
{
    PagePicture.reset();
    if (ReportType == kRouteReport)
        ReleaseRouteList();
}

// Ends the route-list mode: the main window's print button comes up and both mode flags of the
// text window are cleared.
void TFormReport::ReleaseRouteList()
{
    if (QAbstractButton* print = MainWindow() ? MainWindow()->Control(MainControl::btnPrintRt).top : nullptr)
        print->setChecked(false);
    if (DlgFileEdit) {
        DlgFileEdit->routeMode = false;
        DlgFileEdit->logMode = false;
    }
}

void TFormReport::SetReportType(int type)
{
    // A hidden window just stores the type; its next show event generates the report.
    if (!isVisible() || type == ReportType) {
        ReportType = type;
        return;
    }
    const bool fromRoute = ReportType == kRouteReport;
    // FormHide has to run under the old type, since it releases the route list for the route
    // report. FormShow then needs the new type for its size, its bar and its manager.
    FormHide();
    ReportType = type;
    FormShow(false);
    if (fromRoute && type != kRouteReport)
        ReleaseRouteList();
}

// An open charts report is made anew when the filter really changes; otherwise the value is stored
// for the next one.
void TFormReport::SetChartsOption(bool routeFiltered)
{
    if (isVisible() && ReportType == kChartsReport && routeFiltered != RouteFiltered) {
        FormHide();
        RouteFiltered = routeFiltered;
        FormShow(false);
        return;
    }
    RouteFiltered = routeFiltered;
}

void TFormReport::ButtonChartReportClick()
{
    // The filter goes first: while the route report is open this merely stores it, and
    // SetReportType then starts a single charts report with the filter already set.
    SetChartsOption(true);
    SetReportType(kChartsReport);
}

void TFormReport::ButtonCloseClick()
{
    hide();
}

// ---- generation ----

QString TFormReport::StartReport(int command, const QString& pdf, const char* startFailure)
{
    // Returns an empty string when the job has started, otherwise the text to show. The job runs
    // on after the return, and its end arrives through OnTimer.
    ReportManager& manager = Manager();
    if (ReportType == kRouteReport) {
        if (!RouteManager.PrepareData())
            return Reason("Failed to prepare route data.\nReason: %1", RouteManager.GetLastError());
    } else {
        // The preferences are handed over before PrepareData, so that the data is prepared for the
        // chosen database and filters.
        if (!ChartsManager.SetUserPreferences(ChartsDatabase, RouteFiltered, OfficialOnly, AllScales))
            return QString::fromLatin1(kPreferencesFailed);
        if (!ChartsManager.PrepareData())
            return Reason("Failed to prepare charts data.\nReason: %1", ChartsManager.GetLastError());
    }
    // A command other than screen or print is taken as PDF, the one case that uses the path.
    const bool started = command == kReportScreen  ? manager.StartScreen()
                         : command == kReportPrint ? manager.StartPrint()
                                                   : manager.StartPdf(pdf);
    return started ? QString() : Reason(startFailure, manager.GetLastError());
}

void TFormReport::Regenerate(const char* startFailure)
{
    // For screen reports the failure text replaces the wait text, so the wait panel stays up with
    // the reason.
    if (const QString failure = StartReport(kReportScreen, {}, startFailure); !failure.isEmpty())
        ShowError(failure);
}

void TFormReport::UpdateScreenRoute()
{
    // Cleared first and set again below if the manager is still busy; OnPrintDone then reads the
    // flag and calls back here.
    RegeneratePending = false;
    if (!isVisible())
        return;
    try {
        if (!RouteManager.IsIdle()) {
            RegeneratePending = true;
            return;
        }
        SetWaitText(QStringLiteral("Loading, please wait..."));
        ShowPages(false);
        // Paints at once instead of on a later pass of the event loop, so the wait text is on
        // screen before the data preparation starts.
        repaint();
        // With a count of 0 the page buttons and keys find no page to go to until OnReportReady
        // sets the new count.
        PageCount = 0;
        Regenerate("Failed to start route report generation on show.\nReason: %1");
    } catch (const std::exception&) {
        ShowError(QStringLiteral("Exception in UpdateScreenRoute."));
    }
}

void TFormReport::UpdateScreenCharts()
{
    RegeneratePending = false;
    if (!isVisible())
        return;
    try {
        // A busy manager is not given a second job. The request is remembered, and the present
        // panel and title stay as they are.
        if (!ChartsManager.IsIdle()) {
            RegeneratePending = true;
            return;
        }
        const QString kind = OfficialOnly ? QStringLiteral("ENC") : QStringLiteral("chart");
        const QString database = FromCp1252(ChartsDatabase);
        SetWaitText(QStringLiteral("Generating %1 update status report, please wait...").arg(kind));
        // Both values go into one arg call, so a percent sign in a database name is not taken for
        // a placeholder. Official cells of ENC+ with the route filter give "Route filtered ENC
        // update status report for database ENC+".
        setWindowTitle(RouteFiltered
                           ? QStringLiteral("Route filtered %1 update status report for database %2").arg(kind, database)
                           : QStringLiteral("Full %1 update status report for database %2").arg(kind, database));
        ShowPages(false);
        repaint();
        PageCount = 0;
        Regenerate("Failed to start charts report generation on show.\nReason: %1");
    } catch (const std::exception&) {
        ShowError(QStringLiteral("Exception in UpdateScreenCharts."));
    }
}

void TFormReport::ColorsChanged(std::int32_t text, std::int32_t background, std::int32_t face)
{
    PageColor = ToQColor(static_cast<TColor>(background));
    // Both managers get the colours even while the window is hidden, so a report started later
    // uses them whichever type it has.
    RouteManager.SetColors(text, background, face);
    ChartsManager.SetColors(text, background, face);
    // While the wait panel is up there is no page on screen to recolour.
    if (!isVisible() || !PagesShown())
        return;
    if (!Manager().IsIdle()) {
        RegeneratePending = true;
        return;
    }
    SetWaitText(QStringLiteral("Updating, please wait..."));
    ShowPages(false);
    repaint();
    PageCount = 0;
    Regenerate(ReportType == kRouteReport ? "Failed to start report generation on color update.\nReason: %1"
                                          : "Failed to start chart report generation on color update.\nReason: %1");
}

// ---- the timer and the worker events ----

void TFormReport::OnTimer()
{
    try {
        ReportManager& manager = Manager();
        // Events are taken when the manager is idle, at most one per tick, and just from the
        // manager of the present report type.
        if (manager.IsIdle()) {
            switch (manager.TakeEvent()) {
            case kReportReady:
                OnReportReady();
                break;
            case kReportPrinted:
                OnPrintDone();
                break;
            case kReportPdfSaved:
                OnPdfSaved();
                break;
            case kReportError:
                OnReportError();
                break;
            default:
                break;
            }
        }
        // An option click sets the countdown to 3, so the third tick starts the report. Another
        // click in between sets it back to 3, and several quick changes cost one report.
        if (OptionsCountdown >= 1 && --OptionsCountdown == 0 && ReportType == kChartsReport)
            UpdateScreenCharts();
    } catch (const std::exception&) {
        ShowError(QStringLiteral("Exception on timer event."));
    }
}

void TFormReport::OnReportReady()
{
    // The pages of a hidden window are not loaded; showing it generates a new report.
    if (!isVisible())
        return;
    std::int32_t text = 0, background = 0, face = 0;
    Manager().GetColors(text, background, face);
    // The page background follows the manager's colours, so the fill in RenderPage matches the
    // report.
    PageColor = ToQColor(static_cast<TColor>(background));
    PageCount = Manager().GetPageCount();
    if (PageCount == 0) {
        ShowError(QStringLiteral("No pages generated."));
        return;
    }
    // Keeps the reader's place where possible: from page 7, a new report of 4 pages opens at page
    // 4.
    CurrentPage = std::min(CurrentPage, PageCount);
    ShowPages(true);
    ShowPage(CurrentPage);
}

void TFormReport::OnPrintDone()
{
    // A change that came during the print or PDF job makes the old pages out of date, so a new
    // report is started instead of showing them.
    if (RegeneratePending) {
        if (ReportType == kRouteReport)
            UpdateScreenRoute();
        else
            UpdateScreenCharts();
        return;
    }
    OnReportReady();
}

void TFormReport::OnPdfSaved()
{
    // In an open window the return of the pages is the sign that saving is over; the message boxes
    // below are for a hidden one.
    OnPrintDone();
    if (isVisible())
        return;
    const QString path = QDir::toNativeSeparators(Manager().GetPdfPath());
    if (ReportType == kRouteReport)
        ShowMessageBox(nullptr, QStringLiteral("Route saved as '%1'").arg(path), QStringLiteral("Route saved"), MB_OK);
    else
        ShowMessageBox(nullptr, QStringLiteral("Update status report saved as '%1'").arg(path),
                       QStringLiteral("Update status report saved"), MB_OK);
}

void TFormReport::OnReportError()
{
    const bool route = ReportType == kRouteReport;
    QString text = FromCp1252(Manager().GetLastError());
    // An empty error text gets a general one, so the user does not see a blank message.
    if (text.isEmpty())
        text = route ? QStringLiteral("Unknown route reporter error.") : QStringLiteral("Unknown charts reporter error.");
    // The window's text needs the prefix naming the reporter; in the message box the title does
    // that.
    if (isVisible())
        ShowError((route ? QStringLiteral("Route reporter error: %1") : QStringLiteral("Charts reporter error: %1"))
                      .arg(text));
    else
        ShowMessageBox(nullptr, text,
                       route ? QStringLiteral("Route Reporter error") : QStringLiteral("Charts Reporter error"), MB_OK);
}

// ---- pages ----

bool TFormReport::PagesShown() const
{
    // Asks for the state ShowPages has set, which isVisible would not give while the window itself
    // is hidden.
    return ScrollBoxPage->isVisibleTo(this);
}

void TFormReport::SetWaitText(const QString& text)
{
    LabelWait->setText(text);
}

void TFormReport::ShowError(const QString& text)
{
    LabelWait->setText(text);
    // If the wait panel is already up, changing its text is enough.
    if (PagesShown())
        ShowPages(false);
}

// Switches between the pages with the bar of the present report type and the wait panel with a
// Close button. The paging buttons are set from CurrentPage and PageCount, so both must be current
// before a call with true.
void TFormReport::ShowPages(bool show)
{
    ScrollBoxPage->setVisible(show);
    PanelWait->setVisible(!show);
    if (!show) {
        PanelBottomRoute->hide();
        PanelBottomCharts->hide();
        PanelBottomWait->show();
        return;
    }
    PanelBottomWait->hide();
    // Asked again at each switch to the pages, so a printer added or removed meanwhile is noticed.
    const bool printer = !QPrinterInfo::availablePrinterNames().isEmpty();
    const bool route = ReportType == kRouteReport;
    PanelBottomRoute->setVisible(route);
    PanelBottomCharts->setVisible(!route);
    (route ? ButtonPrintRoute : ButtonPrintCharts)->setEnabled(printer);
    (route ? ButtonNextRoute : ButtonNextCharts)->setEnabled(CurrentPage < PageCount);
    (route ? ButtonPrevRoute : ButtonPrevCharts)->setEnabled(CurrentPage > 1);
    if (route) {
        ButtonChartReport->setEnabled(!ToolWindowVisible("CIMainWin"));
    } else {
        // All scales is offered with the route filter only. PlaceBars must follow, because it
        // leaves no gap for a hidden box.
        cbChartsAllScales->setVisible(RouteFiltered);
        // The same three names are tested in FillChartsDatabases; a change here has to be made
        // there too.
        const bool nonOfficial = ChartsDatabase == "Professional+" || ChartsDatabase == "JeppesenPRIMAR" ||
                                 ChartsDatabase == "ENC+";
        cbChartsNonOfficial->setVisible(nonOfficial);
        PlaceBars();
    }
}

void TFormReport::ShowPage(int n)
{
    // Callers may pass a page that does not exist, such as the End key with a count of 0; the call
    // then does nothing.
    if (PageCount < 1 || n < 1 || n > PageCount)
        return;
    // One renderer serves page after page until FormHide drops it.
    if (!PagePicture)
        PagePicture = std::make_unique<QSvgRenderer>();
    if (!Manager().GetPage(n, PagePicture.get()))
        ShowError((ReportType == kRouteReport ? QStringLiteral("Failed to load route report page %1.\nReason: %2")
                                              : QStringLiteral("Failed to load charts report page %1.\nReason: %2"))
                      .arg(n)
                      .arg(FromCp1252(Manager().GetLastError())));
    RenderPage();
    CurrentPage = n;
    (ReportType == kRouteReport ? LabelPageRoute : LabelPageCharts)
        ->setText(QStringLiteral("Page %1 of %2").arg(n).arg(PageCount));
    const bool paging = PageCount >= 2;
    // The buttons of both bars are set alike, as only the bar of the present type is visible.
    for (QPushButton* b : {ButtonNextRoute, ButtonNextCharts})
        b->setEnabled(paging && n < PageCount);
    for (QPushButton* b : {ButtonPrevRoute, ButtonPrevCharts})
        b->setEnabled(paging && n >= 2);
    repaint();
}

// Draws the page somewhat wider than the window and cuts a margin off all four sides, so that the
// content fills the width. Without a valid picture the last bitmap stays.
void TFormReport::RenderPage()
{
    if (!PagePicture || !PagePicture->isValid())
        return;
    const QSizeF size = PagePicture->defaultSize();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const double aspect = size.width() / size.height();
    const int w = std::max(ScrollBoxPage->width(), 1);
    // At a width of 755, 1.09 times that is 822 rounded down, 67 more than the window, so the
    // margin is 33 and the bitmap starts at 821 wide.
    PageMargin = (static_cast<int>(std::floor(1.09 * w)) - w) / 2;
    int bitmapWidth = w + 2 * PageMargin;
    // A page taller than the viewport needs the scroll bar, whose width is taken off here. With a
    // bar of 17 the bitmap is 804 wide and the box 738, just the room beside the bar.
    if (ScrollBoxPage->viewport()->height() < static_cast<int>(std::ceil(w / aspect)))
        bitmapWidth -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Leaves at least one pixel of width once the margins are cut off.
    bitmapWidth = std::max(bitmapWidth, 2 * PageMargin + 1);
    const int bitmapHeight = static_cast<int>(std::ceil(bitmapWidth / aspect));
    PageBitmap = QImage(bitmapWidth, bitmapHeight, QImage::Format_RGB888);
    // The image has no alpha channel and starts with undefined content, so it must be filled
    // before the page is drawn on it.
    PageBitmap.fill(PageColor);
    {
        // The inner block ends the painter before the bitmap is used elsewhere.
        QPainter p(&PageBitmap);
        p.setRenderHint(QPainter::Antialiasing);
        PagePicture->render(&p, QRectF(0, 0, bitmapWidth, bitmapHeight));
    }
    // The box is the bitmap without its margins; its height sets how far the page scrolls.
    const QSize box(bitmapWidth - 2 * PageMargin, bitmapHeight - 2 * PageMargin);
    if (PaintBoxPage->size() != box)
        PaintBoxPage->resize(box);
    PaintBoxPage->update();
}

// Must be called from the box's paint event, as a painter on a widget is allowed only there. The
// source rectangle starts inside the margin and has the box's size, so pixels are copied unscaled.
void TFormReport::PaintPagePaint()
{
    if (PageBitmap.isNull())
        return;
    QPainter p(PaintBoxPage);
    p.drawImage(QPoint(0, 0), PageBitmap,
                QRect(PageMargin, PageMargin, PaintBoxPage->width(), PaintBoxPage->height()));
}

void TFormReport::FormResize()
{
    // With a height of 400 the pages get 366 and the bar the last 34.
    const int barTop = height() - kBarHeight;
    ScrollBoxPage->setGeometry(0, 0, width(), barTop);
    PanelWait->setGeometry(0, 0, width(), barTop);
    for (QFrame* bar : {PanelBottomRoute, PanelBottomCharts, PanelBottomWait})
        bar->setGeometry(0, barTop, width(), kBarHeight);
    // The width has to be fixed first: adjustSize then works out the height of the wrapped text,
    // and the move centres it by that height.
    LabelWait->setFixedWidth(std::max(PanelWait->width() - 4, 1));
    LabelWait->adjustSize();
    LabelWait->move(2, PanelWait->height() / 2 - LabelWait->height() / 2);
    PlaceBars();
    // The bitmap is made for one width, so a resized window needs the page drawn again.
    if (PagePicture && !PageBitmap.isNull())
        RenderPage();
}

// Lays out the three bars from the left with gaps of 4, and the paging controls from the right.
void TFormReport::PlaceBars()
{
    int x = 4;
    // Moves x on after each control: three buttons of 90 land at 4, 98 and 192, and the next
    // control starts at 286.
    const auto place = [&](QWidget* w, int width) {
        w->setGeometry(x, 4, width, kBarHeight - 8);
        x += width + 4;
    };
    for (QPushButton* b : {ButtonCloseRoute, ButtonSaveRoute, ButtonPrintRoute})
        place(b, kButtonWidth);
    place(ButtonChartReport, 150);
    ButtonCloseWait->setGeometry(4, 4, kButtonWidth, kBarHeight - 8);
    // Starts again at the left edge for the charts bar, which takes the same place as the route
    // bar.
    x = 4;
    for (QPushButton* b : {ButtonCloseCharts, ButtonSaveCharts, ButtonPrintCharts})
        place(b, kButtonWidth);
    place(LabelDBCharts, 60);
    place(cmbChartsDB, 130);
    // Tested relative to the bar, because the bar itself may be hidden now. With the box shown,
    // the non-official box starts at 578; without it, at 484.
    if (cbChartsAllScales->isVisibleTo(PanelBottomCharts))
        place(cbChartsAllScales, 90);
    place(cbChartsNonOfficial, 130);
    // For a width of 755, right is 751: the next button starts at 719, the label at 629 and the
    // previous button at 597.
    const int right = width() - 4;
    for (auto [prev, label, next] : {std::tuple{ButtonPrevRoute, LabelPageRoute, ButtonNextRoute},
                                     std::tuple{ButtonPrevCharts, LabelPageCharts, ButtonNextCharts}}) {
        next->setGeometry(right - 32, 4, 32, kBarHeight - 8);
        label->setGeometry(right - 32 - 90, 4, 86, kBarHeight - 8);
        label->setAlignment(Qt::AlignCenter);
        prev->setGeometry(right - 32 - 90 - 32, 4, 32, kBarHeight - 8);
    }
}

// ---- navigation ----

void TFormReport::ButtonPrevClick()
{
    // The check keeps page 1 from going to page 0; ButtonNextClick does the same at the last page.
    if (CurrentPage > 1)
        ShowPage(CurrentPage - 1);
}

void TFormReport::ButtonNextClick()
{
    if (CurrentPage < PageCount)
        ShowPage(CurrentPage + 1);
}

void TFormReport::keyReleaseEvent(QKeyEvent* event)
{
    FormKeyUp(event);
    QWidget::keyReleaseEvent(event);
}

void TFormReport::FormKeyUp(QKeyEvent* event)
{
    // Combinations with Shift, Ctrl or Alt are left alone, as are keys released while a mouse
    // button is held.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    if (QApplication::mouseButtons() != Qt::NoButton)
        return;
    QScrollBar* bar = ScrollBoxPage->verticalScrollBar();
    // Page Up and Page Down move by one visible height.
    const int step = ScrollBoxPage->viewport()->height();
    switch (event->key()) {
    case Qt::Key_PageUp:
        // At the top of a page, Page Up goes to the bottom of the previous one, so the report
        // reads as one long strip. The page is shown before the bar is set, since its height
        // decides the bar's maximum.
        if (bar->value() <= bar->minimum()) {
            if (CurrentPage > 1) {
                ShowPage(CurrentPage - 1);
                bar->setValue(bar->maximum());
            }
        } else {
            bar->setValue(bar->value() - step);
        }
        break;
    case Qt::Key_PageDown:
        // The mirror case: from the bottom of a page to the top of the next. On the last page
        // nothing happens.
        if (bar->value() >= bar->maximum()) {
            if (CurrentPage < PageCount) {
                ShowPage(CurrentPage + 1);
                bar->setValue(bar->minimum());
            }
        } else {
            bar->setValue(bar->value() + step);
        }
        break;
    case Qt::Key_Home:
        if (CurrentPage != 1)
            ShowPage(1);
        bar->setValue(bar->minimum());
        break;
    case Qt::Key_End:
        // Without pages the count is 0, and ShowPage turns that down.
        if (CurrentPage != PageCount)
            ShowPage(PageCount);
        bar->setValue(bar->maximum());
        break;
    default:
        break;
    }
}

bool TFormReport::eventFilter(QObject* watched, QEvent* event)
{
    // Wheel events over the page box reach the viewport as its parent, so this one filter covers
    // both.
    if (watched == ScrollBoxPage->viewport() && event->type() == QEvent::Wheel) {
        QScrollBar* bar = ScrollBoxPage->verticalScrollBar();
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta > 0 && bar->value() > bar->minimum())
            bar->setValue(bar->value() - kWheelStep);
        else if (delta < 0 && bar->value() < bar->maximum())
            bar->setValue(bar->value() + kWheelStep);
        // The event is consumed even at the ends of the bar; the wheel scrolls within a page and
        // does not turn it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- print and save ----

void TFormReport::ButtonPrintClick()
{
    // The question is asked in an open window only; PrintRouteReport can come here while the
    // window is hidden.
    if (isVisible() &&
        ShowMessageBox(this, QStringLiteral("Print this report?"), QStringLiteral("Print"), MB_YESNO) != IDYES)
        return;
    // 50 pages print without this warning, 51 ask first. The count is that of the last report
    // shown.
    if (PageCount > kPrintWarnPages &&
        ShowMessageBox(this,
                       QStringLiteral("Warning: This report is %1 pages long.\nAre you sure you want to send it to "
                                      "the printer?")
                           .arg(PageCount),
                       QStringLiteral("Print"), MB_YESNO) != IDYES)
        return;
    const QString failure = StartReport(kReportPrint, {},
                                        ReportType == kRouteReport ? "Failed to print route report.\nReason: %1"
                                                                   : "Failed to print charts report.\nReason: %1");
    if (!failure.isEmpty()) {
        ShowError(failure);
        return;
    }
    // The wait panel stays until OnTimer reports the end of the job, when OnPrintDone brings back
    // the pages or starts a newer report.
    SetWaitText(QStringLiteral("Printing, please wait..."));
    ShowPages(false);
}

void TFormReport::ButtonSaveClick()
{
    if (ReportType == kRouteReport) {
        // A route is saved through the text window, which must exist and still be in its
        // route-list mode.
        if (!DlgFileEdit || !DlgFileEdit->routeMode)
            return;
        DlgFileEdit->OKBtnClick();
        // The pointer is tested again after the call. Only a PDF is made by a job that needs the
        // wait panel.
        if (DlgFileEdit && DlgFileEdit->fileType == kListFilePdf) {
            SetWaitText(QStringLiteral("Saving PDF, please wait..."));
            ShowPages(false);
        }
        return;
    }
    QString name = FromCp1252(ChartsDatabase);
    // Takes plus signs and brackets out of the suggested file name: "Professional+" with the route
    // filter gives "Professional update status.pdf".
    name.remove(QLatin1Char('+')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    TSaveDialog dialog;
    dialog.Filter = QStringLiteral("PDF file (*.pdf)|*.pdf");
    dialog.FileName = QDir::homePath() + QLatin1Char('/') +
                      (RouteFiltered ? QStringLiteral("%1 update status.pdf") : QStringLiteral("%1 full update status.pdf"))
                          .arg(name);
    // A cancelled dialog leaves the pages as they are.
    if (!dialog.Execute(this) || dialog.FileName.isEmpty())
        return;
    if (const QString failure = StartReport(kReportPdf, dialog.FileName,
                                            "Failed to save charts report as pdf.\nReason: %1");
        !failure.isEmpty()) {
        ShowError(failure);
        return;
    }
    SetWaitText(QStringLiteral("Saving PDF, please wait..."));
    ShowPages(false);
}

// True means that the job has started, not that the file exists; OnPdfSaved or OnReportError tells
// the outcome later. On false, the error text may be empty, namely for refused preferences.
bool TFormReport::SaveToPdf(const QString& path, QString& error)
{
    error.clear();
    try {
        const QString failure =
            StartReport(kReportPdf, path,
                        ReportType == kRouteReport ? "Failed to save route report to pdf.\nReason: %1"
                                                   : "Failed to save charts report to pdf.\nReason: %1");
        if (failure.isEmpty())
            return true;
        if (isVisible())
            ShowError(failure);
        // A refused preference is shown in the window only.
        if (failure != QLatin1String(kPreferencesFailed))
            error = failure;
        return false;
    } catch (const std::exception&) {
        error = QStringLiteral("Exception in FormReport->SaveToPDF.");
        return false;
    }
}

bool SaveRoutePdf(QWidget* owner, const QString& path)
{
    if (!FormReport)
        return false;
    // A visible window would answer the change of type by starting a screen report. Hidden first,
    // it just stores the type and leaves the manager to the PDF job.
    if (FormReport->isVisible() && FormReport->ReportType != kRouteReport)
        FormReport->hide();
    FormReport->SetReportType(kRouteReport);
    QString error;
    const bool saved = FormReport->SaveToPdf(path, error);
    // An open window has its own panel for the failure, so the message box is for a hidden one.
    if (!saved && !FormReport->isVisible() && !error.isEmpty())
        ShowMessageBox(owner, error, QStringLiteral("Save failed"), MB_ICONERROR);
    return saved;
}

// True tells that the report window exists; the user may still have declined the print, or it may
// have failed to start.
bool PrintRouteReport()
{
    if (!FormReport)
        return false;
    if (FormReport->isVisible() && FormReport->ReportType != kRouteReport)
        FormReport->hide();
    FormReport->SetReportType(kRouteReport);
    FormReport->ButtonPrintClick();
    return true;
}

// ---- charts options ----

void TFormReport::FillChartsDatabases()
{
    try {
        if (g_MapManager) {
            // Cleared only with a map manager at hand, so without one the present entries stay.
            cmbChartsDB->clear();
            for (int i = 0; i < g_MapManager->GetInstalledDatabaseCount(); ++i) {
                std::string name;
                g_MapManager->GetInstalledDatabaseName(i, name, nullptr);
                if (!name.empty())
                    cmbChartsDB->addItem(FromCp1252(name));
            }
        }
        const auto loaded = [](const QString& text) {
            return g_MapManager && g_MapManager->IsDatabaseLoaded(ToCp1252(text.trimmed()));
        };
        // Three tries in turn: the present database if it is loaded, else the first loaded one,
        // else the first entry. With ENC wanted but only ENC+ loaded, ENC+ is chosen.
        int chosen = -1;
        for (int i = 0; i < cmbChartsDB->count() && chosen < 0; ++i)
            if (loaded(cmbChartsDB->itemText(i)) &&
                ToCp1252(cmbChartsDB->itemText(i).trimmed()) == ChartsDatabase)
                chosen = i;
        for (int i = 0; i < cmbChartsDB->count() && chosen < 0; ++i)
            if (loaded(cmbChartsDB->itemText(i)))
                chosen = i;
        if (chosen < 0 && cmbChartsDB->count() > 0)
            chosen = 0;
        if (chosen >= 0) {
            cmbChartsDB->setCurrentIndex(chosen);
            // The choice is written back, so the title, the preferences and the stored options
            // agree with what the list shows.
            ChartsDatabase = ToCp1252(cmbChartsDB->itemText(chosen).trimmed());
        }
        const bool nonOfficial =
            ChartsDatabase == "Professional+" || ChartsDatabase == "JeppesenPRIMAR" || ChartsDatabase == "ENC+";
        cbChartsNonOfficial->setVisible(nonOfficial);
        // A database outside these three has no choice of non-official cells, so a setting left
        // from another database is reset.
        if (!nonOfficial) {
            cbChartsNonOfficial->setChecked(false);
            OfficialOnly = true;
        }
        WriteOptions();
    } catch (const std::exception&) {
        // The list keeps what it had.
    }
}

void TFormReport::cmbChartsDBChange()
{
    if (cmbChartsDB->currentIndex() < 0)
        return;
    // Read before FillChartsDatabases, which empties and refills the list. If the chosen database
    // is not loaded, that call puts another in its place.
    ChartsDatabase = ToCp1252(cmbChartsDB->currentText().trimmed());
    FillChartsDatabases();
    OptionsCountdown = kOptionTicks;
}

void TFormReport::cbChartsAllScalesClick()
{
    AllScales = cbChartsAllScales->isChecked();
    WriteOptions();
    // The report is not made here but by OnTimer after the countdown, so further clicks can still
    // join in.
    OptionsCountdown = kOptionTicks;
}

void TFormReport::cbChartsNonOfficialClick()
{
    // The box and the option have opposite senses: a ticked box means OfficialOnly is false.
    OfficialOnly = !cbChartsNonOfficial->isChecked();
    WriteOptions();
    OptionsCountdown = kOptionTicks;
}

void TFormReport::ReadOptions()
{
    // An empty stored name keeps the database already set.
    if (!MainIniValues.MainWindowIni.chartsReportLastDbName.empty())
        ChartsDatabase = MainIniValues.MainWindowIni.chartsReportLastDbName;
    OfficialOnly = MainIniValues.MainWindowIni.chartsReportOfficialOnly;
    AllScales = MainIniValues.MainWindowIni.chartsReportAllScales;
}

// Const although it stores values, since it changes the shared ini values and no member of the
// window.
void TFormReport::WriteOptions() const
{
    MainIniValues.MainWindowIni.chartsReportLastDbName = ChartsDatabase;
    MainIniValues.MainWindowIni.chartsReportOfficialOnly = OfficialOnly;
    MainIniValues.MainWindowIni.chartsReportAllScales = AllScales;
}
