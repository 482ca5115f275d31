// The bearing and range list window.
#include "tools/BrgList.h"

#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/DayCountDate.h"
#include "common/ScaleControls.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/OpenDialog.h"
#include "platform/vcl/SaveDialog.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "routes/DlgFileEdit.h"
#include "routes/TextWindowRequest.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SharedTables.h"
#include "state/ToolWindowLookup.h"
#include "tools/BearingList.h"
#include "tools/BrgListDrawing.h"
#include "tools/MarCalc.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

// Shows the bearing lines held in bearingListState as a grid, and keeps the chart, the buttons and
// the files in step with that list. The list is the one source of truth: most actions change it
// first and then call RefreshGrid, which rebuilds the rows newest first, sizes the window and sets
// the buttons. Edits made in the grid travel the other way, ticks through GridItemChanged and
// notes through the delegate to GridKeyUp. Rows are tied to lines by an id stored in column 0,
// while selectedLine and anchorLine are list indices, so they must be reset whenever lines are
// removed or loaded. Chart clicks reach MoveSelected through handlers that find the window by the
// BrgList pointer.
TBrgList* BrgList = nullptr;

namespace {

// Role under which the cell in column 0 stores its line's id; LineOfRow reads it back.
constexpr int kTagRole = Qt::UserRole;
constexpr int kRowHeight = 25;
// Height of the window with one grid row; RefreshGrid adds kRowHeight for each further visible
// row.
constexpr int kBaseHeight = 122;

// Makes a cell with exactly the given flags, replacing Qt's default ones, so a cell can be edited
// or ticked only where the caller says so.
QTableWidgetItem* Cell(const QString& text, Qt::ItemFlags flags)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(flags);
    return item;
}

// The note editor reports every released key with its text, so that a typed word can change the line.
class NoteDelegate : public QStyledItemDelegate {
public:
    explicit NoteDelegate(TBrgList* list) : QStyledItemDelegate(list), list_(list) {}
    // Lets the base class build the editor and then watches it through eventFilter. The const_cast
    // is needed because this override is const while installEventFilter takes a non-const object.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setObjectName(QStringLiteral("NoteEditor"));
        editor->installEventFilter(const_cast<NoteDelegate*>(this));
        return editor;
    }
    // The base class handles the event first and its result is returned unchanged, so the usual
    // editing keys keep working. The release of a key is used, not the press, because by then the
    // editor's text already contains the typed character.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* editor = qobject_cast<QLineEdit*>(watched);
        const bool result = QStyledItemDelegate::eventFilter(watched, event);
        if (editor && event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            list_->GridKeyUp(key, editor->text());
        }
        return result;
    }

private:
    // Not owned; the list window is this delegate's parent and so outlives it.
    TBrgList* list_;
};

} // namespace

