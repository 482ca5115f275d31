// The automatic route generation window: controls, showing and hiding, the stop list and its buttons.
#include "windows/routes/CRoutesDlg.h"
#include "common/NamedControl.h"
#include "common/OnScreenKeyboard.h"

#include "chartengine/MapView.h"
#include "common/GeoTexts.h"
#include "common/ScaleControls.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/Cp1252.h"
#include "sensors/OperatorKeypad.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

// Lets the operator build a list of stops (own ship, typed position or port) and hands the options
// for automatic routing to RoutesManager. FormShow resets the controls from the manager, the
// button handlers then edit `stops`, and FormHide clears the lists and the chart state again.
// After a change to the stops a handler redraws the grid with LayoutStopGrid, restores the
// selection, calls GeneratePreview and ends in UpdateStopButtons. UpdateStopButtons derives what
// is enabled from the present state, so it has to run last. The restriction buttons share their
// state with the chart through cursorModes, and ReleaseChartModes resets both sides together.
TCRoutesDlg* CRoutesDlg = nullptr;

namespace {

// Window heights without and with the page area at the bottom. SetHeight shows the pages only when
// it gets exactly kTallHeight, so a third height would leave them hidden.
constexpr int kShortHeight = 255;
constexpr int kTallHeight = 419;
constexpr int kWidth = 340;

// A checkable button holds its own open or closed state; handlers connected to clicked read
// isChecked() after Qt has already flipped it.
QPushButton* Toggle(QWidget* parent, const char* name, const char* caption)
{
    auto* b = Named(new QPushButton(QString::fromLatin1(caption), parent), name);
    b->setCheckable(true);
    return b;
}

// The glyph is an ordinary character that turns into a symbol only in the Webdings font: "4"
// points right, "5" up, "6" down and "r" is a cross. With another font the buttons would show the
// bare characters.
QPushButton* ArrowButton(QWidget* parent, const char* name, const char* glyph)
{
    auto* b = Named(new QPushButton(QString::fromLatin1(glyph), parent), name);
    b->setFont(QFont(QStringLiteral("Webdings"), 10));
    b->setFixedWidth(28);
    return b;
}

// The field text of a position part: FormatLatLon without the blank after the degree sign.
QString FieldText(std::int32_t units, bool longitude)
{
    char text[kGeoTextSize];
    QString s = FromCp1252(FormatLatLon(TenThousandthMinutes(units), text, longitude));
    // The search runs on the converted text, where the degree sign is the single character 0xB0.
    // The blank has to go because the input masks of edLat and edLon have no place for it, and
    // edLatChange expects the minutes to start at index 4.
    const int degree = s.indexOf(QChar(0xB0));
    if (degree >= 0 && degree + 1 < s.size() && s[degree + 1] == QLatin1Char(' '))
        s.remove(degree + 1, 1);
    return s;
}

// "%2d %2d%s %3d %2d%s": whole degrees and minutes of latitude and longitude, minutes cut.
std::string ShortName(GeoPoint p)
{
    const double lat = nrm2deg(p.lat), lon = nrm2deg(p.lon);
    // The parts are taken from the absolute values and the sign is kept for the letter alone;
    // otherwise half a degree south would lose its sign, since its whole degrees are 0.
    const double alat = std::fabs(lat), alon = std::fabs(lon);
    const int latDeg = static_cast<int>(alat), lonDeg = static_cast<int>(alon);
    // The cast cuts and does not round. Latitude 51.51 gives 0.51 * 60 = 30.6 and so 30 minutes;
    // with longitude -1.26 the text becomes "51 30N   1 15W".
    const int latMin = static_cast<int>((alat - latDeg) * 60.0),
              lonMin = static_cast<int>((alon - lonDeg) * 60.0);
    char text[64];
    std::snprintf(text, sizeof text, "%2d %2d%s %3d %2d%s", latDeg, latMin, lat < 0 ? "S" : "N", lonDeg,
                  lonMin, lon < 0 ? "W" : "E");
    return text;
}

// The draught is held in tenths: 85 stands for 8.5. Callers either multiply by 0.1 for the manager
// or compare it with a depth multiplied by 10.
double ShipDraughtTenths()
{
    return static_cast<double>(SetupParameters.draught);
}

} // namespace

// Gives other source files access to ShortName, which is local to this one because of the unnamed
// namespace.
std::string CRoutesShortName(GeoPoint p)
{
    return ShortName(p);
}

