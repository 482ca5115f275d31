// The NAVTEX message window.
#include "tools/NavtexDlg.h"

#include "alerts/AlarmManager.h"
#include "chartengine/MapView.h"
#include "common/DayCountDate.h"
#include "common/NamedControl.h"
#include "common/ScaleControls.h"
#include "overlays/AutoMode.h"
#include "routes/TextPagePrinting.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/NavtexMask.h"
#include "sensors/NavtexSentences.h"
#include "sensors/NavtexStore.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/ShipClock.h"
#include "state/SystemColours.h"

#include <QDateTime>
#include <QFontInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include <cstring>

// Set by the constructor and cleared by the destructor, so it is null while no window exists; code
// that uses it has to test it first.
TNavtexDlg* NavtexDlg = nullptr;

namespace {

constexpr int kRows = 301; // row 0 holds the titles
constexpr int kLinesPerPage = 67;
// The sequence id sits on the cell in column 0 and the store slot on the cell in column 1; a
// reader has to ask the right column for each role.
constexpr int kSeqRole = Qt::UserRole;
constexpr int kSlotRole = Qt::UserRole + 1;
constexpr int kAlertKey = 2032;
constexpr int kAlertId = 1032;
const char* const kTitles[5] = {"Code", "Time", "Freq.", "Type", "Message"};
const int kColumnWidths[5] = {45, 87, 39, 98, 521};
// The letters of the type list; every item carries its letter's index.
const char kTypeLetters[] = "ABCDEFGHJKLVWXYZ";

QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// True for codes such as "EA00". RefreshList lets these past both the area and the type mask, so
// ticks can't hide them.
bool SerialZero(const navtexmsgtyp& m)
{
    return m.code[2] == '0' && m.code[3] == '0';
}

// 'A' maps to entry 0. A character outside the mask range, such as a digit or the null of an empty
// code, counts as not selected instead of indexing past the array.
bool Selected(const bool* mask, char letter)
{
    const int index = letter - 'A';
    return index >= 0 && index < kNavtexMaskLetters && mask[index];
}

int CheckedCount(const QListWidget* list)
{
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        n += list->item(i)->checkState() == Qt::Checked;
    return n;
}

QString FrequencyText(int frequency)
{
    switch (frequency) {
    case 1:
        return QStringLiteral("490");
    case 2:
        return QStringLiteral("518");
    case 3:
        return QStringLiteral("4209");
    default:
        return {};
    }
}

// Times are day counts and the zone counts in steps of ten minutes: a time_zone of 6 gives 60 /
// 1440 of a day, so one hour is taken off. A time of 0.0 means none is known and gives a blank
// cell, as does a value that can't be decoded.
QString TimeText(double received)
{
    if (received == 0.0)
        return {};
    DateTimeParts p;
    if (!DecodeDayCountDate(received - SetupParameters.time_zone * 10 / 1440.0, p))
        return {};
    return QString::asprintf("%02d/%02d %02d:%02d", p.day, p.month, p.hour, p.minute);
}

} // namespace

QString NavtexTypeText(char letter)
{
    switch (letter) {
    case 'A':
        return QStringLiteral("A nav warning");
    case 'B':
        return QStringLiteral("B met warning");
    case 'C':
        return QStringLiteral("C ice report");
    case 'D':
        return QStringLiteral("D sar/pirate");
    case 'E':
        return QStringLiteral("E met forecast");
    case 'F':
        return QStringLiteral("F pilot/vts");
    case 'G':
        return QStringLiteral("G ais");
    case 'H':
        return QStringLiteral("H loran");
    case 'J':
        return QStringLiteral("J gnss");
    case 'K':
        return QStringLiteral("K navaid other");
    case 'L':
        return QStringLiteral("L nav warning");
    case 'V':
    case 'W':
    case 'X':
    case 'Y':
        return QString(QLatin1Char(letter)) + QStringLiteral(" special");
    case 'Z':
        return QStringLiteral("Z no msg");
    default:
        return QString(QLatin1Char(letter));
    }
}

// Text made only of blank lines gives no pages, so the caller has nothing to print. Otherwise the
// lines are cut in order and the last page takes the remainder: 150 lines become pages of 67, 67
// and 16.
std::vector<QStringList> NavtexPrintPages(const QStringList& lines)
{
    std::vector<QStringList> pages;
    bool any = false;
    for (const QString& line : lines)
        any = any || !line.trimmed().isEmpty();
    if (!any)
        return pages;
    for (int i = 0; i < lines.size(); i += kLinesPerPage)
        pages.push_back(lines.mid(i, kLinesPerPage));
    return pages;
}

