// The weather-routing window: construction of its three pages, creation steps, show and hide.
#include "routing/SWRoutingDlg.h"

#include "common/NamedControl.h"
#include "common/NarrowWindowFont.h"
#include "platform/win/ProgramFolder.h"
#include "routing/RoutingGraphView.h"
#include "routing/RoutingTablesView.h"
#include "routing/SWRoutingManager.h"
#include "state/MainWindowLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <initializer_list>
#include <string>

// Set and cleared by the window itself; code outside reaches the window and its manager through
// it.
TSWRoutingDlg* SWRoutingDlg = nullptr;

// Gives null when no window exists, so callers must test the result before using it.
SWRoutingManager* RoutingManager()
{
    return SWRoutingDlg ? SWRoutingDlg->routingManager : nullptr;
}

namespace {

// Read-only, because the value is chosen with the up-down beside it and only displayed here.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name)
{
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    edit->setMaximumWidth(70);
    return edit;
}

// An up-down beside its edit: only the arrows show, the edit shows the value in its unit.
QSpinBox* UpDown(QWidget* parent, const char* name, int minimum, int maximum, int value, bool wrap)
{
    auto* spin = Named(new QSpinBox(parent), name);
    // The range must come before the value, since a spin box clamps what it is given to its
    // current range. With Qt's default of 0 to 99, a start value of 160 would end up as 99.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    // With wrapping, a step up from the maximum lands on the minimum. On the limit bars, one step
    // beyond 80 knots gives 0, which switches the limit off.
    spin->setWrapping(wrap);
    spin->setMaximumWidth(22);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    return spin;
}

// A labelled edit of the request's settings pages and the member it is made into.
struct EditField {
    // Address of the dialog's member pointer; AddEditFields stores the edit it creates through it.
    QLineEdit** edit;
    const char* name;
    const char* label;
    const char* labelName;
};

// The fields one to a row from the grid's first row, label left; gives the next free row.
int AddEditFields(QWidget* tab, QGridLayout* grid, std::initializer_list<EditField> fields)
{
    // The row is counted up only after the edit is placed, so label and edit share a row. Five
    // fields fill rows 0 to 4 and return 5; an empty list returns 0.
    int row = 0;
    for (const EditField& field : fields) {
        grid->addWidget(Named<QLabel>(tab, field.labelName, field.label), row, 0);
        *field.edit = Named(new QLineEdit(tab), field.name);
        grid->addWidget(*field.edit, row++, 1);
    }
    return row;
}

// The bottom bar of the graph and table pages: the page switch, "Limits", "Save..." and the two limits with
// their up-downs (whole knots 0 to 80, half metres 0 to 40; both wrap). The bar's controls are the page's
// members it is given.
struct LimitBar {
    // References to the dialog's own pointers, so whatever is assigned here lands in the dialog.
    // The callers fill this by position: two members of the same type swapped in the braces would
    // still compile and would exchange, say, the wind and wave edits.
    QPushButton *&pageSwitch, *&limits, *&save;
    QLineEdit *&wind, *&wave;
    QSpinBox *&windUd, *&waveUd;
    QLabel *&windLabel, *&waveLabel;
};

// Creates the bar's controls as children of the page and builds their object names from the
// prefixes. "T" and an empty alarm prefix give btnTLimits and edWindAlarm, "G" and "G" give
// btnGLimits and edGWindAlarm. The returned layout has no parent until the caller adds it to the
// page.
QHBoxLayout* BuildLimitBar(QWidget* page, const std::string& buttons, const std::string& alarms,
                           const char* switchName, const char* switchCaption, const LimitBar& bar)
{
    // The const on the parameter protects only the references themselves, so the dialog's pointers
    // behind them can still be assigned.
    bar.pageSwitch = Named<QPushButton>(page, switchName, switchCaption);
    bar.limits = Named<QPushButton>(page, ("btn" + buttons + "Limits").c_str(), "Limits");
    bar.save = Named<QPushButton>(page, ("btn" + buttons + "Save").c_str(), "Save...");
    bar.wind = ReadOnlyEdit(page, ("ed" + alarms + "WindAlarm").c_str());
    // Both bars must keep equal ranges, because LimitStep copies a position from one page's
    // up-down to the other's, and a narrower range would clamp it.
    bar.windUd = UpDown(page, ("ud" + alarms + "WindAlarm").c_str(), 0, 80, 40, true);
    bar.wave = ReadOnlyEdit(page, ("ed" + alarms + "WaveAlarm").c_str());
    // Position 16 stands for 8.0 m.
    bar.waveUd = UpDown(page, ("ud" + alarms + "WaveAlarm").c_str(), 0, 40, 16, true);
    bar.windLabel = Named<QLabel>(page, ("lbl" + alarms + "WindAlarm").c_str(), "Wind ");
    bar.waveLabel = Named<QLabel>(page, ("lbl" + alarms + "WaveAlarm").c_str(), "Waves");
    auto* layout = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{bar.pageSwitch, bar.limits, bar.windLabel, bar.wind,
                                                      bar.windUd, bar.waveLabel, bar.wave, bar.waveUd})
        layout->addWidget(w);
    // The stretch takes the free width and pushes the save button to the right edge.
    layout->addStretch(1);
    layout->addWidget(bar.save);
    return layout;
}

} // namespace