// Builds the controls, connects them, and only then fixes the heights and lays out the empty stop
// grid. CustomizeWindowHint switches off the default title bar buttons, so the window gets just
// the hints listed here. The controls are children of the window or of its panels, so Qt deletes
// them with it.
TCRoutesDlg::TCRoutesDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      job_(this)
{
    CRoutesDlg = this;
    setObjectName(QStringLiteral("CRoutesDlg"));
    setWindowTitle(QStringLiteral("Create new route with C-Routes"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    QFont compact = font();
    compact.setPointSize(8);
    setFont(compact);

    auto* top = new QGridLayout;
    LabelRouteName = Named(new QLabel(QStringLiteral("Route Name"), this), "LabelRouteName");
    EditRouteName = Named(new QLineEdit(this), "EditRouteName");
    SpeedButtonMore = Toggle(this, "SpeedButtonMore", "More Options...");
    SpeedButtonKey = Toggle(this, "SpeedButtonKey", "Keyboard");
    LabelRestrictions = Named(new QLabel(QStringLiteral("Restrictions"), this), "LabelRestrictions");
    SpdBtnNewRestrict = Toggle(this, "SpdBtnNewRestrict", "Add");
    SpdBtnDelRestrict = Toggle(this, "SpdBtnDelRestrict", "Del");
    top->addWidget(LabelRouteName, 0, 0);
    top->addWidget(EditRouteName, 0, 1, 1, 2);
    top->addWidget(SpeedButtonMore, 0, 3);
    top->addWidget(LabelRestrictions, 1, 0);
    top->addWidget(SpdBtnNewRestrict, 1, 1);
    top->addWidget(SpdBtnDelRestrict, 1, 2);
    top->addWidget(SpeedButtonKey, 1, 3);
    column->addLayout(top);

    GroupBoxAddStop = Named(new QGroupBox(QStringLiteral(" New Stop "), this), "GroupBoxAddStop");
    auto* stopGrid = new QGridLayout(GroupBoxAddStop);
    stopGrid->setContentsMargins(4, 2, 4, 2);
    RadioButtonToCurrent = Named(new QRadioButton(QStringLiteral("Present Vessel Position"), GroupBoxAddStop),
                                 "RadioButtonToCurrent");
    RadioButtonToSpecified =
        Named(new QRadioButton(QStringLiteral("Pos"), GroupBoxAddStop), "RadioButtonToSpecified");
    RadioButtonToPort =
        Named(new QRadioButton(QStringLiteral("Country"), GroupBoxAddStop), "RadioButtonToPort");
    ComboBoxToCountry = Named(new QComboBox(GroupBoxAddStop), "ComboBoxToCountry");
    LabelPort = Named(new QLabel(QStringLiteral("Port"), GroupBoxAddStop), "LabelPort");
    ComboBoxToPort = Named(new QComboBox(GroupBoxAddStop), "ComboBoxToPort");
    // The port box is editable because its text doubles as a search: with "ALL" chosen as country,
    // ComboBoxToCountryChange looks ports up by what is typed here.
    ComboBoxToPort->setEditable(true);
    SpeedButtonToPortInfo = Toggle(GroupBoxAddStop, "SpeedButtonToPortInfo", "Info");
    edLat = Named(new QLineEdit(GroupBoxAddStop), "edLat");
    edLon = Named(new QLineEdit(GroupBoxAddStop), "edLon");
    // The leading blank makes the latitude as long as the longitude, 13 characters. Degrees end
    // before index 3, minutes start at 4 and the hemisphere letter stands at 12 in both, which
    // edLatChange relies on. The ">" turns the typed letter into upper case, so "n" arrives as
    // "N".
    edLat->setInputMask(QString::fromUtf8(" 99\u00b099.999' >A"));
    edLon->setInputMask(QString::fromUtf8("999\u00b099.999' >A"));
    ButtonAddWP = ArrowButton(GroupBoxAddStop, "ButtonAddWP", "4");
    stopGrid->addWidget(RadioButtonToCurrent, 0, 0, 1, 3);
    stopGrid->addWidget(RadioButtonToSpecified, 1, 0);
    stopGrid->addWidget(edLat, 1, 1, 1, 2);
    stopGrid->addWidget(edLon, 1, 3, 1, 2);
    stopGrid->addWidget(ButtonAddWP, 1, 5);
    stopGrid->addWidget(RadioButtonToPort, 2, 0);
    stopGrid->addWidget(ComboBoxToCountry, 2, 1);
    stopGrid->addWidget(LabelPort, 2, 2);
    stopGrid->addWidget(ComboBoxToPort, 2, 3, 1, 2);
    stopGrid->addWidget(SpeedButtonToPortInfo, 2, 5);
    stopGrid->setHorizontalSpacing(2);
    column->addWidget(GroupBoxAddStop);

    auto* listRow = new QHBoxLayout;
    // The grid starts with one row and LayoutStopGrid never goes below that. An empty stop list
    // therefore still has a row that can be selected, which SelectedRow has to filter out.
    StringGridStops = Named(new QTableWidget(1, 2, this), "StringGridStops");
    StringGridStops->horizontalHeader()->hide();
    StringGridStops->verticalHeader()->hide();
    StringGridStops->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridStops->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridStops->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridStops->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGridStops->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridStops->verticalHeader()->setDefaultSectionSize(18);
    auto* side = new QVBoxLayout;
    ButtonSelUp = ArrowButton(this, "ButtonSelUp", "5");
    ButtonSelDown = ArrowButton(this, "ButtonSelDown", "6");
    ButtonSelDel = ArrowButton(this, "ButtonSelDel", "r");
    SpdBtnSelInfo = Toggle(this, "SpdBtnSelInfo", "Info");
    for (QWidget* w : {static_cast<QWidget*>(ButtonSelUp), static_cast<QWidget*>(ButtonSelDown),
                       static_cast<QWidget*>(ButtonSelDel), static_cast<QWidget*>(SpdBtnSelInfo)})
        side->addWidget(w);
    side->addStretch();
    listRow->addWidget(StringGridStops, 1);
    listRow->addLayout(side);
    column->addLayout(listRow, 1);

    PanelGenWait = Named(new QLabel(QStringLiteral("Generating Preview..."), this), "PanelGenWait");
    PanelGenWait->setAlignment(Qt::AlignCenter);
    PanelGenWait->setFrameShape(QFrame::Panel);
    PanelGenWait->hide();
    ProgressGenWait = Named(new QProgressBar(this), "ProgressGenWait");
    ProgressGenWait->setRange(0, 100);
    ProgressGenWait->hide();
    column->addWidget(PanelGenWait);
    column->addWidget(ProgressGenWait);

    auto* bottom = new QHBoxLayout;
    ButtonGenerate = Named(new QPushButton(QStringLiteral("CREATE ROUTE"), this), "ButtonGenerate");
    ButtonCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "ButtonCancel");
    bottom->addWidget(ButtonGenerate, 1);
    bottom->addWidget(ButtonCancel);
    column->addLayout(bottom);

    PageControl = Named(new QTabWidget(this), "PageControl");
    // With the tab bar hidden the pages can be changed only from code; OpenPage does this for the
    // toggle buttons.
    PageControl->tabBar()->hide();
    TabSheetInfo = Named(new QWidget(PageControl), "TabSheetInfo");
    TabSheetMore = Named(new QWidget(PageControl), "TabSheetMore");
    TabSheetKey = Named(new QWidget(PageControl), "TabSheetKey");
    PageControl->addTab(TabSheetInfo, QString());
    PageControl->addTab(TabSheetMore, QString());
    PageControl->addTab(TabSheetKey, QString());

    auto* infoColumn = new QVBoxLayout(TabSheetInfo);
    GroupBoxDetails = Named(new QGroupBox(QStringLiteral("Details for %s"), TabSheetInfo), "GroupBoxDetails");
    auto* details = new QGridLayout(GroupBoxDetails);
    // The label members are references to the class's pointers, so assigning row.label and
    // row.value in the loop below fills LabelCountry, ValueCountry and the rest directly.
    const struct {
        QLabel*& label;
        const char* name;
        const char* caption;
        QLabel*& value;
        const char* valueName;
    } rows[] = {{LabelCountry, "LabelCountry", "Country:", ValueCountry, "ValueCountry"},
                {LabelMaxDepth, "LabelMaxDepth", "Max Depth:", ValueMaxDepth, "ValueMaxDepth"},
                {LabelPortSize, "LabelPortSize", "Port Size:", ValuePortSize, "ValuePortSize"},
                {LabelWeb, "LabelWeb", "Web:", ValueWeb, "ValueWeb"},
                {LabelEmail, "LabelEmail", "Email:", ValueEmail, "ValueEmail"}};
    int r = 0;
    for (const auto& row : rows) {
        row.label = Named(new QLabel(QString::fromLatin1(row.caption), GroupBoxDetails), row.name);
        row.value = Named(new QLabel(GroupBoxDetails), row.valueName);
        details->addWidget(row.label, r, 0);
        details->addWidget(row.value, r++, 1);
    }
    const char* facilityNames[6] = {"LabelFixedCranes", "LabelMobileCranes", "LabelFloatingCranes",
                                    "LabelPilotage",    "LabelAssistTugs",   "LabelOilTerminal"};
    const char* facilityCaptions[6] = {"Fixed Cranes",        "Mobile Cranes", "Floating Cranes",
                                       "Pilotage Compulsory", "Assist Tugs",   "Oil Terminal"};
    for (int i = 0; i < 6; ++i) {
        Facilities[i] =
            Named(new QLabel(QString::fromLatin1(facilityCaptions[i]), GroupBoxDetails), facilityNames[i]);
        // After the loop above r is 5, so the six facility labels go two to a row below the text
        // rows. Label 3 lands in row 3 / 2 + 5 = 6 and column 2 + 1 = 3.
        details->addWidget(Facilities[i], i / 2 + r, 2 + i % 2);
        Facilities[i]->hide();
    }
    ButtonPortChart = Named(new QPushButton(QStringLiteral("Chart"), GroupBoxDetails), "ButtonPortChart");
    details->addWidget(ButtonPortChart, 0, 3);
    infoColumn->addWidget(GroupBoxDetails);

    auto* moreGrid = new QGridLayout(TabSheetMore);
    LabelPassages = Named(new QLabel(QStringLiteral("Passages Allowed"), TabSheetMore), "LabelPassages");
    CheckListBoxPassages = Named(new QListWidget(TabSheetMore), "CheckListBoxPassages");
    CheckBoxInshore =
        Named(new QCheckBox(QStringLiteral("Allow inshore route legs"), TabSheetMore), "CheckBoxInshore");
    CheckBoxRivers =
        Named(new QCheckBox(QStringLiteral("Allow river route legs"), TabSheetMore), "CheckBoxRivers");
    CheckBoxDeepwater = Named(new QCheckBox(QStringLiteral("Prioritize deep water route legs"), TabSheetMore),
                              "CheckBoxDeepwater");
    CheckBoxDefaultDev =
        Named(new QCheckBox(QStringLiteral("Use default lane width"), TabSheetMore), "CheckBoxDefaultDev");
    CheckBoxIgnoreDraft =
        Named(new QCheckBox(QStringLiteral("Ignore vessel draught"), TabSheetMore), "CheckBoxIgnoreDraft");
    moreGrid->addWidget(LabelPassages, 0, 0);
    moreGrid->addWidget(CheckListBoxPassages, 1, 0, 5, 1);
    // The five boxes take rows 1 to 5 of the second column, beside the passage list, which spans
    // the same five rows.
    int k = 1;
    for (QCheckBox* box :
         {CheckBoxInshore, CheckBoxRivers, CheckBoxDeepwater, CheckBoxDefaultDev, CheckBoxIgnoreDraft})
        moreGrid->addWidget(box, k++, 1);
    column->addWidget(PageControl);
    PageControl->hide();

    connect(RadioButtonToCurrent, &QRadioButton::toggled, this, [this] { UpdateStopButtons(); });
    connect(RadioButtonToSpecified, &QRadioButton::toggled, this, [this] { UpdateStopButtons(); });
    connect(RadioButtonToPort, &QRadioButton::toggled, this, [this] { UpdateStopButtons(); });
    connect(EditRouteName, &QLineEdit::textChanged, this, [this] { UpdateStopButtons(); });
    connect(edLat, &QLineEdit::textChanged, this, [this] { edLatChange(); });
    connect(edLon, &QLineEdit::textChanged, this, [this] { edLatChange(); });
    // activated fires on a choice by the user and not on setCurrentIndex, which is why FormShow
    // calls ComboBoxToCountryChange itself after setting the index.
    connect(ComboBoxToCountry, qOverload<int>(&QComboBox::activated), this,
            [this] { ComboBoxToCountryChange(); });
    connect(ComboBoxToPort, qOverload<int>(&QComboBox::activated), this, [this] { ComboBoxToPortSelect(); });
    connect(StringGridStops, &QTableWidget::itemSelectionChanged, this, [this] { UpdateStopButtons(); });
    // The toggle buttons and option boxes are connected to clicked, not toggled. Code can then
    // call setChecked on them without running their handlers, which OpenPage, OptionClicked and
    // ReleaseChartModes depend on.
    connect(SpeedButtonMore, &QPushButton::clicked, this, [this] { SpeedButtonMoreClick(); });
    connect(SpeedButtonKey, &QPushButton::clicked, this, [this] { SpeedButtonKeyClick(); });
    connect(SpeedButtonToPortInfo, &QPushButton::clicked, this, [this] { SpeedButtonToPortInfoClick(); });
    connect(SpdBtnSelInfo, &QPushButton::clicked, this, [this] { SpdBtnSelInfoClick(); });
    connect(CheckBoxInshore, &QCheckBox::clicked, this, [this] { CheckBoxInshoreClick(); });
    connect(CheckBoxRivers, &QCheckBox::clicked, this, [this] { CheckBoxRiversClick(); });
    connect(CheckBoxDeepwater, &QCheckBox::clicked, this, [this] { CheckBoxDeepwaterClick(); });
    connect(CheckBoxDefaultDev, &QCheckBox::clicked, this, [this] { CheckBoxDefaultDevClick(); });
    connect(CheckBoxIgnoreDraft, &QCheckBox::clicked, this, [this] { CheckBoxIgnoreDraftClick(); });
    connect(ButtonAddWP, &QPushButton::clicked, this, [this] { ButtonAddWPClick(); });
    connect(ButtonSelUp, &QPushButton::clicked, this, [this] { ButtonSelUpClick(); });
    connect(ButtonSelDown, &QPushButton::clicked, this, [this] { ButtonSelDownClick(); });
    connect(ButtonSelDel, &QPushButton::clicked, this, [this] { ButtonSelDelClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    connect(SpdBtnNewRestrict, &QPushButton::clicked, this, [this] { SpdBtnNewRestrictClick(); });
    connect(SpdBtnDelRestrict, &QPushButton::clicked, this, [this] { SpdBtnDelRestrictClick(); });
    connect(ButtonGenerate, &QPushButton::clicked, this, [this] { ButtonGenerateClick(); });
    connect(ButtonPortChart, &QPushButton::clicked, this, [this] { ButtonPortChartClick(); });
    // itemChanged also fires when code sets a check state. fillingPassages_ keeps the filling of
    // the list in FormShow from being taken for clicks by the user.
    connect(CheckListBoxPassages, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!fillingPassages_)
            CheckListBoxPassagesClickCheck(CheckListBoxPassages->row(item));
    });
    connect(CheckListBoxPassages, &QListWidget::currentRowChanged, this,
            [this] { CheckListBoxPassagesClick(); });
    BuildKeyboards();
    for (QWidget* w :
         {static_cast<QWidget*>(EditRouteName), static_cast<QWidget*>(ComboBoxToCountry),
          static_cast<QWidget*>(ComboBoxToPort), static_cast<QWidget*>(edLat), static_cast<QWidget*>(edLon)})
        w->installEventFilter(this);
    // Compact rows, so the top panel fits its height.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w) ||
            qobject_cast<QRadioButton*>(w))
            w->setFixedHeight(20);
    stopGrid->setVerticalSpacing(1);
    top->setVerticalSpacing(1);
    StringGridStops->setMinimumHeight(36);
    setFixedWidth(kWidth);
    // Also hides the page area, since the height is not the tall one.
    SetHeight(kShortHeight);
    LayoutStopGrid();
}