TBrgList::TBrgList(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("BrgList"));
    // Set early, so the pointer is already valid for whatever the rest of the constructor
    // triggers.
    BrgList = this;
    setWindowTitle(QStringLiteral("Bearing list"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QVBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    Grid = new QTableWidget(1, 5, Panel1);
    Grid->setObjectName(QStringLiteral("Grid"));
    top->addWidget(Grid);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    Grid->horizontalHeader()->setFixedHeight(kRowHeight);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Only the note column gets the reporting delegate; the cells of the other columns are made
    // without the editable flag.
    Grid->setItemDelegateForColumn(1, new NoteDelegate(this));
    // The widths add up to 367, which leaves room for the permanent scroll bar within the window's
    // 401 pixels.
    const int widths[] = {23, 180, 84, 51, 29};
    const char* headings[] = {"", "Note", "Time", "Brg.", "LOP"};
    for (int c = 0; c < 5; ++c) {
        Grid->setColumnWidth(c, widths[c]);
        Grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(headings[c])));
    }
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(32);
    auto* buttons = new QHBoxLayout(Panel2);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(2);
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        void (TBrgList::*click)();
    } rows[] = {
        {&btnAll, "btnAll", "All", &TBrgList::btnAllClick},
        {&btnNone, "btnNone", "None", &TBrgList::btnNoneClick},
        {&btnDelete, "btnDelete", "Delete", &TBrgList::btnDeleteClick},
        {&btnSaveEP, "btnSaveEP", "Save EP", &TBrgList::btnSaveEPClick},
        {&btnExport, "btnExport", "Export", &TBrgList::btnExportClick},
        {&btnPrint, "btnPrint", "Print", &TBrgList::btnPrintClick},
        {&btnReAnchor, "btnReAnchor", "ReAnchor", &TBrgList::btnReAnchorClick},
    };
    // Each table row supplies the member to fill, the object name, the caption and the handler, so
    // a new button needs one more row here and its members in the class.
    for (const auto& r : rows) {
        auto* b = new QPushButton(QString::fromLatin1(r.caption), Panel2);
        b->setObjectName(QString::fromLatin1(r.name));
        // Without focus, a click on a button does not take the keyboard from the grid or an open
        // note editor.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
        // Copied so that the lambda holds the handler by value; the table is a local that is gone
        // once the constructor returns.
        const auto click = r.click;
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        *r.button = b;
    }
    btnReAnchor->setCheckable(true);
    btnSaveEP->setEnabled(false);
    btnExport->setEnabled(false);
    btnPrint->setEnabled(false);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    // Connected only after the grid is set up, so filling in the headings runs neither handler.
    connect(Grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { GridSelectCell(row, column); });
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { GridItemChanged(item); });
    setFixedSize(401, kBaseHeight);
    InstallBearingListCommands();
}

TBrgList::~TBrgList()
{
    // Clears the global only if it still points here, so a window created later keeps its own
    // registration.
    if (BrgList == this)
        BrgList = nullptr;
}