TNavtexDlg::TNavtexDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint)
{
    NavtexDlg = this;
    setObjectName(QStringLiteral("NavtexDlg"));
    setWindowTitle(QStringLiteral("Navtex"));
    resize(1100, 238);
    // A narrow face; where it is missing, a condensed one of the same height stands in.
    QFont font(QStringLiteral("Haettenschweiler"));
    font.setPixelSize(20);
    if (!QFontInfo(font).exactMatch()) {
        font.setStretch(QFont::ExtraCondensed);
        font.setPixelSize(15);
    }
    setFont(font);
    printPages = PrintTextPages;

    PanelLeft = new QFrame(this);
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    QFont small = font;
    small.setPixelSize(font.pixelSize() - 1);
    PanelLeft->setFont(small);
    lblArea = new QLabel(QStringLiteral("Areas"), PanelLeft);
    lblArea->setObjectName(QStringLiteral("lblArea"));
    btnAllAreas = Named<QPushButton>(PanelLeft, "btnAllAreas", "all");
    cklArea = new QListWidget(PanelLeft);
    cklArea->setObjectName(QStringLiteral("cklArea"));
    // An area's position in the list equals its letter index, which cklAreaClickCheck and
    // showEvent rely on. The handlers are connected further down, so ticking the items here
    // triggers nothing.
    for (int i = 0; i < kNavtexMaskLetters; ++i) {
        auto* item = new QListWidgetItem(QString(QLatin1Char(static_cast<char>('A' + i))), cklArea);
        item->setData(Qt::UserRole, i);
        item->setCheckState(Qt::Checked);
    }
    lblType = new QLabel(QStringLiteral("Types"), PanelLeft);
    lblType->setObjectName(QStringLiteral("lblType"));
    btnAllTypes = Named<QPushButton>(PanelLeft, "btnAllTypes", "all");
    cklType = new QListWidget(PanelLeft);
    cklType->setObjectName(QStringLiteral("cklType"));
    // The type list leaves out some letters, so position and letter index differ: J is item 8 but
    // letter 9, V is item 11 but letter 21. The mask has to be addressed through the stored index.
    for (const char* l = kTypeLetters; *l; ++l) {
        auto* item = new QListWidgetItem(QString(QLatin1Char(*l)), cklType);
        item->setData(Qt::UserRole, *l - 'A');
        item->setToolTip(NavtexTypeText(*l));
        item->setCheckState(Qt::Checked);
    }
    // Letters in columns (three for the areas, two for the types), scrolled down.
    for (QListWidget* list : {cklArea, cklType}) {
        list->setFlow(QListView::LeftToRight);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setGridSize(QSize(list == cklArea ? 46 : 70, 20));
    }
    btnShowMask = new QToolButton(PanelLeft);
    btnShowMask->setObjectName(QStringLiteral("btnShowMask"));
    btnShowMask->setText(QStringLiteral("show mask"));
    btnShowMask->setCheckable(true);
    rbNew = new QRadioButton(QStringLiteral("New"), PanelLeft);
    rbNew->setObjectName(QStringLiteral("rbNew"));
    rbNew->setChecked(true);
    rb66 = new QRadioButton(QStringLiteral("66 hr."), PanelLeft);
    rb66->setObjectName(QStringLiteral("rb66"));
    rbAll = new QRadioButton(QStringLiteral("All"), PanelLeft);
    rbAll->setObjectName(QStringLiteral("rbAll"));

    Grid = new QTableWidget(kRows, 5, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int c = 0; c < 5; ++c) {
        Grid->setColumnWidth(c, kColumnWidths[c]);
        auto* title = new QTableWidgetItem(QString::fromLatin1(kTitles[c]));
        title->setFlags(Qt::ItemIsEnabled);
        Grid->setItem(0, c, title);
    }

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPixelSize(16);
    courier.setBold(true);
    Memo1->setFont(courier);
    Memo1->resize(713, 203);
    btnPrint = Named<QPushButton>(this, "btnPrint", "Print");
    btnKeep = Named<QPushButton>(this, "btnKeep", "Keep");
    btnChart = Named<QPushButton>(this, "btnChart", "Chart");
    btnNote = Named<QPushButton>(this, "btnNote", "Add Note");
    PanelNote = new QFrame(this);
    PanelNote->setObjectName(QStringLiteral("PanelNote"));
    PanelNote->setFrameShape(QFrame::Panel);
    PanelNote->setAutoFillBackground(true);
    auto* noteCaption = new QLabel(QStringLiteral("  Note"), PanelNote);
    noteCaption->setObjectName(QStringLiteral("lblNote"));
    EditNote = new QLineEdit(PanelNote);
    EditNote->setObjectName(QStringLiteral("EditNote"));
    ButtonAddNote = Named<QPushButton>(PanelNote, "ButtonAddNote", "Add");
    ButtonCancelNote = Named<QPushButton>(PanelNote, "ButtonCancelNote", "Cancel");
    PanelNote->resize(420, 64);
    noteCaption->setGeometry(4, 4, 60, 24);
    EditNote->setGeometry(4, 32, 260, 28);
    ButtonAddNote->setGeometry(270, 32, 70, 28);
    ButtonCancelNote->setGeometry(344, 32, 70, 28);
    MemoMask = new QPlainTextEdit(this);
    MemoMask->setObjectName(QStringLiteral("MemoMask"));
    MemoMask->setReadOnly(true);
    // Hidden explicitly, so showing the window does not bring them up with it; ShowDetail,
    // btnNoteClick and btnShowMaskClick show them when needed.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Memo1, btnPrint, btnKeep, btnChart, btnNote, PanelNote, MemoMask})
        w->hide();

    // The signal also comes when code moves the current cell, so busy lets SelectFirstRow do that
    // without selecting a message.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!busy)
            GridSelectCell(row);
    });
    // On a press the table changes the current cell before it sends cellPressed, so GridSelectCell
    // has already run for a new row when GridMouseDown looks at m_selectedSlot.
    connect(Grid, &QTableWidget::cellPressed, this, [this](int row, int) { GridMouseDown(row); });
    connect(btnKeep, &QPushButton::clicked, this, [this] { btnKeepClick(); });
    connect(btnChart, &QPushButton::clicked, this, [this] { btnChartClick(); });
    connect(btnNote, &QPushButton::clicked, this, [this] { btnNoteClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(ButtonAddNote, &QPushButton::clicked, this, [this] { ButtonAddNoteClick(); });
    connect(ButtonCancelNote, &QPushButton::clicked, this, [this] { ButtonCancelNoteClick(); });
    connect(EditNote, &QLineEdit::textChanged, this, [this] { EditNoteChange(); });
    EditNote->installEventFilter(this);
    // Setting a tick from code sends itemChanged too; without the guard, filling the list would
    // run the handler for each changed entry.
    connect(cklArea, &QListWidget::itemChanged, this, [this] {
        if (!busy)
            cklAreaClickCheck();
    });
    connect(cklType, &QListWidget::itemChanged, this, [this] {
        if (!busy)
            cklTypeClickCheck();
    });
    connect(btnAllAreas, &QPushButton::clicked, this, [this] { btnAllAreasClick(); });
    connect(btnAllTypes, &QPushButton::clicked, this, [this] { btnAllTypesClick(); });
    // The clicked signal, unlike toggled, is not sent by setChecked, so showEvent can set the
    // radio buttons without starting a filter change.
    connect(rbNew, &QRadioButton::clicked, this, [this] { rbNewClick(); });
    connect(rb66, &QRadioButton::clicked, this, [this] { rb66Click(); });
    connect(rbAll, &QRadioButton::clicked, this, [this] { rbAllClick(); });
    connect(btnShowMask, &QToolButton::clicked, this, [this] { btnShowMaskClick(); });
}

TNavtexDlg::~TNavtexDlg()
{
    // If another window has been created since, the pointer belongs to that one and must stay.
    if (NavtexDlg == this)
        NavtexDlg = nullptr;
}

// The title row, rows outside the grid, cells not yet created and the blank rows after the last
// message all give -1, so callers need only one test before indexing the store.
int TNavtexDlg::RowSlot(int row) const
{
    const QTableWidgetItem* item = row >= 1 && row < kRows ? Grid->item(row, 1) : nullptr;
    return item ? item->data(kSlotRole).toInt() : -1;
}

// Follows the grid's current row, while m_selectedSlot is the message GridSelectCell last took.
// The two can differ, for example after btnKeepClick resets the selection.
int TNavtexDlg::CurrentSlot() const
{
    return RowSlot(Grid->currentRow());
}

void TNavtexDlg::RequestOverlayRedraw()
{
    mainWindowState.ChartRedrawRequest = true;
}

// Rebuilds the grid from the message ring, starting at the latest slot and stepping to older ones,
// so row 1 is the newest message that passes the filters. On the way it ages messages to read,
// recounts the kept and new ones and sets the window title. Slots don't move; only rows do, so a
// row number must not be kept across a call.
void TNavtexDlg::RefreshList()
{
    // The earlier value is put back at the end, so a caller that already holds the guard does not
    // lose it here.
    const bool wasBusy = busy;
    busy = true;
    Grid->setUpdatesEnabled(false);
    // Two clocks are used: the one-day ageing compares with ship time, the repeat-period filter
    // with the day count from DayCountNow.
    const double now = ShipTime();
    const double pcNow = DayCountNow();
    const bool modeNew = !SetupParameters.navtex_66 && !SetupParameters.navtex_all;
    int kept = 0, fresh = 0, row = 1;
    const QColor grey = SystemColours[kColorGrayText] ? ToQColor(SystemColours[kColorGrayText])
                                                      : palette().color(QPalette::Disabled, QPalette::Text);
    int slot = DispatcherHandlers.NavtexStore.NavtexLatest;
    for (int n = 0; n < kNavtexRingSize; ++n, slot = NavtexOlderSlot(slot)) {
        navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[slot];
        // Counted before any filter, so the limit in KeepAllowed also covers kept messages that
        // the masks hide.
        if (m.kept)
            ++kept;
        m.listed = false;
        // The selected message stays although it has just been read; otherwise opening a new
        // message would remove it from the list at once. It drops out at the first refresh after
        // another one is selected.
        if (modeNew && m.read && !m.kept && slot != m_selectedSlot)
            continue;
        // A subject letter outside A-Z has no type flag: such a message is listed only with serial 00.
        if (!SerialZero(m) && (!Selected(MainIniValues.NavtexAreaMask, m.code[0]) ||
                               !Selected(MainIniValues.NavtexTypeMask, m.code[1])))
            continue;
        // Kept messages and those without a time are exempt from the age limit.
        if (SetupParameters.navtex_66 && !m.kept && m.received != 0.0 &&
            m.received < pcNow - kNavtexRepeatDays)
            continue;
        // An empty code marks a slot with nothing to list.
        if (m.code[0] == '\0')
            continue;
        // Cleared at the top of the loop and set again only here, so after a refresh the flag
        // tells which messages passed the filters.
        m.listed = true;
        // A message left unopened for more than a day turns read by itself: one received 1.5 days
        // ago is shown grey and not counted as new. The New filter has already been passed above,
        // so in that mode it is still listed now and leaves at the next refresh.
        if (!m.read && !m.kept && m.received != 0.0 && m.received < now - 1.0)
            m.read = true;
        // Only listed messages get this far, so the number in the title follows the area, type and
        // age filters.
        if (!m.read && !m.kept)
            ++fresh;
        QString message = Latin1(m.text);
        message.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // The length is capped at four characters, so the code may fill its field without a
        // terminating null.
        const QString cells[5] = {QString::fromLatin1(m.code, static_cast<qsizetype>(strnlen(m.code, 4))),
                                  TimeText(m.received), FrequencyText(m.frequency), NavtexTypeText(m.code[1]),
                                  message};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (m.kept)
                item->setForeground(keptColour);
            else if (m.read)
                item->setForeground(grey);
            Grid->setItem(row, c, item);
        }
        // These two values tie a row to its message: MessageRow searches by sequence id and code,
        // RowSlot leads back to the store.
        Grid->item(row, 0)->setData(kSeqRole, m.seqId);
        Grid->item(row, 1)->setData(kSlotRole, slot);
        ++row;
    }
    m_keptCount = kept;
    m_newCount = fresh;
    if (fresh == 0)
        setWindowTitle(QStringLiteral("Navtex"));
    else if (fresh == 1)
        setWindowTitle(QStringLiteral("Navtex (1 new message)"));
    else
        setWindowTitle(QString::asprintf("Navtex (%d new messages)", fresh));
    // Rows left from a longer list are overwritten: with 12 messages, rows 13 to 300 become blank.
    for (; row < kRows; ++row)
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem();
            // The -1 has to be stored explicitly, because unset data reads as 0 and would point a
            // blank row at slot 0.
            if (c == 1)
                item->setData(kSlotRole, -1);
            Grid->setItem(row, c, item);
        }
    Grid->setUpdatesEnabled(true);
    btnShowMask->setEnabled(!NavtexReceiverMasks.empty());
    // An open mask view is written again with the current masks, or closed when there are none
    // left.
    if (MemoMask->isVisible())
        btnShowMaskClick();
    busy = wasBusy;
}