// destroying_ is set first so that a hide event arriving during destruction does not run FormHide
// on a half-dismantled window. The global pointer is cleared only if it still refers to this
// object, because the constructor of a second window would have redirected it.
TCRoutesDlg::~TCRoutesDlg()
{
    destroying_ = true;
    job_.Cancel();
    if (CRoutesDlg == this)
        CRoutesDlg = nullptr;
}

// Keeps the page area and the height in step: the pages are visible exactly while the window is
// tall. Changing the height elsewhere would break that pairing.
void TCRoutesDlg::SetHeight(int height)
{
    PageControl->setVisible(height == kTallHeight);
    setFixedHeight(height);
}

void TCRoutesDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// The cleanup hangs on the hide event, so it runs however the window gets hidden, whether by the
// Cancel button, the title bar or other code.
void TCRoutesDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!destroying_)
        FormHide();
}

// Brings the window to a fresh state each time it is shown. The toolbar button and the visible
// flag are set even when the manager is absent or not initialised; in that case the controls keep
// what they had.
void TCRoutesDlg::FormShow()
{
    if (auto* main = MainWindow()) {
        main->ArrangeToolWindows();
        if (QAbstractButton* button = main->Control(MainControl::btnCRoutes).top)
            button->setChecked(true);
    }
    cursorModes.ChartTools.cRoutesVisible = true;
    CRoutesManager* m = RoutesManager;
    if (!m || !m->Initialised())
        return;
    // Converts from tenths, so a draught of 85 is passed on as 8.5. DraughtChanged repeats the
    // same two calls while the window is open.
    m->SetDraught(ShipDraughtTenths() * 0.1);
    m->UpdateSettings();
    SetHeight(kShortHeight);
    EditRouteName->clear();
    // The chart's centre is offered as the first position to type over. Without a map the position
    // becomes 0/0, which UpdateStopButtons treats as not given.
    if (g_map) {
        double scale = 0.0, rotation = 0.0;
        GeoPoint centre;
        g_map->GetState(&scale, &centre.lon, &centre.lat, &rotation, nullptr);
        SetPositionFields(centre);
    } else {
        specifiedPosition = {};
    }
    detailsPosition = {};
    // No real index equals -1, so the ComboBoxToCountryChange call below sees a change, empties
    // the port box and, with no search text left, returns without asking for ports.
    lastCountryIndex = -1;
    lastPortIndex = -1;
    RadioButtonToSpecified->setText(QStringLiteral("Pos"));
    RadioButtonToPort->setChecked(true);
    for (QPushButton* b : {SpeedButtonToPortInfo, SpeedButtonMore, SpeedButtonKey})
        b->setChecked(false);
    CheckBoxInshore->setChecked(m->UseInshore);
    CheckBoxRivers->setChecked(m->UseRivers);
    CheckBoxDeepwater->setChecked(m->UseDeepwater);
    // This box shows the opposite of the manager's setting: checked means default lane width, so
    // UseDeviation is off. CheckBoxDefaultDevClick inverts it again on the way back.
    CheckBoxDefaultDev->setChecked(!m->UseDeviation);
    CheckBoxIgnoreDraft->setChecked(m->IgnoreDraft);
    std::vector<std::string> countries;
    // Index 0 is always "ALL" in a filled list and the real countries start at 1;
    // ComboBoxToCountryChange tests for that index, so "ALL" must stay first. If the query fails,
    // the previous list is kept.
    if (m->GetCountries(&countries) == S_OK) {
        ComboBoxToCountry->clear();
        ComboBoxToCountry->addItem(QStringLiteral("ALL"));
        for (const std::string& c : countries)
            ComboBoxToCountry->addItem(FromCp1252(c));
    }
    // Must be emptied before ComboBoxToCountryChange, which prefers typedSearch to the box's text;
    // a leftover search would otherwise start a port query at once.
    typedSearch.clear();
    searchLength = 0;
    ComboBoxToCountry->setCurrentIndex(0);
    ComboBoxToCountryChange();
    passages.clear();
    fillingPassages_ = true;
    CheckListBoxPassages->clear();
    // Items are added in the order of `passages`, so a row number in the list is also the index of
    // its passage. Sorting the list would break this.
    if (m->GetPassages(&passages) == S_OK)
        for (const TCRoutesPassage& p : passages) {
            auto* item = new QListWidgetItem(FromCp1252(p.name), CheckListBoxPassages);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(p.allowed ? Qt::Checked : Qt::Unchecked);
        }
    fillingPassages_ = false;
    ComboBoxToPort->setFocus();
    OperatorKeypad.PanelEntryMode = 2;
    // Comes before UpdateStopButtons, which enables the Del button by whether the manager still
    // has restrictions.
    m->ClearRestrictions();
    ReleaseChartModes();
    LayoutStopGrid();
    UpdateStopButtons();
    mainWindowState.ChartRedrawRequest = true;
}