QString SWRoutingIniPath()
{
    return QDir(ProgramFolderPath()).filePath(QStringLiteral("SWRouting.ini"));
}

QString ReceivedAnswersFolder()
{
    // Ends in a slash so that a file name can be appended directly.
    return QDir(ProgramFolderPath()).filePath(QStringLiteral("Routing")) + QLatin1Char('/');
}

// Builds in a fixed order: pages, manager, settings, folders, then the two views. The views take
// pointers to controls and connect to them, so the pages have to exist first.
TSWRoutingDlg::TSWRoutingDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("SWRoutingDlg"));
    // Set this early so that code called further down in the constructor can already find the
    // window through the global pointer.
    SWRoutingDlg = this;
    setWindowTitle(QStringLiteral("SeaWare Routing"));
    setFont(NarrowWindowFont());
    resize(337, 430);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControlMain = Named(new QStackedWidget(this), "PageControlMain");
    layout->addWidget(PageControlMain);
    BuildGraphPage();
    BuildTablePage();
    BuildRequestPage();
    PageControlMain->setCurrentWidget(TabSheetRequest);

    // Owned by this window and deleted in the destructor; it has no Qt parent that would do it.
    routingManager = new SWRoutingManager();
    // Has to run before DecideExchangeFolder, which starts from whatever exchangeFolder holds at
    // that point.
    LoadSettings();
    // Creates the folder for received answers, including missing parents; an existing one is left
    // alone.
    QDir().mkpath(ReceivedAnswersFolder());
    DecideExchangeFolder();
    // Comes before the tables view, which keeps this pointer and reloads the graph through it when
    // a limit is stepped on the graph page.
    graphView = new RoutingGraphView(this);
    tablesView = new RoutingTablesView(this, graphView);
}

TSWRoutingDlg::~TSWRoutingDlg()
{
    // From here on a hide event no longer runs FormHide, which is meant for a window that stays
    // alive.
    closing_ = true;
    delete routingManager;
    // Child objects such as the tables view are deleted only after this body ends. Clearing the
    // pointer lets anything that still asks for the manager get null instead of a deleted object.
    routingManager = nullptr;
    // Clears the global pointer only if it still refers to this window, so another instance that
    // has taken it over remains reachable.
    if (SWRoutingDlg == this)
        SWRoutingDlg = nullptr;
}

