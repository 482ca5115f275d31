// The piracy incident panel.
#include "tools/PiracyInfo.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/NamedControl.h"
#include "platform/win/Cp1252.h"
#include "senc/SdkVersions.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace {

// Day 0 of the OLE date count. Incident dates and the view's period are both numbers of days from
// here, so 1 January 1900 is 2.
const QDate kOleEpoch(1899, 12, 30);

double OleDate(const QDate& date)
{
    return static_cast<double>(kOleEpoch.daysTo(date));
}

// The whole days and the fraction of a day are converted apart, the fraction rounded to the
// nearest millisecond: 2.75 gives 1 January 1900, 18:00. Working in UTC keeps daylight-saving
// changes from shifting the time.
QDateTime FromOle(double value)
{
    const double days = std::floor(value);
    const auto ms = static_cast<qint64>(std::llround((value - days) * 86400000.0));
    return QDateTime(kOleEpoch.addDays(static_cast<qint64>(days)), QTime(0, 0), Qt::UTC).addMSecs(ms);
}

QString SelectText(bool none)
{
    return FromCp1252(LanguageText("PiracyInfo", none ? 21 : 20, none ? "Select None" : "Select All"));
}

// The number goes in by plain text replacement, so a translation that lacks %d simply shows no
// number.
QString LatestWeeks(int weeks)
{
    return FromCp1252(LanguageText("PiracyInfo", 22, "Latest %d weeks"))
        .replace(QStringLiteral("%d"), QString::number(weeks));
}

int ScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a height of 768 is assumed.
    return screen ? screen->geometry().height() : 768;
}

// Check boxes in their rows: types 1 and 2, 3 and 4, 6 and 7, 5 and 8.
constexpr int kTypeRow[8] = {0, 0, 1, 1, 3, 2, 2, 3};
// Indexed by type - 1 together with the row table: type 8 has row 3 and column 1, so its box lands
// at x 8 + 140 = 148 and y 18 + 72 = 90.
constexpr int kTypeColumn[8] = {0, 1, 0, 1, 0, 0, 1, 1};
const char* const kTypeCaptions[8] = {
    "Hijack", "Kidnapping",       "Armed robbery",      "Armed assault",
    "Theft",  "Attempted attack", "Attempted boarding", "Suspicious approach"};

} // namespace

QString PiracyTypeName(std::int32_t type)
{
    static const char* const names[8] = {
        "Hijack", "Kidnapping",       "Armed Robbery",      "Armed Assault",
        "Theft",  "Attempted Attack", "Attempted Boarding", "Suspicious Approach"};
    // The range is tested before the lookup, since the number comes from incident data and indexes
    // an array of eight.
    return type >= 1 && type <= 8 ? QString::fromLatin1(names[type - 1]) : QStringLiteral("Unknown Type");
}

QString PiracyVesselLine(const TMapPiracy& incident)
{
    QString text;
    // Adds one labelled value and skips an empty one. "Vessel " goes in only before the first
    // value present, so an incident with just the type Tanker starts "Vessel Type: Tanker".
    const auto part = [&text](const std::string& value, const char* label) {
        if (value.empty())
            return;
        if (text.isEmpty())
            text += QStringLiteral("Vessel ");
        text += QLatin1String(label) + FromCp1252(value) + QString(9, QLatin1Char(' '));
    };
    part(incident.vesselName, "Name: ");
    part(incident.vesselType, "Type: ");
    part(incident.flagState, "Flag State: ");
    const QTime time = FromOle(incident.date).time();
    // Seconds do not count: 00:00:30 is treated as midnight and shows no time.
    if (time.hour() != 0 || time.minute() != 0)
        text += QStringLiteral("Time: ") + time.toString(QStringLiteral("hh:mm"));
    return text.replace(QStringLiteral("&amp;"), QStringLiteral(" and "));
}