// Ends adding and deleting restrictions on both sides, the buttons and the shared cursor state.
// CursorActionMode is reset only when it is 7, the mode that goes with the Del button here;
// another value belongs to a different tool and must survive.
void TCRoutesDlg::ReleaseChartModes()
{
    SpdBtnNewRestrict->setChecked(false);
    SpdBtnDelRestrict->setChecked(false);
    cursorModes.ChartTools.cRoutesAddDown = false;
    cursorModes.ChartTools.cRoutesDelDown = false;
    cursorModes.CRoutesPointStep = -1;
    if (cursorModes.CursorActionMode == 7)
        cursorModes.CursorActionMode = 0;
}

// Undoes what showing and using the window has set up. The running job is cancelled before the
// stops are cleared, and creating_ is dropped so that the create button is not still blocked the
// next time the window opens.
void TCRoutesDlg::FormHide()
{
    job_.Cancel();
    creating_ = false;
    ShowGenerating(false);
    if (auto* main = MainWindow()) {
        main->ArrangeToolWindows();
        if (QAbstractButton* button = main->Control(MainControl::btnCRoutes).top)
            button->setChecked(false);
    }
    cursorModes.ChartTools.cRoutesVisible = false;
    ports.clear();
    stops.clear();
    LayoutStopGrid();
    OperatorKeypad.PanelEntryMode = 0;
    if (CRoutesManager* m = RoutesManager) {
        // The outline and the preview legs live in the manager and would outlast the window, so
        // they are emptied here before the redraw is requested.
        m->passageOutline.clear();
        m->passageOutlineShown = false;
        m->previewLegs.clear();
        m->ClearRestrictions();
    }
    ReleaseChartModes();
    mainWindowState.ChartRedrawRequest = true;
}