// Lays out the parameter grid with the day selector below it on the left, the graph frame on the
// right and the limit bar underneath.
void TSWRoutingDlg::BuildGraphPage()
{
    TabSheetGraph = Named(new QWidget(PageControlMain), "TabSheetGraph");
    PageControlMain->addWidget(TabSheetGraph);
    auto* page = new QVBoxLayout(TabSheetGraph);
    auto* split = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    sgParams = Named(new QTableWidget(0, 2, TabSheetGraph), "sgParams");
    sgParams->horizontalHeader()->hide();
    sgParams->verticalHeader()->hide();
    sgParams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgParams->setMaximumWidth(160);
    auto* days = new QHBoxLayout;
    WGedtDays = ReadOnlyEdit(TabSheetGraph, "WGedtDays");
    // Matches the up-down's start value of 3 by hand, because setting that value does not write to
    // the edit. The two numbers have to be changed together.
    WGedtDays->setText(QStringLiteral("3"));
    // Runs from 1 to 15 without wrapping, so it stops at either end and zero days cannot be
    // chosen.
    WGudDays = UpDown(TabSheetGraph, "WGudDays", 1, 15, 3, false);
    LabelGraphDays = Named<QLabel>(TabSheetGraph, "LabelGraphDays", "Days");
    days->addWidget(WGedtDays);
    days->addWidget(WGudDays);
    days->addWidget(LabelGraphDays);
    left->addWidget(sgParams, 1);
    left->addLayout(days);
    CMapWeatherGraph = Named(new QFrame(TabSheetGraph), "CMapWeatherGraph");
    CMapWeatherGraph->setFrameShape(QFrame::StyledPanel);
    split->addLayout(left);
    // The stretch factor gives the frame the extra width when the window grows, while the
    // parameter grid stays at 160 pixels or less.
    split->addWidget(CMapWeatherGraph, 1);
    page->addLayout(split, 1);
    page->addLayout(BuildLimitBar(TabSheetGraph, "G", "G", "btnGTables", "Tables",
                                  {btnGTables, btnGLimits, btnGSave, edGWindAlarm, edGWaveAlarm, udGWindAlarm,
                                   udGWaveAlarm, lblGWindAlarm, lblGWaveAlarm}));
}