QString PiracyMonthCaption(int month, int year)
{
    QString text = QLocale().toString(QDate(year, month, 1), QStringLiteral("MMMM yyyy"));
    // An invalid date, such as month 0, formats to an empty text, which has no first letter to
    // change.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

void PiracyMonthAt(int baseMonth, int baseYear, int position, int* month, int* year)
{
    // Position 12 adds nothing and position 1 goes back eleven months, crossing the year where
    // needed: from March 2024 it gives April 2023. Counting from day 1 means no month is too short
    // for the date.
    const QDate at = QDate(baseYear, baseMonth, 1).addMonths(position - 12);
    *month = at.month();
    *year = at.year();
}

TPiracyInfo::TPiracyInfo(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PiracyInfo"));
    setWindowTitle(QStringLiteral("Piracy Information"));
    Today = [] { return QDate::currentDate(); };
    resize(kCompactWidth, kCompactHeight);
    setMinimumHeight(kCompactHeight);

    PanelLeft = Named(new QFrame(this), "PanelLeft");
    GroupBoxFilter = Named(new QGroupBox(QStringLiteral("Time Period"), PanelLeft), "GroupBoxFilter");
    GroupBoxFilter->setGeometry(4, 2, 308, 100);
    RadioButtonAll = Named(new QRadioButton(QStringLiteral("All"), GroupBoxFilter), "RadioButtonAll");
    RadioButtonAll->setGeometry(8, 18, 120, 22);
    RadioButtonLastWeeks =
        Named(new QRadioButton(QStringLiteral("Latest 12 weeks"), GroupBoxFilter), "RadioButtonLastWeeks");
    RadioButtonLastWeeks->setGeometry(8, 44, 180, 22);
    RadioButtonMonth = Named(new QRadioButton(GroupBoxFilter), "RadioButtonMonth");
    RadioButtonMonth->setGeometry(8, 70, 180, 22);
    UpDownWeeks = Named(new QSpinBox(GroupBoxFilter), "UpDownWeeks");
    UpDownWeeks->setRange(1, 40);
    UpDownWeeks->setValue(12);
    UpDownWeeks->setGeometry(196, 44, 60, 22);
    UpDownMonth = Named(new QSpinBox(GroupBoxFilter), "UpDownMonth");
    UpDownMonth->setRange(1, 12);
    UpDownMonth->setValue(12);
    UpDownMonth->setGeometry(196, 70, 60, 22);
    ButtonPiracyNote = Named(new QPushButton(QStringLiteral("Piracy Note"), PanelLeft), "ButtonPiracyNote");
    ButtonPiracyNote->setGeometry(4, 106, 100, 24);
    ButtonHideDetails =
        Named(new QPushButton(QStringLiteral("Hide Details"), PanelLeft), "ButtonHideDetails");
    ButtonHideDetails->setGeometry(108, 106, 100, 24);
    ButtonHideDetails->hide();
    ButtonSelectAll = Named(new QPushButton(QStringLiteral("Select All"), PanelLeft), "ButtonSelectAll");
    ButtonSelectAll->setGeometry(212, 106, 100, 24);
    GroupBoxTypes = Named(new QGroupBox(QStringLiteral("Incident Types"), PanelLeft), "GroupBoxTypes");
    GroupBoxTypes->setGeometry(4, 134, 308, 118);
    for (int i = 0; i < 8; ++i) {
        const QByteArray name = "CheckBoxType" + QByteArray::number(i + 1);
        CheckBoxType[i] =
            Named(new QCheckBox(QString::fromLatin1(kTypeCaptions[i]), GroupBoxTypes), name.constData());
        CheckBoxType[i]->setGeometry(8 + kTypeColumn[i] * 140, 18 + kTypeRow[i] * 24, 132, 22);
        // Each box's handler keeps its own copy of the type number; the loop variable is gone by
        // the time a box is toggled.
        const int type = i + 1;
        connect(CheckBoxType[i], &QCheckBox::toggled, this, [this, type] { CheckBoxTypeClick(type); });
    }
    // The legend marks at the right end of the rows, in the colour of the chart's incident symbol.
    for (int row = 0; row < 4; ++row) {
        auto* mark = new QLabel(GroupBoxTypes);
        mark->setGeometry(284, 22 + row * 24, 14, 14);
        mark->setStyleSheet(QStringLiteral("background: #c5459f; border-radius: 7px;"));
    }

    PageControlRight = Named(new QStackedWidget(this), "PageControlRight");
    TabSheetInfo = Named(new QWidget(PageControlRight), "TabSheetInfo");
    TabControlInfo = Named(new QTabBar(TabSheetInfo), "TabControlInfo");
    PanelInfoTop = Named(new QFrame(TabSheetInfo), "PanelInfoTop");
    LabelInfoTop = Named(new QLabel(PanelInfoTop), "LabelInfoTop");
    MemoInfo = Named(new QPlainTextEdit(TabSheetInfo), "MemoInfo");
    MemoInfo->setReadOnly(true);
    TabSheetNote = Named(new QWidget(PageControlRight), "TabSheetNote");
    MemoNote = Named(new QPlainTextEdit(TabSheetNote), "MemoNote");
    MemoNote->setReadOnly(true);
    PageControlRight->addWidget(TabSheetInfo);
    PageControlRight->addWidget(TabSheetNote);

    // The radio buttons report `clicked`, which setChecked() does not emit, so code that checks
    // one must call its handler itself. The spin boxes' valueChanged and the type boxes' toggled
    // also fire on changes made in code, which is why their handlers test `updating`. Connecting
    // the spin boxes last keeps the starting values above from running them.
    connect(RadioButtonAll, &QRadioButton::clicked, this, [this] { RadioButtonAllClick(); });
    connect(RadioButtonLastWeeks, &QRadioButton::clicked, this, [this] { RadioButtonLastWeeksClick(); });
    connect(RadioButtonMonth, &QRadioButton::clicked, this, [this] { RadioButtonMonthClick(); });
    connect(UpDownWeeks, &QSpinBox::valueChanged, this, [this] { UpDownWeeksClick(); });
    connect(UpDownMonth, &QSpinBox::valueChanged, this, [this] { UpDownMonthClick(); });
    connect(ButtonSelectAll, &QPushButton::clicked, this, [this] { ButtonSelectAllClick(); });
    connect(ButtonHideDetails, &QPushButton::clicked, this, [this] { ButtonHideDetailsClick(); });
    connect(ButtonPiracyNote, &QPushButton::clicked, this, [this] { ButtonPiracyNoteClick(); });
    connect(TabControlInfo, &QTabBar::currentChanged, this, [this] { TabControlInfoChange(); });
}

// There are no layouts, so the children are placed here by hand. The filter side keeps its 316
// pixels and the pages get the rest, 10 pixels at the compact width of 326; the max() calls stop a
// width or height from going negative.
void TPiracyInfo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    PanelLeft->setGeometry(0, 0, 316, h);
    PageControlRight->setGeometry(316, 0, std::max(0, width() - 316), h);
    const int w = PageControlRight->width();
    TabControlInfo->setGeometry(0, 0, w, 26);
    PanelInfoTop->setGeometry(0, 26, w, 24);
    LabelInfoTop->setGeometry(4, 2, std::max(0, w - 8), 20);
    MemoInfo->setGeometry(0, 50, w, std::max(0, h - 50));
    MemoNote->setGeometry(0, 0, w, h);
}