// Refills the port list, either by country or, for "ALL", by the search text. The ports vector and
// the port box are always refilled together, because the box's index is later used as an index
// into ports.
void TCRoutesDlg::ComboBoxToCountryChange()
{
    const int i = ComboBoxToCountry->currentIndex();
    // Choosing the same country again needs no new query. Index 0 is let through, since under
    // "ALL" the search text may have changed while the index has not.
    if (i == lastCountryIndex && i != 0)
        return;
    // On the change from a country to "ALL" the name left in the box is removed, so that it is not
    // taken as a search.
    if (i <= 0 && lastCountryIndex != 0) {
        ComboBoxToPort->clear();
        ComboBoxToPort->setEditText(QString());
    }
    const QString search = typedSearch.isEmpty() ? ComboBoxToPort->currentText() : typedSearch;
    // Under "ALL" fewer than three characters are too few to search: "RO" ends here, while "ROT"
    // goes on to GetPorts below. The index is still remembered, so the next call does not clear
    // the box under the user's typing.
    if (i <= 0 && search.size() < 3) {
        lastCountryIndex = 0;
        return;
    }
    // The open details belong to a port from the list that is about to be replaced.
    if (SpeedButtonToPortInfo->isChecked()) {
        SpeedButtonToPortInfo->setChecked(false);
        SetHeight(kShortHeight);
    }
    lastCountryIndex = i;
    ComboBoxToPort->setCurrentIndex(-1);
    ports.clear();
    CRoutesManager* m = RoutesManager;
    if (m) {
        if (i <= 0) {
            if (search.size() == 3)
                m->GetPorts(&ports, {}, ToCp1252(search));
        } else {
            m->GetPorts(&ports, ToCp1252(ComboBoxToCountry->itemText(i)), {});
        }
    }
    FillPortBox();
    UpdateStopButtons();
}

// Picking a port also picks the port radio button, so Add takes the port and not a position chosen
// earlier. An open details page is closed because it describes the previous port.
void TCRoutesDlg::ComboBoxToPortSelect()
{
    if (ComboBoxToPort->count() == 0)
        return;
    lastPortIndex = ComboBoxToPort->currentIndex();
    if (SpeedButtonToPortInfo->isChecked()) {
        SpeedButtonToPortInfo->setChecked(false);
        SetHeight(kShortHeight);
    }
    RadioButtonToPort->setChecked(true);
    UpdateStopButtons();
}

