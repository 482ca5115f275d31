/*
 * Runs the window that lists stored routes, tracks or lines and hands the chosen one on.
 * UserDrawing.SelectionListState holds the kind of list, raised by 100 once it is filled, and
 * nearly every handler branches on it. Changes of sort, search or chart centre set listDirty_ and
 * call FillObjectList, which sorts and filters the held rows_ and refills the combo box. Choosing
 * a line enables Select and Retour; these find the row through its listIndex and pass its id to
 * the main window, after which Export can save the route slot. FormShow must run before the list
 * is used, and FormHide resets the shared state.
 */
#include "windows/userdb/DbObjDlg.h"

#include "chartengine/MapView.h"
#include "common/NarrowWindowFont.h"
#include "common/ScaleControls.h"
#include "overlays/UserObjectLayer.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/OpenDialog.h"
#include "platform/vcl/SaveDialog.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "routes/DlgFileEdit.h"
#include "routes/RouteCsvTable.h"
#include "routes/RouteFileName.h"
#include "routes/RouteLstFile.h"
#include "routes/UserDataImport.h"
#include "routes/UserDataState.h"
#include "sensors/OperatorKey.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/RouteRecords.h"
#include "state/ToolWindowLookup.h"
#include "userdb/RoutePointStore.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserObjectRecords.h"
#include "voyage/FormReport.h"

#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Kinds of list in UserDrawing.SelectionListState, which is 0 while the window is hidden.
constexpr int kStateTracks = 1;
constexpr int kStateRoutes = 2;
constexpr int kStateLines = 3;
// Added to the kind once its list is filled: 2 asks for routes and 102 means they are listed. The
// remainder by 100 gives the kind back in both cases.
constexpr int kFilled = 100;
constexpr int kDroppedRows = 40;

// The filter, the captions and the extensions keep one order. The dialog counts filters from 1, so
// the two arrays are read at the filter index less one.
const char* const kExportFilter =
    "Dravn LST file (*.lst)|*.lst|Excel CSV file (*.csv)|*.csv|PDF file (*.pdf)|*.pdf";
const char* const kExportCaptions[] = {"Dravn LST file (*.lst)", "Excel CSV file (*.csv)",
                                       "PDF file (*.pdf)"};
const char* const kExportExtensions[] = {".lst", ".csv", ".pdf"};

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default, and Enter typed in the search field would otherwise
    // press one of them.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QComboBox* Box(QWidget* parent, const char* name, std::initializer_list<const char*> items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (const char* item : items)
        c->addItem(QString::fromLatin1(item));
    return c;
}

// The chart centre, from which the route rows measure their distances.
GeoPoint ChartCentre()
{
    // Without a main window, a chart area or a map, the point is returned as initialised here.
    GeoPoint centre{};
    const QWidget* chart = MainWindow() ? MainWindow()->ChartArea() : nullptr;
    if (g_map && chart) {
        TPoint middle{chart->width() / 2, chart->height() / 2};
        g_map->PointToGeo(&middle, &centre);
    }
    return centre;
}

// True when the route slot holds a stored route with at least one point. An id of 0 and the id of
// an unstored route both count as no route. Export depends on this, and so does giving up the slot
// when the list opens.
bool BufferHoldsRoute()
{
    return CurrentRoute && CurrentRoute->id != 0 && CurrentRoute->id != kUnstoredRouteId &&
           CurrentRoute->count > 0;
}

// The id after the first "#" of a track or line list line; 0 when there is none.
std::int32_t ListedId(const std::string& line)
{
    const std::size_t hash = line.find('#');
    if (hash == std::string::npos)
        return 0;
    // At most nine characters are read, so the largest value, 999999999, fits 32 bits. Reading
    // stops at the first character that is not a digit: "#42 pilot" gives 42, and "#" with nothing
    // after it gives 0.
    return static_cast<std::int32_t>(std::atol(line.substr(hash + 1, 9).c_str()));
}

} // namespace