// Places the two grids side by side in a splitter above the limit bar. Both start without rows and
// are filled by RoutingTablesView.
void TSWRoutingDlg::BuildTablePage()
{
    TabSheetTable = Named(new QWidget(PageControlMain), "TabSheetTable");
    PageControlMain->addWidget(TabSheetTable);
    auto* page = new QVBoxLayout(TabSheetTable);
    TableSplitter = Named(new QSplitter(Qt::Horizontal, TabSheetTable), "TableSplitter");
    sgRouteSum = Named(new QTableWidget(0, 2, TableSplitter), "sgRouteSum");
    sgRouteTab = Named(new QTableWidget(0, 0, TableSplitter), "sgRouteTab");
    for (QTableWidget* grid : {sgRouteSum, sgRouteTab}) {
        // The built-in headers are hidden because the headings are ordinary cells in row 0 and
        // column 0. The hidden horizontal header still holds the column order that the export
        // reads.
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Fixes the order in the splitter: summary on the left, legs on the right.
    TableSplitter->addWidget(sgRouteSum);
    TableSplitter->addWidget(sgRouteTab);
    page->addWidget(TableSplitter, 1);
    // An empty alarm prefix gives this page the plain names, such as edWindAlarm, while the graph
    // page's twins carry a G.
    page->addLayout(BuildLimitBar(TabSheetTable, "T", "", "btnTGraph", "Graph",
                                  {btnTGraph, btnTLimits, btnTSave, edWindAlarm, edWaveAlarm, udWindAlarm,
                                   udWaveAlarm, lblWindAlarm, lblWaveAlarm}));
}

// Builds the general fields at the top, three tabs of settings below them and the send and cancel
// buttons at the bottom. The signals are connected last, once every control the handlers may touch
// exists.
void TSWRoutingDlg::BuildRequestPage()
{
    TabSheetRequest = Named(new QWidget(PageControlMain), "TabSheetRequest");
    PageControlMain->addWidget(TabSheetRequest);
    QWidget* p = TabSheetRequest;
    auto* page = new QVBoxLayout(p);
    auto* head = new QGridLayout;
    head->addWidget(Named<QLabel>(p, "lblReqRtName", "Route name"), 0, 0);
    edtReqRtName = Named(new QLineEdit(p), "edtReqRtName");
    // Typing stops at 39 characters, and a longer text set by code is cut to that length.
    edtReqRtName->setMaxLength(39);
    head->addWidget(edtReqRtName, 0, 1, 1, 2);
    head->addWidget(Named<QLabel>(p, "lblReqDepart", "Departure"), 1, 0);
    dtpReqDepartDate = Named(new QDateEdit(p), "dtpReqDepartDate");
    dtpReqDepartDate->setDisplayFormat(QStringLiteral("d. MMM yyyy"));
    dtpReqDepartTime = Named(new QTimeEdit(p), "dtpReqDepartTime");
    dtpReqDepartTime->setDisplayFormat(QStringLiteral("HH:mm"));
    head->addWidget(dtpReqDepartDate, 1, 1);
    head->addWidget(dtpReqDepartTime, 1, 2);
    head->addWidget(Named<QLabel>(p, "lblReqPriority", "Optimize for"), 2, 0);
    cmbReqPriority = Named(new QComboBox(p), "cmbReqPriority");
    // The order of the entries sets their index, so new ones belong at the end unless the code
    // that uses the index changes too.
    cmbReqPriority->addItems({QStringLiteral("Evaluate existing route"),
                              QStringLiteral("Target arrival time"), QStringLiteral("Shortest sailing time"),
                              QStringLiteral("Lowest fuel consumption"),
                              QStringLiteral("Lowest total cost")});
    head->addWidget(cmbReqPriority, 2, 1, 1, 2);
    page->addLayout(head);

    PageControlReqSet = Named(new QTabWidget(p), "PageControlReqSet");
    page->addWidget(PageControlReqSet, 1);

    TabReqLoading = Named(new QWidget(PageControlReqSet), "TabReqLoading");
    auto* loading = new QGridLayout(TabReqLoading);
    // Returns 5 here, the first free row, where the container field goes.
    const int row = AddEditFields(TabReqLoading, loading,
                                  {{&edtReqDraught, "edtReqDraught", "Mean draught (m)", "lblReqDraught"},
                                   {&edtReqTrim, "edtReqTrim", "Trim (m)", "lblReqTrim"},
                                   {&edtReqDispl, "edtReqDispl", "Displacement (m3)", "lblReqDispl"},
                                   {&edtReqLCG, "edtReqLCG", "LCG (m)", "lblReqLCG"},
                                   {&edtReqTPI, "edtReqTPI", "TPI (tonnes / cm3)", "lblReqTPI"}});
    // Added by hand because AddEditFields keeps no pointer to its labels, and this label is held
    // in a member.
    lblReqContainers = Named<QLabel>(TabReqLoading, "lblReqContainers", "Containers in stack");
    edtReqContainers = Named(new QLineEdit(TabReqLoading), "edtReqContainers");
    loading->addWidget(lblReqContainers, row, 0);
    loading->addWidget(edtReqContainers, row, 1);
    PageControlReqSet->addTab(TabReqLoading, QStringLiteral("Loading conditions"));

    TabReqOptimizer = Named(new QWidget(PageControlReqSet), "TabReqOptimizer");
    auto* opt = new QGridLayout(TabReqOptimizer);
    lblReqArrival = Named<QLabel>(TabReqOptimizer, "lblReqArrival", "Target arrival");
    dtpReqArriveDate = Named(new QDateEdit(TabReqOptimizer), "dtpReqArriveDate");
    dtpReqArriveDate->setDisplayFormat(QStringLiteral("d. MMM yyyy"));
    dtpReqArriveTime = Named(new QTimeEdit(TabReqOptimizer), "dtpReqArriveTime");
    dtpReqArriveTime->setDisplayFormat(QStringLiteral("HH:mm"));
    opt->addWidget(lblReqArrival, 0, 0);
    opt->addWidget(dtpReqArriveDate, 0, 1);
    opt->addWidget(dtpReqArriveTime, 0, 2);
    chbReqMaxWaves =
        Named(new QCheckBox(QStringLiteral("Maximum wave height"), TabReqOptimizer), "chbReqMaxWaves");
    edtReqMaxWaves = ReadOnlyEdit(TabReqOptimizer, "edtReqMaxWaves");
    // Has the same range and start as the wave limit up-downs but does not wrap, so a step up at
    // 40 stays at 40.
    udReqMaxWaves = UpDown(TabReqOptimizer, "udReqMaxWaves", 0, 40, 16, false);
    opt->addWidget(chbReqMaxWaves, 1, 0);
    opt->addWidget(edtReqMaxWaves, 1, 1);
    opt->addWidget(udReqMaxWaves, 1, 2);
    opt->addWidget(Named<QLabel>(TabReqOptimizer, "lblReqSpeedMin", "Minimum speed"), 2, 0);
    edtReqSpeedMin = ReadOnlyEdit(TabReqOptimizer, "edtReqSpeedMin");
    udReqSpeedMin = UpDown(TabReqOptimizer, "udReqSpeedMin", 0, 400, 160, false);
    opt->addWidget(edtReqSpeedMin, 2, 1);
    opt->addWidget(udReqSpeedMin, 2, 2);
    opt->addWidget(Named<QLabel>(TabReqOptimizer, "lblReqSpeedMax", "Maximum speed"), 3, 0);
    edtReqSpeedMax = ReadOnlyEdit(TabReqOptimizer, "edtReqSpeedMax");
    // Starts at 190 against 160 for the minimum, so the initial speed range is not empty.
    udReqSpeedMax = UpDown(TabReqOptimizer, "udReqSpeedMax", 0, 400, 190, false);
    opt->addWidget(edtReqSpeedMax, 3, 1);
    opt->addWidget(udReqSpeedMax, 3, 2);
    opt->addWidget(Named<QLabel>(TabReqOptimizer, "lblReqAccuracy", "Accuracy"), 4, 0);
    cmbReqAccuracy = Named(new QComboBox(TabReqOptimizer), "cmbReqAccuracy");
    // A combo box selects the first entry added to it, so this one starts on Low until something
    // else is set.
    cmbReqAccuracy->addItems({QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")});
    opt->addWidget(cmbReqAccuracy, 4, 1, 1, 2);
    opt->addWidget(Named<QLabel>(TabReqOptimizer, "lblReqGeoSpread", "Geographic spread"), 5, 0);
    cmbReqGeoSpread = Named(new QComboBox(TabReqOptimizer), "cmbReqGeoSpread");
    cmbReqGeoSpread->addItems({QStringLiteral("Narrow"), QStringLiteral("Normal"), QStringLiteral("Wide")});
    opt->addWidget(cmbReqGeoSpread, 5, 1, 1, 2);
    PageControlReqSet->addTab(TabReqOptimizer, QStringLiteral("Optimizer settings"));

    TabReqCosts = Named(new QWidget(PageControlReqSet), "TabReqCosts");
    auto* costs = new QGridLayout(TabReqCosts);
    // The returned row is not needed, since nothing follows these four fields.
    AddEditFields(TabReqCosts, costs,
                  {{&edtReqFuelCosts, "edtReqFuelCosts", "Fuel cost /tonne", "lblReqFuelCosts"},
                   {&edtReqDayCosts, "edtReqDayCosts", "Day cost /24hrs", "lblReqDayCosts"},
                   {&edtReqEarlyCosts, "edtReqEarlyCosts", "Early arr. cost /24hrs", "lblReqEarlyCosts"},
                   {&edtReqLateCosts, "edtReqLateCosts", "Late arr. cost /24hrs", "lblReqLateCosts"}});
    PageControlReqSet->addTab(TabReqCosts, QStringLiteral("Costs"));

    auto* buttons = new QHBoxLayout;
    btnReqSend = Named<QPushButton>(p, "btnReqSend", "Send Request");
    btnReqCancel = Named<QPushButton>(p, "btnReqCancel", "Cancel");
    buttons->addStretch(1);
    buttons->addWidget(btnReqSend);
    buttons->addWidget(btnReqCancel);
    page->addLayout(buttons);

    // Connected after all ranges, start values and list entries are in place. Filling the priority
    // box, for one, changes its index from -1 to 0 and would otherwise run cmbReqPriorityChange in
    // the middle of building.
    connect(btnReqSend, &QPushButton::clicked, this, [this] { btnReqSendClick(); });
    connect(btnReqCancel, &QPushButton::clicked, this, [this] { btnReqCancelClick(); });
    connect(cmbReqPriority, &QComboBox::currentIndexChanged, this, [this] { cmbReqPriorityChange(); });
    connect(udReqMaxWaves, &QSpinBox::valueChanged, this, [this] { udReqMaxWavesClick(); });
    connect(udReqSpeedMin, &QSpinBox::valueChanged, this, [this] { udReqSpeedMinClick(); });
    connect(udReqSpeedMax, &QSpinBox::valueChanged, this, [this] { udReqSpeedMaxClick(); });
}

// The configured folder, else the service box's folder, else the demo folder in the program folder.
void TSWRoutingDlg::DecideExchangeFolder()
{
    const QString configured = exchangeFolder;
    if (!configured.isEmpty()) {
        exchangeFolder = configured;
        // File names are appended directly to this path, so it must end in a separator. D:/Data
        // becomes D:/Data/, while a path that already ends in either kind of slash stays
        // unchanged.
        if (!exchangeFolder.endsWith(QLatin1Char('/')) && !exchangeFolder.endsWith(QLatin1Char('\\')))
            exchangeFolder += QLatin1Char('/');
        // A configured path counts as demo when it contains the demo folder's name in any letter
        // case, so pointing the setting at that folder keeps demo mode on.
        demoMode = configured.contains(QStringLiteral("Routing Brenvik Directory"), Qt::CaseInsensitive);
        return;
    }
    const QString box = QStringLiteral("/Brenvik/Routing");
    // A missing folder, or a plain file of that name, fails this test and leads on to the demo
    // folder.
    if (QFileInfo(box).isDir()) {
        exchangeFolder = box + QLatin1Char('/');
        demoMode = false;
        return;
    }
    demoMode = true;
    exchangeFolder =
        QDir(ProgramFolderPath()).filePath(QStringLiteral("Routing Brenvik Directory")) + QLatin1Char('/');
    // Only the demo folder is created here; a configured folder is taken as given.
    QDir().mkpath(exchangeFolder);
}

bool TSWRoutingDlg::IsRequestPageActive() const
{
    return PageControlMain->currentWidget() == TabSheetRequest;
}

void TSWRoutingDlg::showEvent(QShowEvent* event)
{
    // The base class handles the event first, then FormShow does the window's own work.
    QWidget::showEvent(event);
    FormShow();
}

void TSWRoutingDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance when the window is minimised,
    // and does not count as closing. Only a hide asked for by the program runs FormHide.
    if (!event->spontaneous() && !closing_)
        FormHide();
}

void TSWRoutingDlg::SetActiveRoute(int slot)
{
    // RefreshOrHide uses the manager without a test of its own, so this check has to stay in both
    // of its callers.
    if (!RoutingManager())
        return;
    RoutingManager()->SetActiveSlot(slot);
    RefreshOrHide(slot);
    // Read back from the manager instead of copied from the argument, so the window follows the
    // slot the manager really has active.
    shownSlot = RoutingManager()->GetActiveSlot();
}

void TSWRoutingDlg::SwapRoutes()
{
    if (!RoutingManager())
        return;
    RoutingManager()->SwapSlots();
    // The slot number stays the same while its content may have changed, so the page is refreshed
    // or the window hidden by what that slot holds now.
    RefreshOrHide(shownSlot);
}

// Refreshes the window for a slot that has a route and hides it for one that has none. The graph
// page stays on the graph; from the table or request page the window goes to the tables.
void TSWRoutingDlg::RefreshOrHide(int slot)
{
    if (isVisible() && RoutingManager()->HasRoute(slot)) {
        if (PageControlMain->currentWidget() == TabSheetGraph)
            ShowGraph();
        else
            ShowTables();
    } else {
        // On a visible window this leads through hideEvent to FormHide; on one already hidden it
        // changes nothing.
        hide();
    }
}

// Shows the text in the main window's message panel with an OK button for the given number of
// seconds. Without a main window the message is dropped, so callers must not rely on it having
// been seen.
void TSWRoutingDlg::ShowInfoMessage(const std::string& line1, const std::string& line2, int seconds)
{
    if (MainWindow())
        MainWindow()->ShowMessagePanel(line1, line2, "OK", "", 0, false, seconds, 0);
}