// Reads the fields by the fixed places of their input masks. " 51°30.600' S" yields 51 and 30.600,
// so 51 + 0.51 = 51.51 and then -51.51. An incomplete field resets the position to 0/0, which
// keeps the Add button disabled for this choice.
void TCRoutesDlg::edLatChange()
{
    const QString lat = edLat->text(), lon = edLon->text();
    // One flag for each of the four numbers, as a part that is still blank fails to convert. The
    // check below needs all four and both hemisphere letters.
    bool ok[4] = {};
    double latDeg = lat.mid(1, 2).toInt(&ok[0]) + lat.mid(4, 6).toDouble(&ok[1]) / 60.0;
    double lonDeg = lon.mid(0, 3).toInt(&ok[2]) + lon.mid(4, 6).toDouble(&ok[3]) / 60.0;
    // The length test guards the index: the letter stands at 12, so a text needs at least 13
    // characters.
    const QChar ns = lat.size() >= 13 ? lat[12] : QChar(), ew = lon.size() >= 13 ? lon[12] : QChar();
    const bool hemispheres = (ns == QLatin1Char('N') || ns == QLatin1Char('S')) &&
                             (ew == QLatin1Char('E') || ew == QLatin1Char('W'));
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || !hemispheres) {
        specifiedPosition = {};
    } else {
        // The sign is applied only after the minutes have been added. Negating the degrees first
        // would turn 51°30' S into -50.5 instead of -51.5.
        if (ns == QLatin1Char('S'))
            latDeg = -latDeg;
        if (ew == QLatin1Char('W'))
            lonDeg = -lonDeg;
        // Longitude comes first in the position, unlike the order of the fields on screen.
        specifiedPosition = {deg2nrm(lonDeg), deg2nrm(latDeg)};
    }
    UpdateStopButtons();
}

void TCRoutesDlg::SetPositionFields(GeoPoint position)
{
    edLat->setText(FieldText(position.lat, false));
    edLon->setText(FieldText(position.lon, true));
    // Must follow both setText calls. Each of them triggers edLatChange, which overwrites the
    // position with the one read back from the text, limited to its digits; this line restores the
    // exact value.
    specifiedPosition = position;
    UpdateStopButtons();
}

// Handles the part shared by the page buttons. Returns false when the button has just been
// released, with the window already shrunk. On true the page is selected but the height is left to
// the caller, which may first need to fetch the details to show.
bool TCRoutesDlg::OpenPage(QPushButton* button, QWidget* page)
{
    if (!button->isChecked()) {
        SetHeight(kShortHeight);
        return false;
    }
    // At most one of these four stays down, yet all may be up, which stands for no page. The
    // others are released without running their click handlers.
    for (QPushButton* other : {SpeedButtonMore, SpeedButtonKey, SpeedButtonToPortInfo, SpdBtnSelInfo})
        if (other != button)
            other->setChecked(false);
    PageControl->setCurrentWidget(page);
    return true;
}

void TCRoutesDlg::SpeedButtonMoreClick()
{
    if (OpenPage(SpeedButtonMore, TabSheetMore)) {
        SetHeight(kTallHeight);
        return;
    }
    // Reached when the button is released: the passage outline belongs to the options page, so it
    // leaves the chart with it.
    if (CRoutesManager* m = RoutesManager) {
        m->passageOutline.clear();
        m->passageOutlineShown = false;
        mainWindowState.ChartRedrawRequest = true;
    }
}

void TCRoutesDlg::SpeedButtonKeyClick()
{
    if (OpenPage(SpeedButtonKey, TabSheetKey)) {
        SetHeight(kTallHeight);
        // The Norwegian keyboard for the Norwegian language, the British one otherwise.
        const bool norwegian =
            MainWindow() &&
            FromCp1252(CurrentLanguageName).compare(QLatin1String("norsk"), Qt::CaseInsensitive) == 0;
        iKeyBoard2->setVisible(norwegian);
        iKeyBoard1->setVisible(!norwegian);
    }
}

void TCRoutesDlg::SpeedButtonToPortInfoClick()
{
    if (!OpenPage(SpeedButtonToPortInfo, TabSheetInfo))
        return;
    TCRoutesPortDetails details;
    const QString name = ComboBoxToPort->currentText();
    if (RoutesManager && !name.isEmpty() && RoutesManager->GetPortDetails(ToCp1252(name), &details) == S_OK) {
        ShowPortDetails(details);
        SetHeight(kTallHeight);
    }
}

void TCRoutesDlg::SpdBtnSelInfoClick()
{
    if (!OpenPage(SpdBtnSelInfo, TabSheetInfo))
        return;
    // Only ports (kind 2) have details. They are looked up by listText, which holds the full port
    // name; shortName is cut to 14 characters and might not match.
    const int row = SelectedRow();
    TCRoutesPortDetails details;
    if (RoutesManager && row >= 0 && stops[static_cast<std::size_t>(row)].kind == 2 &&
        RoutesManager->GetPortDetails(stops[static_cast<std::size_t>(row)].listText, &details) == S_OK) {
        ShowPortDetails(details);
        SetHeight(kTallHeight);
    }
}

// Passes one option to the manager through the given setter. If the setter refuses, the box is
// flipped back to the old state, and as that emits no click the handler is not entered again. A
// successful change is followed by a new preview.
void TCRoutesDlg::OptionClicked(QCheckBox* box, bool (CRoutesManager::*set)(bool), bool inverted)
{
    CRoutesManager* m = RoutesManager;
    if (!m)
        return;
    // Comparing with `inverted` flips the value when it is true: the default lane width box
    // checked gives true != true, so deviation is switched off.
    const bool on = box->isChecked() != inverted;
    if (!(m->*set)(on)) {
        box->setChecked(!box->isChecked());
        return;
    }
    // Ignoring the draught changes the stop markers and with them whether a route may be created,
    // so the grid and the buttons are renewed. The other options do not affect them.
    if (box == CheckBoxIgnoreDraft) {
        LayoutStopGrid();
        UpdateStopButtons();
    }
    GeneratePreview();
}

void TCRoutesDlg::CheckBoxInshoreClick()
{
    OptionClicked(CheckBoxInshore, &CRoutesManager::SetUseInshore, false);
}

void TCRoutesDlg::CheckBoxRiversClick()
{
    OptionClicked(CheckBoxRivers, &CRoutesManager::SetUseRivers, false);
}