TDbObjDlg::TDbObjDlg(QWidget* owner)
    : ShowHideSteps(owner,
                    Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("DbObj"));
    setWindowTitle(QStringLiteral("Select by name/id"));
    setFont(NarrowWindowFont());

    auto* grid = new QGridLayout(this);
    rbSort = new QRadioButton(QStringLiteral("Sort"), this);
    rbSort->setObjectName(QStringLiteral("rbSort"));
    rbSort->setChecked(true);
    rbSearch = new QRadioButton(QStringLiteral("Search"), this);
    rbSearch->setObjectName(QStringLiteral("rbSearch"));
    cmbSort = Box(this, "cmbSort", {" name/id", " from", " to", " passing", " age"});
    cmbSearch = Box(this, "cmbSearch", {" name", " from", " to", " owner", " tag"});
    txTxt = new QLabel(this);
    txTxt->setObjectName(QStringLiteral("txTxt"));
    edTxt = new QLineEdit(this);
    edTxt->setObjectName(QStringLiteral("edTxt"));
    edTxt->hide();
    lbListObj = new QComboBox(this);
    lbListObj->setObjectName(QStringLiteral("lbListObj"));
    lbListObj->setMaxVisibleItems(kDroppedRows);
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setPixelSize(19);
    listFont.setBold(true);
    listFont.setStyleHint(QFont::Monospace);
    lbListObj->setFont(listFont);
    lbListObj->setMinimumWidth(560);
    lbListObj->installEventFilter(this);
    // The drop-down is the container around the combo box's view. It is watched for its Show
    // event, because QComboBox has no signal for opening.
    lbListPopup_ = lbListObj->view()->parentWidget();
    lbListPopup_->installEventFilter(this);
    btnSelect = Button(this, "btnSelect", "Select");
    btnRetour = Button(this, "btnRetour", "Retour");
    btnImport = Button(this, "btnImport", "Import");
    btnExport = Button(this, "btnExport", "Export");
    btnOK = Button(this, "btnOK", "OK");

    grid->addWidget(rbSort, 0, 0);
    grid->addWidget(rbSearch, 1, 0);
    grid->addWidget(cmbSort, 0, 1);
    // Both boxes share this cell; UpdateFilterControls shows one and hides the other.
    grid->addWidget(cmbSearch, 0, 1);
    grid->addWidget(edTxt, 1, 1);
    grid->addWidget(txTxt, 0, 2);
    grid->addWidget(lbListObj, 2, 0, 1, 5);
    auto* buttons = new QHBoxLayout();
    for (QPushButton* b : {btnSelect, btnRetour, btnImport, btnExport, btnOK})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 5);

    // The signals clicked, activated and textEdited come from the operator's actions, not from
    // setChecked, setCurrentIndex or clear. FormShow and the fill methods can therefore reset the
    // controls without running these handlers.
    connect(rbSort, &QRadioButton::clicked, this, [this] { rbSortClick(); });
    connect(rbSearch, &QRadioButton::clicked, this, [this] { rbSearchClick(); });
    connect(cmbSort, &QComboBox::activated, this, [this](int i) { cmbSortSelect(i); });
    connect(cmbSearch, &QComboBox::activated, this, [this](int i) { cmbSearchSelect(i); });
    connect(edTxt, &QLineEdit::textEdited, this, [this] { edTxtChange(); });
    connect(lbListObj, &QComboBox::activated, this, [this](int i) { lbListObjSelect(i); });
    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(false); });
    connect(btnRetour, &QPushButton::clicked, this, [this] { btnSelectClick(true); });
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    UpdateFilterControls();
    // The callback holds this window's address, so it must not outlive the window; the destructor
    // takes it away.
    UserDrawing.RouteRepaired = [this](const UserObjectRecord& route) { RouteRepaired(route); };
}

TDbObjDlg::~TDbObjDlg()
{
    // A redraw after this point would otherwise call into a destroyed window.
    UserDrawing.RouteRepaired = nullptr;
}

// A redraw repaired a listed route's count and length: its row and line show them.
void TDbObjDlg::RouteRepaired(const UserObjectRecord& route)
{
    // The remainder accepts a route list both before and after it is filled.
    if (UserDrawing.SelectionListState % kFilled != kStateRoutes)
        return;
    const auto row =
        std::find_if(rows_.begin(), rows_.end(), [&](const RouteSelectRow& r) { return r.id == route.id; });
    if (row == rows_.end())
        return;
    TakeStoredSize(*row, route);
    // A row left out by a search has no line to change. The text is replaced in place, so the
    // current choice and the order of the lines stay as they are, even when the length changes.
    if (row->listIndex >= 0 && row->listIndex < lbListObj->count())
        lbListObj->setItemText(row->listIndex, FromCp1252(RouteListLine(*row, rbSearch->isChecked(),
                                                                        cmbSearch->currentIndex())));
}