// Turns a grid row into a list index by looking up the id stored in column 0, so it does not
// depend on the display order. Gives -1 for a row out of range, a row without a tag cell, or the
// blank row of an empty list, whose tag -1 matches no id counted up from 0.
int TBrgList::LineOfRow(int row) const
{
    const QTableWidgetItem* tagged = row >= 0 && row < Grid->rowCount() ? Grid->item(row, 0) : nullptr;
    if (!tagged)
        return -1;
    const int id = tagged->data(kTagRole).toInt();
    for (std::size_t i = 0; i < bearingListState.bearingList.size(); ++i)
        if (bearingListState.bearingList[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Aligns the window's lower edge with the main window's and keeps its x. QRect::bottom() is top +
// height - 1, hence the + 1: with a bottom of 899 and a height of 172, y becomes 900 - 172 = 728.
void TBrgList::PlaceAtFoot()
{
    if (auto* main = MainWindow())
        move(x(), main->Window()->geometry().bottom() + 1 - height());
}

// Rebuilds all cells from the list, then the height, position and buttons. Call it after any
// change to the list that the grid must show. It replaces the items, so it should not run while a
// note editor is open; GridKeyUp defers it for that reason.
void TBrgList::RefreshGrid()
{
    // Setting items emits itemChanged; the flag makes GridItemChanged ignore these, so filling the
    // grid is not taken for the user ticking lines.
    busy_ = true;
    ChartRedrawPending = true;
    const int n = static_cast<int>(bearingListState.bearingList.size());
    // A caption the language switch gave the button since the last refresh is its export caption; the
    // import caption is the user-object window's.
    const QString shown = btnExport->text();
    // This comparison must come before importCaption is renewed below: with an empty list the
    // button may still show the previous import caption, which would otherwise be taken for a new
    // export caption.
    if (shown != exportCaption && shown != importCaption)
        exportCaption = shown;
    if (QWidget* objects = FindToolWindow("DbObj"))
        if (auto* import = objects->findChild<QAbstractButton*>(QStringLiteral("btnImport")))
            importCaption = import->text();
    if (n >= 1) {
        btnExport->setText(exportCaption);
        Grid->setRowCount(n);
        for (int i = 0; i < n; ++i) {
            const TBearings& b = bearingListState.bearingList[static_cast<std::size_t>(i)];
            // List order is oldest first, the grid newest first: with n = 3, index 2 goes to row 0
            // and index 0 to row 2.
            const int r = n - 1 - i;
            auto* tick = Cell(QString(), Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            tick->setCheckState(b.selected ? Qt::Checked : Qt::Unchecked);
            tick->setData(kTagRole, b.id);
            Grid->setItem(r, 0, tick);
            Grid->setItem(r, 1, Cell(FromCp1252(b.note), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable));
            DateTimeParts t;
            DecodeDayCountDate(b.time, t);
            // Day before month, without the year: 5 March at 14:07 shows as "05/03 14:07".
            Grid->setItem(r, 2, Cell(QString::asprintf("%02d/%02d %02d:%02d", t.day, t.month, t.hour, t.minute),
                                     Qt::ItemIsEnabled));
            // Padded to three digits before the point, so 7.5 shows as 007.5 with the degree sign.
            Grid->setItem(r, 3, Cell(QString::asprintf("%05.1f", b.bearing) + QChar(0xB0), Qt::ItemIsEnabled));
            Grid->setItem(r, 4, Cell(b.anchored ? QStringLiteral("  X") : QString(), Qt::ItemIsEnabled));
        }
    } else {
        // An empty list keeps one blank row. Its tag is -1, so selecting it gives no line.
        Grid->setRowCount(1);
        auto* empty = Cell(QString(), Qt::ItemIsEnabled);
        empty->setData(kTagRole, -1);
        Grid->setItem(0, 0, empty);
        for (int c = 1; c < 5; ++c)
            Grid->setItem(0, c, Cell(QString(), Qt::ItemIsEnabled));
    }
    // The window grows by one row height per line up to ten and scrolls beyond that: 4 lines give
    // 122 + 25 * 3 = 197, and 10 or more give 347. PlaceAtFoot has to follow, because the y
    // position depends on the new height.
    setFixedSize(width(), kBaseHeight + kRowHeight * (std::clamp(n, 1, 10) - 1));
    PlaceAtFoot();
    busy_ = false;
    if (n >= 1) {
        UpdateButtons();
    } else {
        for (QPushButton* b : {btnAll, btnNone, btnDelete, btnSaveEP, btnReAnchor, btnPrint})
            b->setEnabled(false);
        // With nothing to export, the same button offers the import; btnExportClick makes the same
        // choice from the list being empty.
        btnExport->setEnabled(true);
        btnExport->setText(importCaption);
    }
    Grid->viewport()->update();
}

// Sets the buttons from n, the number of lines, and k, the number ticked. It gives the same states
// for an empty list as RefreshGrid does, so showEvent may call both.
void TBrgList::UpdateButtons()
{
    const int n = static_cast<int>(bearingListState.bearingList.size());
    const int k = static_cast<int>(std::count_if(bearingListState.bearingList.begin(),
                                                 bearingListState.bearingList.end(),
                                                 [](const TBearings& b) { return b.selected; }));
    btnAll->setEnabled(n > 1);
    btnNone->setEnabled(n > 1);
    btnDelete->setEnabled(k > 0);
    btnPrint->setEnabled(k > 0);
    btnExport->setEnabled(k > 0 || n == 0);
    // EstimatedPoint works with one to three lines only, so four ticked lines disable the button.
    btnSaveEP->setEnabled(k >= 1 && k <= 3);
    btnReAnchor->setEnabled(n > 0);
}

void TBrgList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // setChecked does not emit clicked, so btnReAnchorClick does not run and the chart's mode flag
    // has to be cleared separately on the next line.
    btnReAnchor->setChecked(false);
    cursorModes.ChartTools.bearingListReAnchor = false;
    RefreshGrid();
    UpdateButtons();
    if (LopPageShown())
        MarCalc->hide();
}

void TBrgList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    ChartRedrawPending = true;
    // Ends the chart's re-anchoring mode with the window. The button itself is unchecked at the
    // next show.
    cursorModes.ChartTools.bearingListReAnchor = false;
    // The cross panel is left alone while MarCalc is visible.
    if (auto* main = MainWindow(); main && !(MarCalc && MarCalc->isVisible()))
        if (auto* cross = main->Window()->findChild<QWidget*>(QStringLiteral("CrossPanel")))
            cross->hide();
}

// Gathers the present position, course, cursor, radar and observation values into one
// BearingSources, lets MakeBearing build the line, then appends, shows and selects it.
void TBrgList::AddBearing(int type, double observedTimeOfDay)
{
    BearingSources s;
    s.ownShip = SharedTables.OwnShipPosition;
    s.ownCourse = OwnShipState.cog;
    s.ownSog = OwnShipState.sog;
    s.cursor = CursorGeo;
    s.radarReference = SharedTables.OwnShipPosition;
    s.radarEbl = OwnShipState.radarCursorBearing;
    s.radarVrm = OwnShipState.radarCursorRange;
    s.observedNumber = bearingListState.observedBearingNumber;
    s.observedBearing = bearingListState.observedBearing;
    const QWidget* box = MainWindow() ? MainWindow()->ChartBox() : nullptr;
    if (g_map && box) {
        const OverlayContext view = MakeOverlayContext(g_map, TRect{0, 0, box->width(), box->height()});
        // Guards the division; without a usable scale halfScreenNm stays 0. A box 800 pixels high
        // at 100 pixels per NM gives 400 / 100 = 4 NM.
        if (view.pixelsPerNm > 0.0)
            s.halfScreenNm = box->height() * 0.5 / view.pixelsPerNm;
    }
    TBearings line = MakeBearing(type, observedTimeOfDay, s, DayCountNow());
    line.id = bearingListState.bearingNextId++;
    // Appended before show(), so that the refresh in showEvent already includes the new line.
    bearingListState.bearingList.push_back(line);
    if (!isVisible())
        show();
    RefreshGrid();
    // Set directly because setCurrentCell emits nothing when cell (0, 1) is already current,
    // although row 0 now stands for a different line.
    selectedLine = static_cast<int>(bearingListState.bearingList.size()) - 1;
    Grid->setCurrentCell(0, 1);
}

void TBrgList::GridSelectCell(int row, int column)
{
    // Only the note column moves the selection. Clearing the current cell reports column -1, which
    // is also ignored, so the last selected line is kept.
    if (column != 1)
        return;
    selectedRow = row;
    selectedLine = LineOfRow(row);
}

// Carries a tick made by the user into the list. The grid need not be rebuilt, as the cell already
// shows the new state.
void TBrgList::GridItemChanged(QTableWidgetItem* item)
{
    if (busy_ || !item || item->column() != 0)
        return;
    const int line = LineOfRow(item->row());
    if (line < 0)
        return;
    bearingListState.bearingList[static_cast<std::size_t>(line)].selected = item->checkState() == Qt::Checked;
    UpdateButtons();
    ChartRedrawPending = true;
}

// Stores the note at each key release, so it is in the list before the editor closes. Text also
// decides the type: releasing space after "range ", in any case, turns the line into a range line
// with a note made from its distance, and emptying a range line's note turns it back into type 1.
// The bounds check is needed because both indices can outlive the rows they were taken from.
void TBrgList::GridKeyUp(int key, const QString& text)
{
    if (selectedLine < 0 || selectedLine >= static_cast<int>(bearingListState.bearingList.size()) ||
        selectedRow < 0 || selectedRow >= Grid->rowCount())
        return;
    TBearings& line = bearingListState.bearingList[static_cast<std::size_t>(selectedLine)];
    bool retyped = false;
    if (line.type == 4) {
        line.note = ToCp1252(text);
        if (text.isEmpty()) {
            line.type = 1;
            retyped = true;
        }
    } else if (key == Qt::Key_Space && text.toLower() == QStringLiteral("range ")) {
        line.type = 4;
        line.note = RangeNote(line.distance);
        retyped = true;
    } else {
        line.note = ToCp1252(text);
    }
    // An ordinary note edit needs no rebuild; the editor itself shows the text.
    if (!retyped)
        return;
    ChartRedrawPending = true;
    // The editor is still open: the grid is rebuilt once it has closed.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Leaves the edited cell before its item is replaced by the rebuild.
            Grid->setCurrentItem(nullptr);
            RefreshGrid();
        },
        Qt::QueuedConnection);
}

