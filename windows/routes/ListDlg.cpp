// The position list window.
#include "windows/routes/ListDlg.h"

#include "chartengine/MapView.h"
#include "common/GeoTexts.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/GridPositionText.h"
#include "routes/WpGridDelegate.h"
#include "sensors/OperatorKey.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserPointStore.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

// Turns typed text into stored points and shows the stored points as table rows. Keys pass through
// GridKeyDown first, and what it leaves may go on to GridKeyPress, whether they come from the
// table through the window's event filter or from an open cell editor through the delegate's.
// EditRow, EditCol, Editing, Typed and editText_ carry an entry between these steps until
// StorePosition parses it, creates the object if it has no point yet, and saves the point. Fill
// then rebuilds the rows from the database.
TListDlg* ListDlg = nullptr;

namespace {

constexpr int kRowHeight = 18;

} // namespace

// The in-place editor: the position masks, the typed text and the keys.
class ListGridDelegate : public QStyledItemDelegate {
public:
    explicit ListGridDelegate(TListDlg* dlg) : QStyledItemDelegate(dlg), dlg_(dlg) {}
    // Opens the editor for one cell and records which cell it is, with the row counted from 1, so
    // that the key handlers and StorePosition know where the typed text belongs. Fill makes column
    // 0 read-only, so the editor is for columns 1 and 2.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("ListEditor"));
        editor->setFrame(false);
        if (index.column() == 1)
            editor->setInputMask(QString::fromUtf8(kLatitudeMask));
        else if (index.column() == 2)
            editor->setInputMask(QString::fromUtf8(kLongitudeMask));
        dlg_->EditCol = index.column();
        dlg_->EditRow = index.row() + 1;
        TListDlg* dlg = dlg_;
        const int col = index.column();
        // textEdited reports the user's typing but not setText, which is why setEditorData fills
        // editText_ itself.
        connect(editor, &QLineEdit::textEdited, dlg,
                [dlg, editor, col] { dlg->editText_[col] = editor->displayText(); });
        // createEditor is const in Qt's interface, but an event filter has to be a non-const
        // object.
        editor->installEventFilter(const_cast<ListGridDelegate*>(this));
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        line->setText(index.data().toString());
        line->selectAll();
        dlg_->editText_[index.column()] = line->displayText();
    }
    // displayText keeps the blanks of the input mask. text() would drop them, and the characters
    // would lose their places in the mask.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QLineEdit*>(editor)->displayText());
    }
    // Runs before the editor sees the key: true swallows it, false lets the editor take it. The
    // base class's filter is not called, so its own handling of Enter, Tab, Escape and focus loss
    // plays no part here.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Brought up to date before GridKeyDown, because an arrow key there calls StorePosition,
        // which reads editText_ for the edited column.
        if (auto* line = qobject_cast<QLineEdit*>(watched))
            dlg_->editText_[dlg_->EditCol] = line->displayText();
        if (dlg_->GridKeyDown(key->key()))
            return true;
        return dlg_->GridKeyPress(watched, key->text(), key->key());
    }
    // Closes without committing, so GridKeyPress copies the text into the cell beforehand. NoHint
    // leaves the choice of the next cell to GridKeyPress.
    void Close(QWidget* editor) { emit closeEditor(editor, QAbstractItemDelegate::NoHint); }

private:
    TListDlg* dlg_;
};

TListDlg::TListDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ListDlg"));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPixelSize(11);
    bold.setBold(true);
    setFont(bold);
    resize(233, 135);
    Grid = new QTableWidget(3, 3, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    Grid->setColumnWidth(0, 25);
    Grid->setColumnWidth(1, 96);
    Grid->setColumnWidth(2, 97);
    Grid->setHorizontalHeaderLabels({QStringLiteral("WP"), QStringLiteral("Lat."), QStringLiteral("Lon.")});
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a cell opens its editor and Qt passes that same key on to it, so the first
    // character is not lost.
    Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A table does not own its delegate; the dialog does, as its parent. GridKeyPress casts the
    // table's delegate to ListGridDelegate, so no other type may be set here.
    Grid->setItemDelegate(new ListGridDelegate(this));
    Grid->installEventFilter(this);
    // Mouse presses arrive at the viewport and keys at the table, so both need the filter.
    Grid->viewport()->installEventFilter(this);
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        EditRow = row + 1;
        EditCol = col;
    });
}

TListDlg::~TListDlg()
{
    // The pointer is cleared only while it still names this window, so a newer one would stay
    // reachable.
    if (ListDlg == this)
        ListDlg = nullptr;
}

bool TListDlg::ListsRoute() const
{
    // Modes from 2 up mean a line. FormShow and Fill test the same limit directly, so a change
    // must be made in all three.
    return cursorModes.LineEditMode < 2;
}

void TListDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// Rebuilds the rows and leaves the cursor in the latitude cell of the empty last row, ready for
// the next point. Insert and Delete also call this and afterwards move the cursor back to their
// row.
void TListDlg::FormShow()
{
    const bool line = cursorModes.LineEditMode >= 2;
    setWindowTitle(line ? QStringLiteral("Line") : QStringLiteral("Route"));
    Grid->horizontalHeaderItem(0)->setText(line ? QStringLiteral("Pt.") : QStringLiteral("WP"));
    Fill();
    SetCurrent(Grid->rowCount(), 1);
    Editing = false;
}

// The stored points of the object, one row each, and the empty row for a new point.
void TListDlg::Fill()
{
    // An edited line is taken first, then the current route. With neither, the id stays 0 and just
    // the empty row is shown.
    std::int32_t id = 0;
    if (cursorModes.LineEditMode >= 2 && cursorModes.objectEntry.EditedLineId != 0)
        id = cursorModes.objectEntry.EditedLineId;
    else if (CurrentRoute->mode > kRouteReady && CurrentRoute->id != 0)
        id = static_cast<std::int32_t>(CurrentRoute->id);
    std::vector<ObjectPointRecord> points;
    if (id != 0)
        for (const ObjectPointRecord& p : ReadUserPoints(id))
            if (p.number <= kMaxRouteWaypoints)
                points.push_back(p);
    // Without the block, changing the rows could move the current cell and so overwrite EditRow
    // and EditCol, which callers still use.
    const QSignalBlocker block(Grid);
    Grid->setRowCount(static_cast<int>(points.size()) + 1);
    auto set = [this](int row, int col, const QString& text, bool editable) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                : Qt::ItemIsEnabled);
        Grid->setItem(row, col, item);
    };
    int row = 0;
    // Rows are numbered by their place in the list, and StorePosition saves to the point with the
    // row's number. The stored points must therefore come in order from 1 without gaps.
    for (const ObjectPointRecord& p : points) {
        char lat[kGeoTextSize], lon[kGeoTextSize];
        FormatLatLon(p.lat, lat, false);
        FormatLatLon(p.lon, lon, true);
        set(row, 0, QString::number(row + 1), false);
        set(row, 1, QString::fromLatin1(lat), true);
        set(row, 2, QString::fromLatin1(lon), true);
        ++row;
    }
    set(row, 0, QString(), false);
    set(row, 1, QString(), true);
    set(row, 2, QString(), true);
    FormResize();
}

void TListDlg::FormResize()
{
    // The header counts as one more row. Three points give 4 table rows, so rows is 5 and the
    // height 19 * 5 + 37 = 132 pixels.
    const int rows = Grid->rowCount() + 1;
    int h = (kRowHeight + 1) * rows + 37;
    int w = 233;
    MainWindowLink* main = MainWindow();
    const QWidget* box = main ? (main->ChartBox() ? main->ChartBox() : main->ChartArea()) : nullptr;
    // A list taller than the chart is cut to the chart's height and has to scroll; the 17 extra
    // pixels of width make room for the scroll bar.
    if (box && box->height() < h) {
        h = box->height();
        w = 250;
    }
    resize(w, h);
    Grid->setGeometry(0, 0, w, h);
}

// Moves to a row counted from 1 and ignores one outside the table, so callers may ask for row + 1
// without checking.
void TListDlg::SetCurrent(int row, int col)
{
    if (row < 1 || row > Grid->rowCount())
        return;
    Grid->setCurrentCell(row - 1, col);
    // Set here as well because currentCellChanged is not emitted when the cell is already the
    // current one.
    EditRow = row;
    EditCol = col;
}

bool TListDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Handles keys while no editor is open. Only Return goes on to GridKeyPress; other keys fall
    // through to the table, which may open an editor for them.
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (GridKeyDown(key->key()))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return GridKeyPress(watched, key->text(), key->key());
    }
    // The filter runs before the table reacts to the click, so EditRow and EditCol still point at
    // the cell that was typed in.
    if (watched == Grid->viewport() && event->type() == QEvent::MouseButtonPress && Editing) {
        Editing = false;
        StorePosition();
    }
    return QWidget::eventFilter(watched, event);
}