void TCRoutesDlg::CheckBoxDeepwaterClick()
{
    OptionClicked(CheckBoxDeepwater, &CRoutesManager::SetUseDeepwater, false);
}

void TCRoutesDlg::CheckBoxDefaultDevClick()
{
    OptionClicked(CheckBoxDefaultDev, &CRoutesManager::SetUseDeviation, true);
}

void TCRoutesDlg::CheckBoxIgnoreDraftClick()
{
    OptionClicked(CheckBoxIgnoreDraft, &CRoutesManager::SetIgnoreDraft, false);
}

// Builds a stop from the chosen radio button and appends it at the end: kind 0 is the own ship, 1
// a typed position, 2 a port. Without a valid port selection nothing is added.
void TCRoutesDlg::ButtonAddWPClick()
{
    TCRoutesStop stop;
    if (RadioButtonToCurrent->isChecked()) {
        stop.kind = 0;
        // The stop keeps the position of this moment and does not follow the ship afterwards.
        stop.position = SharedTables.OwnShipPosition;
        stop.listText = ToCp1252(RadioButtonToCurrent->text());
    } else if (RadioButtonToSpecified->isChecked()) {
        stop.kind = 1;
        stop.position = specifiedPosition;
        char lat[kGeoTextSize], lon[kGeoTextSize];
        stop.listText = std::string(FormatLatLon(TenThousandthMinutes(stop.position.lat), lat, false)) +
                        "  " + FormatLatLon(TenThousandthMinutes(stop.position.lon), lon, true);
    } else {
        // The index in the box is the index in ports. It is -1 while the text matches no
        // selection, so the range is checked before use.
        const int i = ComboBoxToPort->currentIndex();
        if (i < 0 || i >= static_cast<int>(ports.size()))
            return;
        const TCRoutesPort& port = ports[static_cast<std::size_t>(i)];
        stop.kind = 2;
        stop.position = port.position;
        stop.shortName = port.name.substr(0, 14);
        stop.listText = port.name;
        TCRoutesPortDetails details;
        // A depth of 0.0 from the manager counts as not known, and the stop then keeps its initial
        // maxDepth rather than being marked too shallow.
        if (RoutesManager && RoutesManager->GetPortDetails(port.name, &details) == S_OK &&
            details.maxDepth != 0.0)
            stop.maxDepth = details.maxDepth;
    }
    if (stop.kind != 2)
        stop.shortName = ShortName(stop.position);
    stops.push_back(stop);
    LayoutStopGrid();
    // The new row exists only after LayoutStopGrid has raised the row count, so the selection has
    // to come second.
    SelectRow(static_cast<int>(stops.size()) - 1);
    // Clears the choice, so with the port button active Add stays disabled until another port is
    // picked.
    ComboBoxToPort->setCurrentIndex(-1);
    GeneratePreview();
    UpdateStopButtons();
}

// Returns an index that is valid for stops, or -1. The range check matters for an empty list,
// where the grid still shows one selectable row.
int TCRoutesDlg::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = StringGridStops->selectedRanges();
    if (ranges.isEmpty())
        return -1;
    const int row = ranges.first().topRow();
    return row >= 0 && row < static_cast<int>(stops.size()) ? row : -1;
}

// A row out of range leaves nothing selected; ButtonSelDelClick uses this by passing -1 after
// deleting the first stop.
void TCRoutesDlg::SelectRow(int row)
{
    StringGridStops->clearSelection();
    if (row >= 0 && row < StringGridStops->rowCount())
        StringGridStops->selectRow(row);
}

void TCRoutesDlg::ButtonSelUpClick()
{
    const int row = SelectedRow();
    // Covers both no selection (-1) and the first row (0), which cannot move up.
    if (row < 1)
        return;
    std::swap(stops[static_cast<std::size_t>(row)], stops[static_cast<std::size_t>(row) - 1]);
    LayoutStopGrid();
    SelectRow(row - 1);
    GeneratePreview();
    UpdateStopButtons();
}

void TCRoutesDlg::ButtonSelDownClick()
{
    const int row = SelectedRow();
    if (row < 0 || row + 1 >= static_cast<int>(stops.size()))
        return;
    std::swap(stops[static_cast<std::size_t>(row)], stops[static_cast<std::size_t>(row) + 1]);
    LayoutStopGrid();
    // The selection follows the moved stop, so repeated clicks carry the same stop further down.
    SelectRow(row + 1);
    GeneratePreview();
    UpdateStopButtons();
}

void TCRoutesDlg::ButtonSelDelClick()
{
    int row = SelectedRow();
    // A single stop can be deleted without being selected.
    if (stops.size() == 1)
        row = 0;
    if (row < 0)
        return;
    stops.erase(stops.begin() + row);
    LayoutStopGrid();
    // Selects the stop above the deleted one: removing row 2 of three leaves row 1 selected,
    // removing row 0 leaves no selection.
    SelectRow(row - 1);
    GeneratePreview();
    UpdateStopButtons();
}

void TCRoutesDlg::ButtonCancelClick()
{
    // Hiding is enough, since hideEvent calls FormHide, which cancels the job and clears the
    // lists.
    hide();
}

// True for marker 2 alone, so a stop of unknown depth, or any stop while the draught is ignored,
// does not prevent a route.
bool TCRoutesDlg::TooShallow(const TCRoutesStop& stop) const
{
    return StopMarker(stop) == 2;
}

// 0 deep enough, 1 depth unknown or the draught ignored, 2 too shallow.
int TCRoutesDlg::StopMarker(const TCRoutesStop& stop) const
{
    // -1.0 stands for an unknown depth and must be tested first; as a number it would compare as
    // shallower than the ship.
    if (stop.maxDepth == -1.0)
        return 1;
    // Both sides are in tenths. A draught of 85 fits a depth of 9.0 (90) but not 8.0 (80);
    // equality counts as deep enough.
    if (ShipDraughtTenths() <= stop.maxDepth * 10.0)
        return 0;
    return RoutesManager && RoutesManager->Initialised() && !RoutesManager->IgnoreDraft ? 2 : 1;
}