void TBrgList::btnAllClick()
{
    for (TBearings& b : bearingListState.bearingList)
        b.selected = true;
    RefreshGrid();
}

void TBrgList::btnNoneClick()
{
    for (TBearings& b : bearingListState.bearingList)
        b.selected = false;
    RefreshGrid();
}

void TBrgList::btnDeleteClick()
{
    std::erase_if(bearingListState.bearingList, [](const TBearings& b) { return b.selected; });
    // The newest remaining line, or -1 when none is left. The old indices no longer fit after the
    // erase, so a pending re-anchor pick is dropped as well.
    selectedLine = static_cast<int>(bearingListState.bearingList.size()) - 1;
    anchorLine = -1;
    RefreshGrid();
    Grid->setCurrentCell(0, 1);
}

// Computes the position in screen coordinates: the ends of the ticked lines are projected,
// EstimatedPoint finds their common point, and that pixel is converted back to a geographic
// position for an event mark. The result is therefore only as fine as a pixel at the present chart
// scale.
void TBrgList::btnSaveEPClick()
{
    MainWindowLink* main = MainWindow();
    if (!g_map || !main)
        return;
    std::vector<TPoint> from, to;
    for (const TBearings& b : bearingListState.bearingList)
        if (b.selected) {
            TPoint f, t;
            // Local copies, since GeoToPoint takes the address of a non-const point and the list
            // is read as const here.
            GeoPoint a = b.from, c = b.to;
            g_map->GeoToPoint(&a, &f);
            g_map->GeoToPoint(&c, &t);
            from.push_back(f);
            to.push_back(t);
        }
    TPoint at;
    // Repeats the one-to-three limit of the button. Lines that do not cross end here without a
    // mark.
    if (from.empty() || from.size() > 3 || !EstimatedPoint(from, to, &at))
        return;
    GeoPoint position;
    if (!g_map->PointToGeo(&at, &position))
        return;
    ChartRedrawPending = true;
    CallHook(cursorRows.CursorServiceHooks.addEventMark, position.lon, position.lat, 54, 4);
    const MainControlPair symbols = main->Control(MainControl::SymbolBtn);
    SetPair(symbols.top, symbols.side, true);
    cursorModes.ChartTools.symbolBtnDown = true;
    main->UpdateDataPage();
}