// The caption tells what the button would do. Releasing a kept message ("Hide") is possible at any
// count; keeping another one needs room below the limit.
bool TNavtexDlg::KeepAllowed() const
{
    return btnKeep->text() != QLatin1String("Keep") || m_keptCount < kNavtexMaxKept;
}

// The note panel closes in both directions, so a note being typed is not carried over to another
// view. Raising the text and its buttons puts them above the grid and above the mask view if that
// is open.
void TNavtexDlg::ShowDetail(bool show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Memo1, btnPrint, btnKeep, btnChart, btnNote})
        w->setVisible(show);
    PanelNote->hide();
    if (show) {
        btnKeep->setEnabled(KeepAllowed());
        Memo1->raise();
        for (QWidget* w : std::initializer_list<QWidget*>{btnPrint, btnKeep, btnChart, btnNote})
            w->raise();
    }
}

// Takes the message in a row as the selected one: loads its text, sets the buttons and, if it is
// unread, opens the text and marks it read. RefreshList then rebuilds the rows. Setting m_lastRow
// to -1 beforehand makes a repeated row count as new.
void TNavtexDlg::GridSelectCell(int row)
{
    NoteOperatorActivity(0);
    if (row == m_lastRow || row < 1)
        return;
    // Example for the shift below: with the read message of row 2 selected, moving to row 3 takes
    // the slot of row 4. The refresh drops row 2, and the message from row 4 then stands in row 3,
    // under the current cell.
    int slot = RowSlot(row);
    // In the list of new messages the one read before drops out at the next refresh: moving down takes
    // the message that will then stand in the new row.
    if (!SetupParameters.navtex_66 && !SetupParameters.navtex_all && row > m_lastRow && m_selectedSlot >= 0 &&
        DispatcherHandlers.NavtexStore.NavtexMessages[m_selectedSlot].read &&
        !DispatcherHandlers.NavtexStore.NavtexMessages[m_selectedSlot].kept && row < kRows - 2)
        slot = RowSlot(row + 1);
    // Recorded before the slot test, so stepping onto a blank row changes the position but leaves
    // the selected message and its text alone.
    m_lastRow = row;
    if (slot < 0 || slot == m_selectedSlot)
        return;
    // Has to be set before RefreshList, whose New filter spares the selected slot.
    m_selectedSlot = slot;
    navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[slot];
    Memo1->setPlainText(Latin1(m.text));
    if (m.kept) {
        btnKeep->setText(QStringLiteral("Hide"));
        btnKeep->setEnabled(true);
    } else {
        // The caption comes before ShowDetail, because KeepAllowed reads it to decide whether the
        // button is enabled.
        btnKeep->setText(QStringLiteral("Keep"));
        // While a tick change is being applied, m_updating is set and the first row is selected by
        // the program, not the operator; the message then stays unread and its text is not opened.
        if (!m.read && !m_updating) {
            ShowDetail(true);
            m.read = true;
            m_modified = true;
        }
    }
    // Needed even when only the read flag changed: the row colour, the count in the title and, in
    // New mode, the set of rows depend on it.
    RefreshList();
    btnChart->setEnabled(m.position.lon != 0 && m.position.lat != 0);
    RequestOverlayRedraw();
}