// The width taken at the left edge by the second tool bar, used as the panel's left position. It
// is 0 when there is no main window or bar, when the bar is hidden or not at x 0, or when ckHide2
// is checked.
int TPiracyInfo::ToolBarLeft() const
{
    MainWindowLink* main = MainWindow();
    const QWidget* bar = main ? main->Area(MainArea::ToolBar2) : nullptr;
    if (!bar || !bar->isVisible() || bar->x() != 0)
        return 0;
    if (const QAbstractButton* hide2 = main->Control(MainControl::ckHide2).top; hide2 && hide2->isChecked())
        return 0;
    return bar->width();
}

// The room from the tool bar to the information column: a column at 1000 and a bar 60 wide give
// 940. Without a column the right edge is taken as 1024, and the result is never below the compact
// width.
int TPiracyInfo::ChartAreaWidth() const
{
    const QWidget* column = MainWindow() ? MainWindow()->InfoColumn() : nullptr;
    const int right = column ? column->x() : 1024;
    return std::max(kCompactWidth, right - ToolBarLeft());
}

// Uses the current height, so a change of height must come before this call, as in HideDetails.
void TPiracyInfo::PlaceAtBottomLeft()
{
    move(ToolBarLeft(), ScreenHeight() - height());
}

void TPiracyInfo::WidenToChart()
{
    // Widens only from the compact width or on the first opening, so a width the operator has
    // dragged is kept. The maximum that showEvent set is lifted first, or it could cut the new
    // width short.
    if (width() == kCompactWidth || !everSetUp_) {
        setMaximumWidth(QWIDGETSIZE_MAX);
        resize(ChartAreaWidth(), height());
    }
    everSetUp_ = true;
}