// At exit the whole list goes to its own file without a dialog; otherwise the user picks a file
// and only the ticked lines are written. Cancelling writes nothing.
void TBrgList::SaveToCsv(bool atExit)
{
    if (atExit) {
        SaveBearingListAtExit(bearingListState);
        return;
    }
    TSaveDialog dialog;
    dialog.Filter = QStringLiteral("Excel CSV file (*.csv)|*.csv");
    dialog.FileName = QString();
    if (dialog.Execute(this))
        WriteBearingCsv(dialog.FileName, bearingListState.bearingList, true);
}

// Replaces the list with the contents of a file. The old lines are cleared before the dialog
// opens, so cancelling or a wrong heading leaves the list empty; btnExportClick calls it only when
// there is nothing to lose. The caller refreshes the grid.
void TBrgList::LoadFromCsv(bool atStart)
{
    bearingListState.bearingList.clear();
    bearingListState.bearingNextId = 0;
    selectedLine = -1;
    if (atStart) {
        LoadBearingListAtStart(bearingListState);
    } else {
        TOpenDialog dialog;
        dialog.InitialDir = ProgramPath("Log");
        dialog.Filter = QStringLiteral("Excel CSV file (*.csv)|*.csv");
        if (!dialog.Execute(this))
            return;
        std::vector<TBearings> lines;
        if (ReadBearingCsv(dialog.FileName, true, lines) == BearingCsvRead::WrongHeading) {
            ShowMessageBox(this, QStringLiteral("Error in bearing list file format, unable to load the file"),
                           QStringLiteral("Skarvon"), MB_OK);
            return;
        }
        bearingListState.bearingList = std::move(lines);
        // ReadBearingCsv numbers its lines from 0, so the count is the next free id: three lines
        // have ids 0 to 2 and the next one gets 3. Ids must stay unique, since LineOfRow returns
        // the first match.
        bearingListState.bearingNextId = static_cast<std::int32_t>(bearingListState.bearingList.size());
    }
    selectedLine = static_cast<int>(bearingListState.bearingList.size()) - 1;
}