// A first press on a row only records it here, the selection having been made by GridSelectCell.
// Pressing the same row again, with its message still selected, closes the text if it is open and
// opens it if not.
void TNavtexDlg::GridMouseDown(int row)
{
    const int slot = RowSlot(row);
    if (slot < 0)
        return;
    if (row == m_lastClickedRow && slot == m_selectedSlot) {
        if (Memo1->isVisible()) {
            ShowDetail(false);
        } else {
            ShowDetail(true);
        }
    }
    m_lastClickedRow = row;
}

// Switches the kept mark of the message in the current row. The reference stays good across
// RefreshList, which rebuilds rows but does not move messages in the ring.
void TNavtexDlg::btnKeepClick()
{
    const int slot = CurrentSlot();
    if (slot < 0)
        return;
    navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[slot];
    m.kept = !m.kept;
    m_modified = true;
    if (m.kept) {
        btnKeep->setText(QStringLiteral("Hide"));
        btnKeep->setEnabled(true);
    } else {
        btnKeep->setText(QStringLiteral("Keep"));
    }
    RefreshList();
    // Tested after the refresh, since RefreshList has just recounted m_keptCount without this
    // message.
    if (!m.kept)
        btnKeep->setEnabled(m_keptCount < kNavtexMaxKept);
    // Cleared only after the refresh, so a message released while selected is still listed this
    // time in New mode. With m_lastRow at -1, GridSelectCell accepts any message row next.
    m_selectedSlot = -1;
    m_lastRow = -1;
    if (m.position.lon != 0 || m.position.lat != 0)
        RequestOverlayRedraw();
}