bool TListDlg::GridKeyDown(int key)
{
    // Also the first step of a typed key: both come through here first.
    if (NoteOperatorKey())
        return true;
    R_typ& r = *CurrentRoute;
    const bool edited = ListsRoute() && r.mode == kRouteEdited;
    if (key == Qt::Key_Insert) {
        // Insert needs a point before the row to work from, so on the first row the key is
        // swallowed without effect.
        if (EditRow <= 1 || !MainWindow())
            return true;
        if (ListsRoute()) {
            // The new point gets the arithmetic mean of the points before and at the cursor: in
            // row 3 these are wp[1] and wp[2]. The sum is formed in 64 bits because two 32-bit
            // coordinates can overflow.
            const WP_typ& a = r.wp[static_cast<std::size_t>(std::max(EditRow - 2, 0))];
            const WP_typ& b = r.wp[static_cast<std::size_t>(EditRow - 1)];
            RouteCommand.CursorPosition =
                GeoPoint{static_cast<std::int32_t>((static_cast<long long>(a.lon) + b.lon) / 2),
                         static_cast<std::int32_t>((static_cast<long long>(a.lat) + b.lat) / 2)};
        } else if (g_map) {
            double scale = 0.0, rotation = 0.0;
            std::uint32_t sel = 0;
            g_map->GetState(&scale, &RouteCommand.CursorPosition.lon, &RouteCommand.CursorPosition.lat,
                            &rotation, &sel);
        }
        // Kept because FormShow below moves the cursor to the last row. It also resets EditCol to
        // 1, so the cursor comes back in the latitude column.
        const int row = EditRow;
        MainWindow()->RenumberRouteWaypoints(row - 1, true);
        if (edited && r.count < kMaxRouteWaypoints) {
            // The new waypoint's slot takes its place; the route has one waypoint more.
            r.wp[static_cast<std::size_t>(row - 1)].lon = RouteCommand.CursorPosition.lon;
            r.wp[static_cast<std::size_t>(row - 1)].lat = RouteCommand.CursorPosition.lat;
            ++r.count;
        }
        FormShow();
        mainWindowState.ChartRedrawRequest = true;
        SetCurrent(row, EditCol);
        return true;
    }
    if (key == Qt::Key_Delete) {
        if (EditRow <= 1 || !MainWindow())
            return true;
        const int row = EditRow;
        // The last row is the empty one. With 5 points there are 6 rows: row 5 is a stored point,
        // row 6 is not and must not lower the count.
        const bool stored = row < Grid->rowCount();
        MainWindow()->RenumberRouteWaypoints(row, false);
        if (edited && stored && r.count > 0) {
            // The slot freed is the last one, not the deleted row's, so the later waypoints must
            // already have moved down by one.
            r.wp[static_cast<std::size_t>(r.count - 1)] = WP_typ{};
            --r.count;
        }
        FormShow();
        mainWindowState.ChartRedrawRequest = true;
        SetCurrent(std::min(row, Grid->rowCount()), EditCol);
        return true;
    }
    // These arrows end an entry and store it without moving the cursor. Left is not among them and
    // stays usable inside the editor.
    if ((key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) && Editing) {
        Editing = false;
        StorePosition();
        return true;
    }
    return false;
}

bool TListDlg::GridKeyPress(QObject* editor, const QString& text, int key)
{
    // Keys that produce no text, such as Shift, neither start nor change an entry.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && text.isEmpty())
        return false;
    Editing = true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Editing = false;
        // Row and column are read before the editor closes and the rows are rebuilt, since the
        // next cell is worked out from them.
        const int row = EditRow;
        const int col = Grid->currentColumn();
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            editText_[EditCol] = line->displayText();
            if (auto* item = Grid->item(row - 1, EditCol))
                item->setText(line->displayText());
            static_cast<ListGridDelegate*>(Grid->itemDelegate())->Close(line);
        }
        StorePosition();
        // Return goes from latitude to longitude, then to the latitude of the next row. After the
        // last point was stored, that is the new empty row.
        if (col == 1) {
            SetCurrent(row, 2);
        } else {
            SetCurrent(row + 1, 1);
            if (row + 1 == Grid->rowCount())
                FormResize();
        }
        Grid->setFocus();
        return true;
    }
    const QChar c = text[0].toUpper();
    if ((EditCol == 1 && (c == u'N' || c == u'S')) || (EditCol == 2 && (c == u'E' || c == u'W'))) {
        // The hemisphere letter completes the entry.
        QCoreApplication::postEvent(
            editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
        return false;
    }
    Typed = true;
    return false;
}