void TBrgList::btnExportClick()
{
    if (!bearingListState.bearingList.empty()) {
        SaveToCsv(false);
        return;
    }
    LoadFromCsv(false);
    // Still empty after a cancelled or failed import, in which case the grid is already right.
    if (!bearingListState.bearingList.empty()) {
        ChartRedrawPending = true;
        RefreshGrid();
    }
}

void TBrgList::ExportText(const QString& path)
{
    WriteBearingListing(path, bearingListState.bearingList, DayCountNow());
}

// Writes the listing of the ticked lines to a file and opens that file read-only in the text
// window.
void TBrgList::btnPrintClick()
{
    const QString path = ProgramPath("log/bearings.txt");
    ExportText(path);
    TextWindow.path = path.toStdString();
    TextWindow.width = 755;
    TextWindow.height = 400;
    TextWindow.readOnly = true;
    TextWindow.contentKind = 0;
    TextWindow.encLog = false;
    TextWindow.secondFlag = false;
    if (FindToolWindow("DlgFileEdit") == nullptr || DlgFileEdit == nullptr)
        return;
    DlgFileEdit->resize(TextWindow.width, TextWindow.height);
    // show() on a window that is already visible raises no new show event, so FormShow is called
    // directly in that case.
    if (DlgFileEdit->isVisible())
        DlgFileEdit->FormShow();
    else
        DlgFileEdit->show();
}

// Runs on user clicks only. Switching re-anchoring on releases the bearing tool if it is down, so
// the two do not compete for chart clicks.
void TBrgList::btnReAnchorClick()
{
    MainWindowLink* main = MainWindow();
    const MainControlPair bearing = main ? main->Control(MainControl::BearingBtn) : MainControlPair{};
    if (btnReAnchor->isChecked() && main && bearing.top && bearing.top->isChecked()) {
        SetPair(bearing.top, bearing.side, false);
        main->Run(MainCommand::BearingExecute);
    }
    // Either way a half-finished move is forgotten, so the next chart click starts by picking a
    // line.
    anchorLine = -1;
    cursorModes.ChartTools.bearingListReAnchor = btnReAnchor->isChecked() && isVisible();
}

// Works in two clicks, with anchorLine as the state between them. While it is -1 or out of range,
// a click picks a line and returns; the next click moves that line to the cursor and resets the
// state.
void TBrgList::MoveSelected()
{
    if (!g_map)
        return;
    if (anchorLine < 0 || anchorLine >= static_cast<int>(bearingListState.bearingList.size())) {
        for (std::size_t i = 0; i < bearingListState.bearingList.size(); ++i) {
            GeoPoint to = bearingListState.bearingList[i].to;
            TPoint p;
            // A square of 10 pixels either side of the cursor. The search runs in list order, so
            // where several ends lie close together the oldest line is picked; if none is near,
            // anchorLine keeps its value and the next click searches again.
            if (g_map->GeoToPoint(&to, &p) && std::abs(p.x - chartCursor.CursorPoint.x) <= 10 &&
                std::abs(p.y - chartCursor.CursorPoint.y) <= 10) {
                anchorLine = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    TBearings& line = bearingListState.bearingList[static_cast<std::size_t>(anchorLine)];
    line = ReAnchored(line, CursorGeo);
    anchorLine = -1;
    RefreshGrid();
    ChartRedrawPending = true;
}

// Draws only between the two clicks of MoveSelected, when anchorLine names an existing line.
void TBrgList::DrawMarks(QPainter& canvas, const OverlayContext& view, TPoint offset)
{
    if (anchorLine < 0 || anchorLine >= static_cast<int>(bearingListState.bearingList.size()))
        return;
    DrawReAnchorPreview(canvas, view, bearingListState.bearingList[static_cast<std::size_t>(anchorLine)],
                        CursorGeo, chartCursor.CursorPoint, offset);
}

void TBrgList::DrawBearings(QPainter& canvas, const OverlayContext& view)
{
    DrawBearingLines(canvas, view, bearingListState.bearingList);
}