// Switches auto mode off and then centres the chart on the message's position. A redraw is asked
// for only when a map exists and SetCentre reports success.
void TNavtexDlg::btnChartClick()
{
    const int slot = CurrentSlot();
    if (slot < 0)
        return;
    SetAutoMode(false);
    const GeoPoint p = DispatcherHandlers.NavtexStore.NavtexMessages[slot].position;
    if (g_map && g_map->SetCentre(&p))
        mainWindowState.ChartRedrawRequest = true;
}

// Lines the panel up with the lower edge of the message text: with the text at the top and 203
// high, the 64 high panel starts at 139. Add stays disabled until EditNoteChange sees text.
void TNavtexDlg::btnNoteClick()
{
    PanelNote->move(Memo1->x(), Memo1->y() + Memo1->height() - PanelNote->height());
    PanelNote->show();
    PanelNote->raise();
    ButtonAddNote->setEnabled(false);
    EditNote->setFocus();
}

void TNavtexDlg::EditNoteChange()
{
    ButtonAddNote->setEnabled(!EditNote->text().isEmpty());
}

void TNavtexDlg::ButtonCancelNoteClick()
{
    PanelNote->hide();
}

// Appends the note to the stored message itself, so it is saved, listed and printed as part of the
// text. The message is the one in m_selectedSlot, not the one in the grid's current row.
void TNavtexDlg::ButtonAddNoteClick()
{
    if (EditNote->text().isEmpty() || m_selectedSlot < 0)
        return;
    navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[m_selectedSlot];
    // The separator and heading are written once, before the first note; later notes find the
    // heading and go straight to the end. A text of 18 characters or fewer gets it without a
    // search.
    if (m.text.size() <= 18 || NavtexNotesStart(m.text) == std::string::npos)
        m.text += "\n------------------------------\nOperator Notes:\n";
    const QLocale locale;
    // The stamp is the computer's local date and time in the user's short format, not ship time.
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                          locale.toString(now.time(), QLocale::ShortFormat);
    // Both values go in with one arg call, so a "%2" typed by the operator stays as typed. The
    // store holds Latin-1, so characters outside that set do not survive the conversion.
    const QByteArray line = QStringLiteral("%1 (%2)\n").arg(EditNote->text(), stamp).toLatin1();
    m.text.append(line.constData(), static_cast<std::size_t>(line.size()));
    // Makes hideEvent write the message file.
    m_modified = true;
    Memo1->setPlainText(Latin1(m.text));
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    PanelNote->hide();
    RefreshList();
}