// Saves the row as one point, taking the edited column from editText_ and the other from its cell.
// Typed guards against storing again when Return or an arrow follows without new typing.
void TListDlg::StorePosition()
{
    if (!Typed)
        return;
    Typed = false;
    const int row = EditRow;
    auto cellText = [this, row](int col) {
        const QTableWidgetItem* item = Grid->item(row - 1, col);
        return item ? item->text() : QString();
    };
    const QString latText = EditCol == 1 && !editText_[1].isEmpty() ? editText_[1] : cellText(1);
    const QString lonText = EditCol == 2 && !editText_[2].isEmpty() ? editText_[2] : cellText(2);
    GridPosition typed = ReadGridPosition(latText, false);
    int d = typed.degrees, m = typed.minutes, t = typed.thousandths;
    // A part that reads as all zeros ends the store. Fill has not run by then, so the cells keep
    // what was typed, and the point can be completed from the other column.
    if (d == 0 && m == 0 && t == 0)
        return;
    // The unit is a ten-thousandth of a minute: 59° 30.500' gives 35400000 + 300000 + 5000 =
    // 35705000. The largest longitude, about 108 million, fits in 32 bits.
    std::int32_t lat = d * 600000 + m * 10000 + t * 10;
    if (typed.hemisphere == u'S')
        lat = -lat;
    typed = ReadGridPosition(lonText, true);
    d = typed.degrees;
    m = typed.minutes;
    t = typed.thousandths;
    // Degrees above 180 become 179, and a whole degree goes to the last thousandth: 185° 00.000'
    // is stored as 179° 59.999', but 185° 30.500' as 179° 30.500'.
    if (d > 180) {
        d = 179;
        if (m == 0 && t == 0) {
            m = 59;
            t = 999;
        }
    }
    if (d == 0 && m == 0 && t == 0)
        return;
    std::int32_t lon = d * 600000 + m * 10000 + t * 10;
    if (typed.hemisphere == u'W')
        lon = -lon;

    R_typ& r = *CurrentRoute;
    const bool route = r.mode > kRouteReady;
    // ObjectPointCount can be 0 for a route that already has stored points, so the database is
    // asked too before a new object is made.
    if (cursorModes.objectEntry.ObjectPointCount == 0 &&
        !(route && r.id != 0 && !ReadUserPoints(static_cast<std::int32_t>(r.id)).empty())) {
        // The first point: the object is created with it.
        DbObj.ObjectRecord = UserObjectRecord{};
        if (route) {
            DbObj.ObjectRecord.kind = kObjRoute;
            // Replicated: the partner station gets the new route with the next route files.
            DbObj.ObjectRecord.type = ServiceMarkers.RouteReplicationActive ? 27 : 2;
            if (ServiceMarkers.RouteReplicationActive)
                DbObj.ReplicationCountdown = 30;
            DbObj.ObjectRecord.id = DbObj.NewObjectId(kObjRoute);
            r.id = static_cast<std::uint32_t>(DbObj.ObjectRecord.id);
        } else {
            DbObj.ObjectRecord.kind = kObjLine;
            DbObj.ObjectRecord.type = static_cast<std::uint16_t>(cursorModes.LineChoice.colour);
            DbObj.ObjectRecord.id = DbObj.NewObjectId(kObjLine);
            cursorModes.objectEntry.EditedLineId = DbObj.ObjectRecord.id;
        }
        DbObj.ObjectRecord.firstLat = lat;
        DbObj.ObjectRecord.firstLon = lon;
        DbObj.ObjectRecord.time = static_cast<std::uint32_t>(tickClock.TickTime);
        // Only a duplicate key repeats the add. The shift changes the object record's firstLon,
        // while the point saved below keeps the typed longitude.
        while (UserIsam.AddRecord(kObjectFile, &DbObj.ObjectRecord) == kIsamDuplicateKey)
            ++DbObj.ObjectRecord.firstLon;
        // Copied after the loop so that it holds the firstLon under which the record was added.
        DbObj.PickedObjectRecord = DbObj.ObjectRecord;
        SetToolWindowVisible("QueryDlg", true);
    }
    ObjectPointRecord p{};
    p.objectId = route ? static_cast<std::int32_t>(r.id) : cursorModes.objectEntry.EditedLineId;
    p.number = static_cast<std::uint16_t>(row);
    // Read before the position is set, so that the new latitude and longitude replace whatever the
    // read brings in.
    ReadUserPoint(p.objectId, row, &p);
    p.lat = lat;
    p.lon = lon;
    if (SaveUserPointRecord(p))
        ++cursorModes.objectEntry.ObjectPointCount;
    if (route) {
        // The route is read again from its stored points.
        const bool reversed = !cursorModes.RouteForward;
        // The slot is emptied and the direction set before the load; the route in memory then
        // follows the database, including the point just saved.
        r.count = 0;
        r.inUse = 1;
        r.extraCount = 0;
        r.loadReversed = reversed;
        LoadStoredRoute(r, static_cast<std::int32_t>(r.id), {});
    }
    mainWindowState.ChartRedrawRequest = true;
    Fill();
}