// Clears the chart's selected object. Callers that redraw the chart afterwards pass false to avoid
// drawing it twice.
void TPiracyInfo::DropHighlight(bool refresh)
{
    if (!g_map)
        return;
    g_map->SelectObject(nullptr, false);
    if (refresh)
        g_map->Refresh();
}

// Takes the type boxes from the view and puts the period controls at their defaults. ShowIncidents
// calls it with `updating` set and g_map checked; without the flag the boxes and spin boxes would
// run their handlers and write back to the view while it is still being read.
void TPiracyInfo::SetUpFromView()
{
    for (int i = 0; i < 8; ++i)
        CheckBoxType[i]->setChecked(g_map->PiracyType(i + 1) != 0);
    UpdateSelectAllCaption();
    weeks = 12;
    RadioButtonLastWeeks->setText(LatestWeeks(12));
    RadioButtonLastWeeks->setChecked(true);
    UpDownWeeks->setValue(12);
    // The base month is that of the day four weeks ago: on 15 March 2024 it is February, on 30
    // March it is March. Position 12 of the month up-down stands for it.
    const QDate base = Today().addDays(-28);
    month = baseMonth = static_cast<std::uint16_t>(base.month());
    year = baseYear = static_cast<std::uint16_t>(base.year());
    RadioButtonMonth->setText(PiracyMonthCaption(month, year));
    UpDownMonth->setValue(12);
}

void TPiracyInfo::ShowIncidents(const std::vector<GUID>* objects)
{
    if (sdkVersions.ChartKitVersion <= kUnknownChartKitVersion)
        return;
    // Held until the end so that control changes made here do not run the filter handlers.
    // Exceptions are caught below, so the flag is cleared after a failure too.
    updating = true;
    try {
        // Only a hidden panel is placed; one already open stays where the operator moved it.
        if (!isVisible())
            PlaceAtBottomLeft();
        incidents.clear();
        ButtonPiracyNote->setEnabled(g_MapManager && !g_MapManager->PiracyNote().empty());
        if (!initialised && g_map)
            SetUpFromView();
        // No picked objects, a failed query and an empty result all lead to the compact panel.
        if (g_MapManager && objects && !objects->empty() &&
            SUCCEEDED(g_MapManager->GetPiracyInfo(objects, &incidents)) && !incidents.empty()) {
            PageControlRight->setCurrentWidget(TabSheetInfo);
            ButtonHideDetails->show();
            detailsShown = true;
            WidenToChart();
            // Newest first. The sort must come before the tabs are filled, because a tab's index
            // is used directly as the index into `incidents`.
            std::sort(incidents.begin(), incidents.end(),
                      [](const TMapPiracy& a, const TMapPiracy& b) { return a.date > b.date; });
            FillIncidentTabs();
            ShowIncidentDetails(0);
        } else {
            // Only the width goes back; the height is kept, unlike in HideDetails.
            resize(kCompactWidth, height());
            ButtonHideDetails->hide();
            detailsShown = false;
        }
        initialised = true;
    } catch (...) {
    }
    updating = false;
}

void TPiracyInfo::FillIncidentTabs()
{
    if (incidents.empty())
        return;
    // Removing and adding tabs changes the current tab, and each change would otherwise call
    // ShowIncidentDetails for a passing index. With the signals held back, the caller has to show
    // the first report itself.
    const QSignalBlocker quiet(TabControlInfo);
    while (TabControlInfo->count() > 0)
        TabControlInfo->removeTab(0);
    for (const TMapPiracy& incident : incidents)
        TabControlInfo->addTab(QStringLiteral("%1  %2").arg(
            QLocale().toString(FromOle(incident.date).date(), QLocale::ShortFormat),
            PiracyTypeName(incident.incidentType)));
    TabControlInfo->setCurrentIndex(0);
}