// Prints what the text view holds, operator notes included. Blank text gives no pages and no job
// is started.
void TNavtexDlg::btnPrintClick()
{
    const std::vector<QStringList> pages = NavtexPrintPages(Memo1->toPlainText().split(QLatin1Char('\n')));
    if (!pages.empty() && printPages)
        printPages(pages);
}

// Offers "none" when more than half of the entries are ticked: of the 16 types, 9 ticked give
// "none", 8 still give "all". CheckAll compares with the same word, so both must change together.
void TNavtexDlg::SetAllCaption(QPushButton* button, const QListWidget* list)
{
    button->setText(CheckedCount(list) * 2 > list->count() ? QStringLiteral("none") : QStringLiteral("all"));
}

void TNavtexDlg::CheckAll(const QPushButton* button, QListWidget* list)
{
    const Qt::CheckState state = button->text() == QLatin1String("all") ? Qt::Checked : Qt::Unchecked;
    // Holds back the handler for the single entries; the callers run the click handler once
    // afterwards, which writes the mask and sets the caption.
    busy = true;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(state);
    busy = false;
}

// Selects row 1 in a way that is sure to send a change signal. If row 1 is current already, the
// cell is first moved to row 2 under the guard; otherwise setCurrentCell would see no change and
// GridSelectCell would not be called.
void TNavtexDlg::SelectFirstRow()
{
    busy = true;
    if (Grid->currentRow() == 1)
        Grid->setCurrentCell(2, 0);
    busy = false;
    Grid->setCurrentCell(1, 0);
    Grid->scrollToTop();
}

// The refresh comes first, so row 1 already holds a message of the new list when it is selected.
// m_updating is cleared last because it has to cover that selection; the radio button handlers
// don't set it, so for them an unread first message can be opened and marked read.
void TNavtexDlg::AfterFilterChange()
{
    RefreshList();
    SelectFirstRow();
    RequestOverlayRedraw();
    m_updating = false;
}

// Copies the whole list into the mask whichever entry changed, so it serves a single click as well
// as btnAllAreasClick.
void TNavtexDlg::cklAreaClickCheck()
{
    m_updating = true;
    for (int i = 0; i < cklArea->count() && i < kNavtexMaskLetters; ++i)
        MainIniValues.NavtexAreaMask[i] = cklArea->item(i)->checkState() == Qt::Checked;
    SetAllCaption(btnAllAreas, cklArea);
    AfterFilterChange();
}

// Writes through each item's letter index. Mask entries of letters missing from the list, such as
// M, keep their value.
void TNavtexDlg::cklTypeClickCheck()
{
    m_updating = true;
    for (int i = 0; i < cklType->count(); ++i) {
        const int letter = cklType->item(i)->data(Qt::UserRole).toInt();
        if (letter >= 0 && letter < kNavtexMaskLetters)
            MainIniValues.NavtexTypeMask[letter] = cklType->item(i)->checkState() == Qt::Checked;
    }
    SetAllCaption(btnAllTypes, cklType);
    AfterFilterChange();
}