namespace {

// The operator's next press is on this button: the pointer goes onto it.
void PointerOnto(const QWidget* button)
{
    QCursor::setPos(button->mapToGlobal(QPoint(50, button->height() / 2)));
}

} // namespace

// Over the list, where the next choice is made.
void TDbObjDlg::PointerOverList() const
{
    QCursor::setPos(mapToGlobal(QPoint(100, 110)));
}

// Opening the drop-down is noted and the event passed on. Of the keys on the list, Enter and Right
// act as Select and Left acts as Retour, each only while its button is enabled; otherwise the key
// goes on to the combo box. Returning true keeps a handled key from it.
bool TDbObjDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbListPopup_ && event->type() == QEvent::Show)
        lbListObjDropDown();
    if (watched == lbListObj && event->type() == QEvent::KeyPress) {
        // A key that is claimed here is swallowed before the list can act on it.
        if (NoteOperatorKey())
            return true;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right) &&
            btnSelect->isEnabled()) {
            btnSelectClick(false);
            return true;
        }
        if (key == Qt::Key_Left && btnRetour->isEnabled()) {
            btnSelectClick(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An id of 0 takes the highlight away. An unchanged id returns early, so choosing the same line
// again costs no redraw of the object layer.
void TDbObjDlg::HighlightRoute(std::int32_t id)
{
    if (UserDrawing.UserDrawSettings.highlightedRouteId == id)
        return;
    UserDrawing.UserDrawSettings.highlightedRouteId = id;
    InvalidateUserObjectLayer();
    ChartRedrawPending = true;
}

void TDbObjDlg::FormShow()
{
    lbListObj->clear();
    btnSelect->setEnabled(false);
    btnRetour->setEnabled(false);
    btnExport->setEnabled(false);
    // A hidden window has state 0, so the kind is taken from the main window's purpose, with
    // routes as the default. A kind set before showing, such as 3 for the important line, is kept.
    // A state of 102 is decided anew, which also brings it back to 2 for the test below.
    if (UserDrawing.SelectionListState == 0 || UserDrawing.SelectionListState == kStateRoutes + kFilled)
        UserDrawing.SelectionListState =
            MainWindow() && MainWindow()->SelectionPurpose() == kStateLines ? kStateLines : kStateRoutes;
    const bool routes = UserDrawing.SelectionListState == kStateRoutes;
    btnImport->setEnabled(routes);
    rbSort->setChecked(true);
    cmbSort->setCurrentIndex(0);
    cmbSearch->setCurrentIndex(0);
    sortMode_ = kSortName;
    UpdateFilterControls();
    // Emptying the rows makes the fill read the store again, so routes saved since the last
    // showing appear. The flag must be set as well, or FillObjectList returns at once.
    rows_.clear();
    listDirty_ = true;
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
    FillObjectList();
}

void TDbObjDlg::FormHide()
{
    if (auto* main = MainWindow()) {
        // The three route buttons are released here, since the window may be hidden without any of
        // them being pressed.
        for (MainControl c : {MainControl::btnPickRt, MainControl::btnAddRt, MainControl::btnDelRt})
            if (QAbstractButton* b = main->Control(c).top)
                b->setChecked(false);
        main->ArrangeToolWindows();
    }
    // The next FormShow takes 0 as a sign to work out the kind of list for itself.
    UserDrawing.SelectionListState = 0;
    HighlightRoute(0);
}

// Shows the box for sorting or the box and field for searching. The label says what a sort
// measures: nothing for names, the modification for age, and the map centre for from, to and
// passing. It stays empty during a search, whatever sort mode is still held.
void TDbObjDlg::UpdateFilterControls()
{
    const bool search = rbSearch->isChecked();
    cmbSort->setVisible(!search);
    cmbSearch->setVisible(search);
    edTxt->setVisible(search);
    const char* key = nullptr;
    const char* english = "";
    if (!search && sortMode_ == kSortAge) {
        key = "10a";
        english = "modified";
    } else if (!search && sortMode_ != kSortName) {
        key = "10b";
        english = "map center";
    }
    txTxt->setText(key ? FromCp1252(LanguageText("ListDlg", key, english)) : QString());
}

// Works on two levels. Nothing happens unless listDirty_ is set, and the rows are collected from
// the store only when rows_ is empty. Sorting and searching reuse the held rows with the distances
// they were given, so a caller that needs fresh data must clear rows_ too.
void TDbObjDlg::FillObjectList()
{
    if (!listDirty_)
        return;
    listDirty_ = false;
    if (UserDrawing.SelectionListState % kFilled != kStateRoutes) {
        FillObjectLines();
        return;
    }
    if (rows_.empty())
        rows_ = CollectRouteRows(ChartCentre());
    SortRouteRows(rows_, sortMode_);
    const std::vector<std::string> lines =
        RouteListLines(rows_, rbSearch->isChecked(), cmbSearch->currentIndex(), ToCp1252(edTxt->text()));
    lbListObj->clear();
    // Rows are later found by comparing their listIndex with the combo box index, so every line
    // must be added, in this order.
    for (const std::string& line : lines)
        lbListObj->addItem(FromCp1252(line));
    // QComboBox makes the first item added current; -1 undoes that, so no line counts as chosen.
    lbListObj->setCurrentIndex(-1);
    // Twelve lines open a list of twelve rows; three hundred open forty and scroll.
    lbListObj->setMaxVisibleItems(std::min(static_cast<int>(lines.size()), kDroppedRows));
    UserDrawing.SelectionListState = kStateRoutes + kFilled;
}

// Tracks and lines: their list lines, sorted by the list.
void TDbObjDlg::FillObjectLines()
{
    const int kind = UserDrawing.SelectionListState % kFilled == kStateTracks ? kObjTrack : kObjLine;
    std::vector<std::string> lines;
    for (const UserObjectRecord& r : ObjectsOfKind(kind))
        if (r.kind == kind)
            lines.push_back(ObjectListLine(r));
    // The order comes from the finished text, byte by byte. The sort mode and the search text play
    // no part for tracks and lines.
    std::sort(lines.begin(), lines.end());
    lbListObj->clear();
    for (const std::string& line : lines)
        lbListObj->addItem(FromCp1252(line));
    lbListObj->setCurrentIndex(-1);
    UserDrawing.SelectionListState = kind == kObjTrack ? kStateTracks + kFilled : kStateLines + kFilled;
}

// The current index remains after a line has been taken, so it is not enough by itself. Select is
// enabled when a line is chosen and disabled when it is taken or the list opens again.
bool TDbObjDlg::HasChosenLine() const
{
    return lbListObj->currentIndex() >= 0 && btnSelect->isEnabled();
}

bool TDbObjDlg::FollowsChartCentre() const
{
    return isVisible() && rbSort->isChecked() && lbListObj->count() > 0;
}

void TDbObjDlg::FollowChartCentre()
{
    // Tracks and lines are listed without distances, and an unfilled list will be measured when it
    // is filled.
    if (UserDrawing.SelectionListState != kStateRoutes + kFilled)
        return;
    // Keeping the rows would only sort the old distances again; emptying them has FillObjectList
    // collect them from the present centre.
    rows_.clear();
    listDirty_ = true;
    FillObjectList();
}

bool UserObjectListFollowsCentre()
{
    // The cast gives null for a missing window as well as for one of another type, so both answer
    // false.
    const auto* list = dynamic_cast<const TDbObjDlg*>(FindToolWindow("DbObj"));
    return list && list->FollowsChartCentre();
}

void TakeUserObjectListRefresh()
{
    if (!cursorModes.ChartTools.userObjectListRefresh)
        return;
    // The request is used up even when the window is hidden; the next FormShow collects the rows
    // anyway.
    cursorModes.ChartTools.userObjectListRefresh = false;
    if (auto* list = dynamic_cast<TDbObjDlg*>(FindToolWindow("DbObj")); list && list->isVisible())
        list->FollowChartCentre();
}

// Leaving the search brings back the full list, since the fill then ignores the search text. The
// held rows are enough for this.
void TDbObjDlg::rbSortClick()
{
    UpdateFilterControls();
    listDirty_ = true;
    FillObjectList();
}

void TDbObjDlg::rbSearchClick()
{
    UpdateFilterControls();
    // Clearing by code does not emit textEdited, so the list keeps its lines until the operator
    // types or a search field is picked.
    edTxt->clear();
    edTxt->setFocus();
}

void TDbObjDlg::cmbSortSelect(int index)
{
    // The position in cmbSort is used directly as the sort mode, so the items added in the
    // constructor must follow the order of the kSort values.
    sortMode_ = std::clamp(index, 0, static_cast<int>(kSortAge));
    UpdateFilterControls();
    listDirty_ = true;
    FillObjectList();
    // Opening the drop-down also runs lbListObjDropDown through the event filter, which disables
    // Select, Retour and Export until a line is chosen.
    lbListObj->showPopup();
    lbListObj->setFocus();
    PointerOverList();
}

// Another search field starts with an empty text and name order. The refill is needed here because
// clearing the text does not cause one.
void TDbObjDlg::cmbSearchSelect(int)
{
    rbSearchClick();
    sortMode_ = kSortName;
    listDirty_ = true;
    FillObjectList();
    edTxt->setFocus();
    PointerOverList();
}

void TDbObjDlg::edTxtChange()
{
    // Each keystroke filters the rows already held; the store is not read again.
    listDirty_ = true;
    FillObjectList();
    PointerOverList();
}

void TDbObjDlg::lbListObjDropDown()
{
    // With tracks or lines listed, the route in the slot is left alone.
    if (UserDrawing.SelectionListState == kStateRoutes + kFilled && BufferHoldsRoute() && MainWindow())
        MainWindow()->Run(MainCommand::RtSelectExecute);
    btnSelect->setEnabled(false);
    btnRetour->setEnabled(false);
    btnExport->setEnabled(false);
}

void TDbObjDlg::lbListObjSelect(int index)
{
    if (index < 0)
        return;
    btnSelect->setEnabled(true);
    // Only a route has a direction to reverse.
    btnRetour->setEnabled(UserDrawing.SelectionListState == kStateRoutes + kFilled);
    btnExport->setEnabled(false);
    // Import stays off from here until the window is shown again, as FormShow is where this window
    // enables it.
    btnImport->setEnabled(false);
    btnSelect->setFocus();
    PointerOnto(btnSelect);
    // The route of the chosen line stands out on the chart until it is taken or the window hides.
    if (UserDrawing.SelectionListState == kStateRoutes + kFilled) {
        // The row is found by its listIndex, not by position: a search that lists the fourth row
        // first gives it index 0. If no row matches, the highlight is cleared.
        const auto row = std::find_if(rows_.begin(), rows_.end(),
                                      [index](const RouteSelectRow& r) { return r.listIndex == index; });
        HighlightRoute(row != rows_.end() ? row->id : 0);
    }
}

// Takes the current line: a route goes to the main window, forward or reversed, a track to the
// track selection, and a line becomes the important line. Afterwards both buttons are off until a
// new choice is made, so the same choice is not taken twice, and focus and pointer move to OK.
void TDbObjDlg::btnSelectClick(bool reversed)
{
    HighlightRoute(0);
    const int line = lbListObj->currentIndex();
    if (line < 0)
        return;
    // A route appended reversed is named with the button's caption, in the language shown.
    UserDrawing.RetourCaption = ToCp1252(btnRetour->text());
    if (UserDrawing.SelectionListState == kStateRoutes + kFilled) {
        // The row listed on that line: a search lists only some rows, in their sorted order.
        const auto row = std::find_if(rows_.begin(), rows_.end(),
                                      [line](const RouteSelectRow& r) { return r.listIndex == line; });
        if (row != rows_.end() && MainWindow())
            MainWindow()->TakeStoredRoute(row->id, !reversed);
    } else {
        // Tracks and lines keep no rows, so the id is read back from the text shown. A line
        // without an id gives 0 and changes no selection.
        const std::int32_t id = ListedId(ToCp1252(lbListObj->currentText()));
        if (id != 0 && UserDrawing.SelectionListState == kStateTracks + kFilled)
            DbObj.SelectTrack(id);
        else if (id != 0)
            UserDrawing.UserDrawSettings.importantLineId = id;
        ChartRedrawPending = true;
    }
    // Checked after the choice has been handed on, so that it reflects what the slot holds now.
    btnExport->setEnabled(BufferHoldsRoute());
    btnSelect->setEnabled(false);
    btnRetour->setEnabled(false);
    btnOK->setFocus();
    PointerOnto(btnOK);
}

void TDbObjDlg::btnOKClick()
{
    // A pick still pending ends as the route bar's finish ends it; a chosen route is taken already.
    if (MainWindow() && cursorModes.EditedObjectKind == 2 && cursorModes.EditModeActive)
        MainWindow()->Run(MainCommand::RtOkExecute);
    hide();
}

void TDbObjDlg::btnImportClick()
{
    TOpenDialog dialog;
    dialog.InitialDir = PathUnder(ProgramFolderPath(), "Data");
    dialog.Filter = QStringLiteral("Dravn LST file (*.lst)|*.lst");
    if (!dialog.Execute(this) || !QFileInfo(dialog.FileName).isFile())
        return;
    // The filter does not stop a name typed by hand, so the extension is checked again, in any
    // letter case.
    if (!dialog.FileName.endsWith(QLatin1String(".lst"), Qt::CaseInsensitive))
        return;
    // The path goes into the shared UserData before the import, whose call carries only the flags.
    UserData.UserFilePath = ToCp1252(dialog.FileName);
    UserDataFlags flags;
    flags.routes = flags.tracks = flags.symbols = flags.lines = true;
    // A damaged file is refused whole by the importer, with its message; the store stays as it was.
    ImportUserDataFile(flags);
    ChartRedrawPending = true;
    // With a route in the slot after the import, that route is taken forward and the window
    // closes. Otherwise it stays open with the pointer on OK.
    if (CurrentRoute && CurrentRoute->id != 0 && MainWindow()) {
        MainWindow()->TakeStoredRoute(static_cast<std::int32_t>(CurrentRoute->id), true);
        MainWindow()->UpdateDataPage();
        hide();
    }
    PointerOnto(btnOK);
}

void TDbObjDlg::btnExportClick()
{
    if (!BufferHoldsRoute())
        return;
    R_typ& route = *CurrentRoute;
    // The last type saved: 1 LST, 2 and 3 (text) CSV, 4 PDF give the filters 1, 2, 2, 3.
    const int last = DlgFileEdit ? DlgFileEdit->fileType : kListFileLst;
    const int filter = last == kListFilePdf ? 3 : last == kListFileLst ? 1 : 2;
    // The name may fill its array without a closing zero, so the length is bounded by the array
    // size.
    std::string name(route.name, strnlen(route.name, sizeof route.name));
    // Windows file names cannot hold a colon. One in third place becomes "#": "12:30 run" is
    // suggested as "12#30 run".
    if (name.size() > 2 && name[2] == ':')
        name[2] = '#';
    TSaveDialog dialog;
    dialog.Filter = QString::fromLatin1(kExportFilter);
    dialog.FilterIndex = filter;
    dialog.FileName = PathUnder(ProgramFolderPath(), "Data") + QLatin1Char('/') + FromCp1252(name) +
                      QString::fromLatin1(kExportExtensions[filter - 1]);
    if (!dialog.Execute(this))
        return;
    // Keeps the index within the three captions and extensions read below.
    const int chosenFilter = std::clamp(dialog.FilterIndex, 1, 3);
    const QString path =
        ConfirmRouteFileName(this, dialog.FileName, QString::fromLatin1(kExportCaptions[chosenFilter - 1]),
                             QString::fromLatin1(kExportExtensions[chosenFilter - 1]));
    // From here the extension of the confirmed path decides the format, so a name ending in .csv
    // is written as CSV even under the LST filter.
    const int type = RouteListFileTypeOf(path);
    // A PDF choice ends here: neither the route writers nor the message below are reached.
    if (chosenFilter == 3 || type == kListFilePdf) {
        // The route report window makes the PDF.
        if (type == kListFilePdf && FormReport)
            SaveRoutePdf(this, path);
        return;
    }
    bool written = false;
    if (type == kListFileCsv) {
        written = WriteFileAtomically(
            path, RouteCsvText(route, DbObj.ReadObjectNotes(static_cast<std::int32_t>(route.id), 1),
                               CsvWaypointCount::Empty));
        // Remembered as the last type, which the next export offers as its filter and extension.
        if (DlgFileEdit)
            DlgFileEdit->fileType = kListFileCsv;
    } else if (type == kListFileLst) {
        written = SaveRouteLstFile(route, path);
        if (DlgFileEdit)
            DlgFileEdit->fileType = kListFileLst;
    } else {
        // Another extension kept against the filter: an empty file, as the save promised.
        written = WriteFileAtomically(path, {});
    }
    // The message that the route was saved must appear only after a successful write.
    if (!written)
        return;
    const QString said = FromCp1252(LanguageText("AuxText", 40, "The route has been saved as"));
    ShowMessageBox(this, QStringLiteral("%1 %2").arg(said, QDir::toNativeSeparators(path)),
                   QStringLiteral("Saved"), MB_OK);
}