// Rebuilds the grid completely from stops. It must be called after a change to the list, the
// draught or the ignore option, because the numbers and red markers are computed here and not kept
// up to date otherwise.
void TCRoutesDlg::LayoutStopGrid()
{
    // From six stops on the scroll bar's width is taken off the text column. With a grid 300 wide
    // and five stops the column gets 300 - 0 - 29 = 271; the lower limit of 20 keeps it usable
    // while the grid is still narrow.
    const int scroll = stops.size() >= 6 ? StringGridStops->verticalScrollBar()->sizeHint().width() : 0;
    StringGridStops->setColumnWidth(0, 22);
    StringGridStops->setColumnWidth(1, std::max(20, StringGridStops->width() - scroll - 29));
    StringGridStops->clearContents();
    StringGridStops->setRowCount(std::max<int>(1, static_cast<int>(stops.size())));
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const TCRoutesStop& s = stops[i];
        const int marker = StopMarker(s);
        auto* number = new QTableWidgetItem(QString::number(i + 1));
        // The marker travels with the item, so code that has only the item can read it without
        // computing the depth check again.
        number->setData(Qt::UserRole, marker);
        if (marker == 2)
            number->setForeground(Qt::red);
        StringGridStops->setItem(static_cast<int>(i), 0, number);
        StringGridStops->setItem(static_cast<int>(i), 1, new QTableWidgetItem(FromCp1252(s.listText)));
    }
}

// Sets the enabled states from the present data. It also changes state: it can release the
// restriction buttons and end their chart modes, so it is more than a repaint.
void TCRoutesDlg::UpdateStopButtons()
{
    const int row = SelectedRow();
    const int count = static_cast<int>(stops.size());
    const bool valid = row >= 0;
    SpdBtnSelInfo->setEnabled(valid && stops[static_cast<std::size_t>(row)].kind == 2);
    ButtonSelUp->setEnabled(valid && count >= 2 && row != 0);
    ButtonSelDown->setEnabled(valid && count >= 2 && row != count - 1);
    ButtonSelDel->setEnabled(valid);
    CRoutesManager* m = RoutesManager;
    const bool haveRestrictions = m && !m->restrictions.empty();
    // Deleting needs something to delete and must not overlap with adding. In the other case the
    // button is released and its cursor mode 7 ended, so the chart does not stay in a mode whose
    // button is disabled.
    if (!SpdBtnNewRestrict->isChecked() && haveRestrictions) {
        SpdBtnDelRestrict->setEnabled(true);
    } else {
        SpdBtnDelRestrict->setEnabled(false);
        SpdBtnDelRestrict->setChecked(false);
        cursorModes.ChartTools.cRoutesDelDown = false;
        if (cursorModes.CursorActionMode == 7)
            cursorModes.CursorActionMode = 0;
    }
    // The reverse lock: while Del is down, Add is released and disabled. Together with the test
    // above, the two are never both down afterwards.
    if (SpdBtnDelRestrict->isChecked()) {
        SpdBtnNewRestrict->setChecked(false);
        SpdBtnNewRestrict->setEnabled(false);
        cursorModes.ChartTools.cRoutesAddDown = false;
        cursorModes.CRoutesPointStep = -1;
    } else {
        SpdBtnNewRestrict->setEnabled(true);
    }
    // Longitude and latitude both 0 means that no position is known; one of them being 0 is still
    // a valid position.
    const bool own = !(SharedTables.OwnShipPosition.lon == 0 && SharedTables.OwnShipPosition.lat == 0);
    const bool specified = !(specifiedPosition.lon == 0 && specifiedPosition.lat == 0);
    const int port = ComboBoxToPort->currentIndex();
    ButtonAddWP->setEnabled(
        (RadioButtonToCurrent->isChecked() && own) ||
        (RadioButtonToPort->isChecked() && port >= 0 && port < static_cast<int>(ports.size())) ||
        (RadioButtonToSpecified->isChecked() && specified));
    bool create = false;
    if (count == 1) {
        const TCRoutesStop& s = stops[0];
        // One stop is enough only if it is a port, does not lie exactly at the own ship's position
        // and is not too shallow.
        create = s.kind == 2 && !(s.position == SharedTables.OwnShipPosition) && !TooShallow(s);
    } else if (count >= 2) {
        bool differs = false, shallow = false;
        // At least one stop must differ from the first, so A, A, A is refused while A, B, A
        // passes. Depth counts for ports only; a shallow port anywhere in the list blocks the
        // route.
        for (const TCRoutesStop& s : stops) {
            differs = differs || !(s.position == stops[0].position);
            shallow = shallow || (s.kind == 2 && TooShallow(s));
        }
        create = differs && !shallow;
    }
    ButtonGenerate->setEnabled(create && !creating_);
}

// Does nothing while the window is hidden, as FormShow passes the current draught on when it
// opens. The manager is updated before the markers are redrawn and a new preview is requested.
void TCRoutesDlg::DraughtChanged()
{
    CRoutesManager* m = RoutesManager;
    if (!isVisible() || !m || !m->Initialised())
        return;
    m->SetDraught(ShipDraughtTenths() * 0.1);
    m->UpdateSettings();
    LayoutStopGrid();
    UpdateStopButtons();
    GeneratePreview();
}

// Takes over changes made on the chart side: when a mode flag has been cleared there, its button
// comes up too. It only releases buttons and never presses them; UpdateStopButtons then adjusts
// what is enabled.
void TCRoutesDlg::FollowChartModes()
{
    if (!isVisible())
        return;
    if (!cursorModes.ChartTools.cRoutesAddDown)
        SpdBtnNewRestrict->setChecked(false);
    if (!cursorModes.ChartTools.cRoutesDelDown)
        SpdBtnDelRestrict->setChecked(false);
    UpdateStopButtons();
}

// The bar goes back to 0 at the start, so the progress of the previous run does not show.
void TCRoutesDlg::ShowGenerating(bool on)
{
    PanelGenWait->setVisible(on);
    ProgressGenWait->setVisible(on);
    if (on)
        ProgressGenWait->setValue(0);
}