void TNavtexDlg::btnAllAreasClick()
{
    // The caption must still be the one the operator pressed; cklAreaClickCheck changes it
    // afterwards.
    CheckAll(btnAllAreas, cklArea);
    cklAreaClickCheck();
}

void TNavtexDlg::btnAllTypesClick()
{
    CheckAll(btnAllTypes, cklType);
    cklTypeClickCheck();
}

// New mode has no flag of its own: it is the state with both navtex_66 and navtex_all false. The
// three handlers write both flags so that at most one is set.
void TNavtexDlg::rbNewClick()
{
    SetupParameters.navtex_66 = false;
    SetupParameters.navtex_all = false;
    AfterFilterChange();
}

void TNavtexDlg::rb66Click()
{
    SetupParameters.navtex_66 = true;
    SetupParameters.navtex_all = false;
    AfterFilterChange();
}

void TNavtexDlg::rbAllClick()
{
    SetupParameters.navtex_all = true;
    SetupParameters.navtex_66 = false;
    AfterFilterChange();
}

// Builds one paragraph for each reported mask; function 1 with frequency 2 is headed "Storage mask
// for 518 kHz:". Entries with frequency 0 are left out, and function or frequency codes without a
// name are shown as numbers.
QString TNavtexDlg::MaskText() const
{
    QString text = QStringLiteral("Navtex receiver masks\n\n");
    for (const auto& [key, mask] : NavtexReceiverMasks) {
        if (mask.frequency == 0)
            continue;
        QString function;
        switch (mask.function) {
        case 1:
            function = QStringLiteral("Storage mask");
            break;
        case 2:
            function = QStringLiteral("Printer mask");
            break;
        case 3:
            function = QStringLiteral("INS mask");
            break;
        default:
            function = QString::asprintf("Function %d mask", mask.function);
        }
        QString frequency;
        switch (mask.frequency) {
        case 1:
            frequency = QStringLiteral("490 kHz");
            break;
        case 2:
            frequency = QStringLiteral("518 kHz");
            break;
        case 3:
            frequency = QStringLiteral("4 209,5 kHz");
            break;
        default:
            frequency = QString::asprintf("frequency %d", mask.frequency);
        }
        text += QStringLiteral("%1 for %2:\n").arg(function, frequency);
        text += QStringLiteral("Transmitter coverage area mask: %1   Message type mask: %2\n")
                    .arg(QString::fromStdString(NavtexMaskToText(mask.areaMask)),
                         QString::fromStdString(NavtexMaskToText(mask.typeMask)));
    }
    return text;
}

// Works from the button's checked state and does not switch it, so RefreshList can call it to
// renew an open view. Without masks the button is released again.
void TNavtexDlg::btnShowMaskClick()
{
    if (!btnShowMask->isChecked()) {
        MemoMask->hide();
        return;
    }
    if (NavtexReceiverMasks.empty()) {
        MemoMask->hide();
        btnShowMask->setChecked(false);
        return;
    }
    // Covers everything right of the left panel, so the filters and the button that closes the
    // view stay within reach.
    MemoMask->setGeometry(PanelLeft->width(), 0, width() - PanelLeft->width(), height());
    MemoMask->setPlainText(MaskText());
    MemoMask->show();
    MemoMask->raise();
}

// Both sequence id and code have to match. The slot test keeps blank rows out, whose missing
// sequence id would read as 0.
int TNavtexDlg::MessageRow(int seqId, const char* code) const
{
    for (int row = 1; row < kRows; ++row) {
        const QTableWidgetItem* first = Grid->item(row, 0);
        if (RowSlot(row) >= 0 && first && first->data(kSeqRole).toInt() == seqId &&
            first->text() == QString::fromLatin1(code))
            return row;
    }
    return -1;
}

// Searches the rows of the last refresh, selects the message and opens its text, even if it was
// read before and GridSelectCell alone would leave the text closed.
bool TNavtexDlg::ShowMessage(int seqId, const char* code)
{
    // A message the list does not hold leaves the window as it is.
    if (MessageRow(seqId, code) < 0)
        return false;
    // Without an earlier selection GridSelectCell accepts the row and takes exactly its message,
    // not the one below as when moving down in New mode.
    m_selectedSlot = -1;
    m_lastRow = -1;
    if (!isVisible())
        show();
    // Searched again, because showEvent rebuilds the list and the message may have moved to
    // another row or dropped out.
    const int row = MessageRow(seqId, code);
    if (row < 0)
        return false;
    Grid->setCurrentCell(row, 0);
    ShowDetail(true);
    return true;
}