// Puts one report in the right-hand page and selects its object on the chart; the redraw at the
// end makes the new highlight visible. An index past the list does nothing.
void TPiracyInfo::ShowIncidentDetails(unsigned index)
{
    if (index >= incidents.size())
        return;
    const TMapPiracy& incident = incidents[index];
    if (g_map)
        g_map->SelectObjectByGuid(incident.objectId, false);
    QString report = FromCp1252(incident.description);
    if (!incident.reference.empty())
        report += QStringLiteral("\n\nFor more information, see:\n") + FromCp1252(incident.reference);
    MemoInfo->setPlainText(report);
    // A long report opens at its first line, not where the cursor was left.
    MemoInfo->moveCursor(QTextCursor::Start);
    MemoInfo->ensureCursorVisible();
    LabelInfoTop->setText(PiracyVesselLine(incident));
    if (g_map)
        g_map->Refresh();
}

// Returns the panel to its compact size and does nothing when no details are open, so filter
// handlers can call it freely. They pass false because they ask for the chart update themselves.
void TPiracyInfo::HideDetails(bool refresh)
{
    if (!detailsShown)
        return;
    DropHighlight(refresh);
    // The size is set before placing, since the top edge is worked out from the height.
    resize(kCompactWidth, kCompactHeight);
    PlaceAtBottomLeft();
    ButtonHideDetails->hide();
    detailsShown = false;
}

void TPiracyInfo::UpdateSelectAllCaption()
{
    int on = 0;
    for (QCheckBox* box : CheckBoxType)
        on += box->isChecked() ? 1 : 0;
    // Five or more boxes on offer "Select None", four or fewer "Select All". ButtonSelectAllClick
    // uses the same limit, and the two must stay in step for the button to do what it says.
    ButtonSelectAll->setText(SelectText(on > 4));
}

// Writes through the references the view returns, so callers must have checked g_map.
void TPiracyInfo::SetPeriod(double from, double to)
{
    g_map->PiracyFrom() = from;
    g_map->PiracyTo() = to;
}

void TPiracyInfo::RadioButtonAllClick()
{
    if (updating || !g_map)
        return;
    // "All" is simply a very wide period, from 2000 to 2099; an incident dated outside it does not
    // fall within the period.
    SetPeriod(OleDate(QDate(2000, 1, 1)), OleDate(QDate(2099, 1, 1)));
    HideDetails(false);
    g_map->Refresh();
}

void TPiracyInfo::RadioButtonLastWeeksClick()
{
    if (updating || !g_map)
        return;
    const double today = OleDate(Today());
    // The period ends at today's date and starts whole weeks earlier: 12 weeks with today at 45000
    // gives 44916 to 45000.
    SetPeriod(today - 7.0 * weeks, today);
    HideDetails(false);
    g_map->Refresh();
}

void TPiracyInfo::RadioButtonMonthClick()
{
    if (updating || !g_map)
        return;
    const QDate first(year, month, 1);
    // The last day comes from the calendar, so February 2024 runs from the 1st to the 29th.
    SetPeriod(OleDate(first), OleDate(QDate(year, month, first.daysInMonth())));
    HideDetails(false);
    g_map->Refresh();
}

void TPiracyInfo::UpDownWeeksClick()
{
    if (updating || !g_map)
        return;
    // The flag covers the control changes only. It must be cleared before
    // RadioButtonLastWeeksClick is called, because that handler returns at once while it is set
    // and the new period would not reach the view.
    updating = true;
    weeks = static_cast<std::uint16_t>(UpDownWeeks->value());
    RadioButtonLastWeeks->setChecked(true);
    RadioButtonLastWeeks->setFocus();
    RadioButtonLastWeeks->setText(LatestWeeks(weeks));
    updating = false;
    RadioButtonLastWeeksClick();
    if (auto* main = MainWindow())
        main->RequestDisplayApply();
}