// Brings the controls in line with the stored settings, forgets the earlier selection and rebuilds
// the list. The order matters: the ticks are set under the guard, and m_modified is cleared so
// that hiding saves only changes made from then on.
void TNavtexDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without the guard the first changed tick would run cklAreaClickCheck, which copies the whole
    // list back over the mask while the later entries still show their old state.
    busy = true;
    for (int i = 0; i < cklArea->count() && i < kNavtexMaskLetters; ++i)
        cklArea->item(i)->setCheckState(MainIniValues.NavtexAreaMask[i] ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < cklType->count(); ++i) {
        const int letter = cklType->item(i)->data(Qt::UserRole).toInt();
        cklType->item(i)->setCheckState(MainIniValues.NavtexTypeMask[letter] ? Qt::Checked : Qt::Unchecked);
    }
    rb66->setChecked(SetupParameters.navtex_66);
    rbAll->setChecked(SetupParameters.navtex_all);
    rbNew->setChecked(!SetupParameters.navtex_66 && !SetupParameters.navtex_all);
    busy = false;
    ShowDetail(false);
    m_lastRow = -1;
    m_lastClickedRow = -1;
    m_selectedSlot = -1;
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
    LayOut();
    RefreshList();
    RequestOverlayRedraw();
    // Takes back the reminder that hideEvent raises under the same key and id.
    if (AlarmMgr)
        AlarmMgr->Clear(kAlertKey, kAlertId);
    m_modified = false;
    SetAllCaption(btnAllAreas, cklArea);
    SetAllCaption(btnAllTypes, cklType);
    btnShowMask->setChecked(false);
    MemoMask->hide();
    btnShowMask->setEnabled(!NavtexReceiverMasks.empty());
}

void TNavtexDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

// At a width of 1100 the grid gets 936, its first four columns take 269, and the message column
// gets 936 - 269 - 26 = 641. The text starts at 1100 - 29 - 713 = 358.
void TNavtexDlg::LayOut()
{
    // The left panel, the grid with its message column taking the rest, the text over the grid's right part.
    PanelLeft->setGeometry(0, 0, 164, height());
    lblArea->setGeometry(4, 2, 60, 22);
    btnAllAreas->setGeometry(96, 2, 60, 22);
    cklArea->setGeometry(2, 26, 160, 74);
    lblType->setGeometry(4, 102, 60, 22);
    btnAllTypes->setGeometry(96, 102, 60, 22);
    cklType->setGeometry(2, 126, 160, 50);
    btnShowMask->setGeometry(2, 180, 100, 24);
    rbNew->setGeometry(2, 208, 52, 24);
    rb66->setGeometry(54, 208, 64, 24);
    rbAll->setGeometry(118, 208, 46, 24);
    Grid->setGeometry(164, 0, width() - 164, height());
    int others = 0;
    for (int c = 0; c < 4; ++c)
        others += kColumnWidths[c];
    Grid->setColumnWidth(4, std::max(40, Grid->width() - others - 26));
    // Thirty pixels of height are held back for the button row, which needs a gap of 2 and 26 for
    // the buttons.
    Memo1->setGeometry(width() - 29 - 713, 0, 713, std::min(203, height() - 30));
    const int buttonsTop = Memo1->y() + Memo1->height() + 2;
    // The four buttons, 80 wide in steps of 84, end just inside the text's right edge; with the
    // text at 358 the first one stands at 735.
    int x = Memo1->x() + Memo1->width() - 4 * 84;
    for (QPushButton* b : {btnPrint, btnKeep, btnChart, btnNote}) {
        b->setGeometry(x, buttonsTop, 80, 26);
        x += 84;
    }
}

void TNavtexDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // During program exit nothing below runs, neither the reminder nor the save.
    if (mainWindowState.ExitInProgress)
        return;
    // The list put away while the button stays down: the operator is reminded of it.
    QAbstractButton* navtex = MainWindow() ? MainWindow()->Control(MainControl::NavtexBtn).top : nullptr;
    if (navtex && navtex->isChecked() && AlarmMgr)
        AlarmMgr->Raise(kAlertKey, kAlertId, "");
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
    RequestOverlayRedraw();
    // Opening an unread message, keeping or releasing one and adding a note set the flag; without
    // such a change the file is not written.
    if (m_modified)
        SaveNavtexMessages(NavtexFilePath());
}

// Return adds the note and Escape closes the note panel; returning true stops the key from going
// any further. With an empty field Return is handled by the field as usual.
bool TNavtexDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditNote && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !EditNote->text().isEmpty()) {
            ButtonAddNoteClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            ButtonCancelNoteClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