void TPiracyInfo::UpDownMonthClick()
{
    if (updating || !g_map)
        return;
    updating = true;
    RadioButtonMonth->setChecked(true);
    RadioButtonMonth->setFocus();
    int m = 0, y = 0;
    // The month is counted from the fixed base month, not from the one shown last, so repeated
    // steps do not add up. As with the weeks, `updating` must be off again before the month
    // handler runs.
    PiracyMonthAt(baseMonth, baseYear, UpDownMonth->value(), &m, &y);
    month = static_cast<std::uint16_t>(m);
    year = static_cast<std::uint16_t>(y);
    RadioButtonMonth->setText(PiracyMonthCaption(month, year));
    updating = false;
    RadioButtonMonthClick();
}

void TPiracyInfo::CheckBoxTypeClick(int type)
{
    if (updating || !g_map)
        return;
    // The view numbers the types from 1 while the boxes are an array from 0. The toggled signal
    // comes after the box has changed, so its new state is what gets stored.
    g_map->PiracyType(type) = CheckBoxType[type - 1]->isChecked() ? 1 : 0;
    UpdateSelectAllCaption();
    HideDetails(false);
    if (auto* main = MainWindow())
        main->RequestDisplayApply();
}

void TPiracyInfo::ButtonSelectAllClick()
{
    int on = 0;
    for (QCheckBox* box : CheckBoxType)
        on += box->isChecked() ? 1 : 0;
    // Decided once, before the loop changes the boxes: with 4 on all are switched on, with 5 on
    // all are switched off.
    const bool all = on <= 4;
    for (int type = 1; type <= 8; ++type) {
        // Written for each type here, since setChecked below signals only for boxes that change.
        // Those that do also run CheckBoxTypeClick, which stores the same value again.
        if (g_map)
            g_map->PiracyType(type) = all ? 1 : 0;
        CheckBoxType[type - 1]->setChecked(all);
    }
    ButtonSelectAll->setText(SelectText(all));
    HideDetails(false);
    if (auto* main = MainWindow())
        main->RequestDisplayApply();
}

void TPiracyInfo::ButtonPiracyNoteClick()
{
    if (!g_MapManager)
        return;
    // The note belongs to no single incident, so the highlight of the last report is removed.
    DropHighlight(true);
    PageControlRight->setCurrentWidget(TabSheetNote);
    ButtonHideDetails->show();
    // The note shares the details state with the reports, so Hide Details or a filter change
    // closes it as well.
    detailsShown = true;
    WidenToChart();
    // Each '|' in the stored note marks a line break.
    MemoNote->setPlainText(
        FromCp1252(g_MapManager->PiracyNote()).replace(QLatin1Char('|'), QStringLiteral("\r\n")));
}

void TPiracyInfo::TabControlInfoChange()
{
    // A tab bar with no tabs reports index -1, which must not be turned into an unsigned index.
    if (TabControlInfo->currentIndex() >= 0)
        ShowIncidentDetails(static_cast<unsigned>(TabControlInfo->currentIndex()));
}

void TPiracyInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Keeps the panel from being stretched over the information column; the limit is worked out
    // afresh each time the panel is shown.
    setMaximumWidth(ChartAreaWidth());
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
}

void TPiracyInfo::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Removes the highlight however the panel gets hidden, not only when it is closed.
    DropHighlight(true);
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
}

void TPiracyInfo::closeEvent(QCloseEvent* event)
{
    DropHighlight(true);
    // Closing while the filter hides every incident brings them back.
    if (g_map && g_map->ShownIncidentCount() == 0) {
        // The types are switched on only if none is checked. When some are, the operator's choice
        // stays and only the period is widened to All.
        bool any = false;
        for (QCheckBox* box : CheckBoxType)
            any = any || box->isChecked();
        if (!any)
            ButtonSelectAllClick();
        if (!RadioButtonAll->isChecked()) {
            RadioButtonAll->setChecked(true);
            // Checking the button in code emits no `clicked`, so the handler is called directly to
            // set the period.
            RadioButtonAllClick();
        }
        RadioButtonAll->setFocus();
        g_map->Refresh();
    }
    QWidget::closeEvent(event);
}
