// The Metrics page of the manual update window: the vertex list of the edited point, line or area in a
// grid of typed positions, and on the chart, where clicks place, pick, drop, insert and remove vertices.
#include "chartengine/MapView.h"
#include "chartlibrary/FormMU.h"
#include "chartlibrary/ManualUpdateManager.h"
#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OperatorKey.h"
#include "sensors/SensorDataAge.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kNearPixels = 10;

// An entry that holds no position: both coordinates 0, or both 95, compared as raw stored units.
// Such entries do not count towards enabling Save and are dropped before saving. One zero
// coordinate is not enough, so a vertex on the equator with a nonzero longitude stays.
bool IsEmptyEntry(const GeoPoint& p)
{
    return (p.lon == 0 && p.lat == 0) || (p.lon == 95 && p.lat == 95);
}

// Narrower than IsEmptyEntry: a 95/95 entry is not unset. The chart hit tests use this one to pass
// over blank entries.
bool IsUnset(const GeoPoint& p)
{
    return p.lon == 0 && p.lat == 0;
}

// Masks keep their literals: an edited cell holds the same 14-character layout as the shown text.
QString CellMask(int column)
{
    // In a Qt mask 9 is a required digit and 0 an optional one, > turns the letter to upper case,
    // and ;# makes # the blank. The latitude starts with a literal space where the longitude has
    // its hundreds digit, so the later fields stand at the same offsets in both.
    const QChar degree(0xB0);
    return column == 1 ? QStringLiteral(" 09%1 09.000' >A;#").arg(degree)
                       : QStringLiteral("009%1 09.000' >A;#").arg(degree);
}

// The editor's text with the mask's blanks as spaces, as the parsing reads it.
QString TypedText(const QLineEdit* edit)
{
    // text() would leave the blanks out and shift the later characters; displayText() keeps each
    // at its offset, which the parsers index by.
    QString text = edit->displayText();
    text.replace(QLatin1Char('#'), QLatin1Char(' '));
    return text;
}

// The masked in-place editor of the position cells. What is typed is reported to the form, which applies
// it when the editor is left; keys that edit the list go on to the grid.
class MetricsCellDelegate : public QStyledItemDelegate {
public:
    MetricsCellDelegate(TFormMU* form, QTableWidget* grid)
        : QStyledItemDelegate(grid), form_(form), grid_(grid)
    {
    }
    // Each keystroke hands the form the whole text with its cell, in the order column, row; it
    // stays pending there until GridMUMetricsGetEditText applies it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        const int row = index.row(), column = index.column();
        if (column != 1 && column != 2)
            return nullptr;
        auto* edit = new QLineEdit(parent);
        edit->setInputMask(CellMask(column));
        TFormMU* form = form_;
        QObject::connect(edit, &QLineEdit::textEdited, form, [form, edit, row, column] {
            form->GridMUMetricsSetEditText(column, row, TypedText(edit));
        });
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = static_cast<QLineEdit*>(editor);
        edit->setText(index.data().toString());
        edit->setCursorPosition(0);
    }
    // Refused texts leave the vertex as it was, so the form applies the typed text itself.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override
    {
        // Cell 0, 0 is never an edited one, so asking for it applies whatever text is pending.
        form_->GridMUMetricsGetEditText(0, 0);
    }
    void Close(QWidget* editor) { emit closeEditor(editor, QAbstractItemDelegate::NoHint); }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape)
                form_->EditText.clear(); // the typing is dropped with the editor
            // The grid gets a copy of the key, and the form's event filter on the grid turns it
            // into a list action. Returning true keeps the base delegate from handling Enter
            // itself, which would commit and close the editor.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Insert ||
                key == Qt::Key_Down) {
                QKeyEvent copy(QEvent::KeyPress, key, static_cast<QKeyEvent*>(event)->modifiers());
                QCoreApplication::sendEvent(grid_, &copy);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TFormMU* form_;
    QTableWidget* grid_;
};

} // namespace

void TFormMU::BuildMetricsPage(QWidget* page)
{
    LabelMUMetrics = new QLabel(QStringLiteral("Modify Metrics"), page);
    LabelMUMetrics->setObjectName(QStringLiteral("LabelMUMetrics"));
    BtnMUMetricsSave = new QPushButton(QStringLiteral("Save"), page);
    BtnMUMetricsSave->setObjectName(QStringLiteral("BtnMUMetricsSave"));
    BtnMUMetricsCancel = new QPushButton(QStringLiteral("Cancel"), page);
    BtnMUMetricsCancel->setObjectName(QStringLiteral("BtnMUMetricsCancel"));
    GridMUMetrics = new QTableWidget(3, 3, page);
    GridMUMetrics->setObjectName(QStringLiteral("GridMUMetrics"));
    // The captions live in the (hidden) header, where the language tables set them; row 0 shows them.
    GridMUMetrics->setHorizontalHeaderLabels(
        {QStringLiteral("Point"), QStringLiteral("Lat"), QStringLiteral("Lon")});
    GridMUMetrics->horizontalHeader()->hide();
    GridMUMetrics->verticalHeader()->hide();
    GridMUMetrics->setColumnWidth(0, 40);
    GridMUMetrics->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridMUMetrics->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    GridMUMetrics->setSelectionMode(QAbstractItemView::SingleSelection);
    GridMUMetrics->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridMUMetrics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridMUMetrics->setTabKeyNavigation(true);
    GridMUMetrics->setItemDelegate(new MetricsCellDelegate(this, GridMUMetrics));
    GridMUMetrics->installEventFilter(this);
    GridMUMetrics->viewport()->installEventFilter(this);
    auto* top = new QHBoxLayout();
    top->addWidget(LabelMUMetrics, 1);
    top->addWidget(BtnMUMetricsSave);
    top->addWidget(BtnMUMetricsCancel);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(GridMUMetrics, 1);
    connect(PagesMURight, &QStackedWidget::currentChanged, this, [this](int shown) {
        if (shown == kPageMetrics && !metricsPageShown_) {
            metricsPageShown_ = true;
            TabMUMetricsShow();
        } else if (shown != kPageMetrics && metricsPageShown_) {
            metricsPageShown_ = false;
            TabMUMetricsHide();
        }
    });
    connect(BtnMUMetricsSave, &QPushButton::clicked, this, [this] { BtnMUMetricsSaveClick(); });
    connect(BtnMUMetricsCancel, &QPushButton::clicked, this, [this] { BtnMUMetricsCancelClick(); });
    LayoutMetricsGrid();
}

// Presses are consumed even outside the cells, so the grid does not move its selection or open an
// editor by itself; GridMUMetricsMouseDown decides that. A double click is a separate event and
// still reaches the grid.
bool TFormMU::eventFilter(QObject* watched, QEvent* event)
{
    if (GridMUMetrics && watched == GridMUMetrics->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex index =
            GridMUMetrics->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid())
            GridMUMetricsMouseDown(index.row(), index.column());
        return true;
    }
    if (GridMUMetrics && watched == GridMUMetrics && event->type() == QEvent::KeyPress)
        return GridMUMetricsKeyDown(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

// The flags depend on the current row count, so that must be set before the cells are written. A
// former "*" row becomes an ordinary vertex row when its cells are set again.
void TFormMU::SetMetricsCell(int row, int column, const QString& text)
{
    QTableWidgetItem* item = GridMUMetrics->item(row, column);
    if (!item) {
        item = new QTableWidgetItem();
        GridMUMetrics->setItem(row, column, item);
    }
    item->setText(text);
    // Row 0 and the "*" row are not selected; only position cells are edited.
    const int last = GridMUMetrics->rowCount() - 1;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (row > 0 && row < last)
        flags |= Qt::ItemIsSelectable | (column > 0 ? Qt::ItemIsEditable : Qt::NoItemFlags);
    item->setFlags(flags);
}

QString TFormMU::MetricsCell(int row, int column) const
{
    const QTableWidgetItem* item = GridMUMetrics->item(row, column);
    return item ? item->text() : QString();
}

void TFormMU::LayoutMetricsGrid()
{
    const int n = GridMUMetrics->rowCount() - 2;
    for (int c = 0; c < 3; ++c) {
        const QTableWidgetItem* caption = GridMUMetrics->horizontalHeaderItem(c);
        SetMetricsCell(0, c, caption ? caption->text() : QString());
    }
    for (int r = 1; r <= n; ++r)
        SetMetricsCell(r, 0, QString::number(r));
    SetMetricsCell(n + 1, 0, QStringLiteral("*"));
    SetMetricsCell(n + 1, 1, QString());
    SetMetricsCell(n + 1, 2, QString());
    int height = 0;
    for (int r = 0; r <= n; ++r)
        height += GridMUMetrics->rowHeight(r);
    const int scrollBar = height > GridMUMetrics->height() ? 22 : 6;
    const int width = (GridMUMetrics->width() - GridMUMetrics->columnWidth(0) - scrollBar) / 2;
    GridMUMetrics->setColumnWidth(1, width);
    GridMUMetrics->setColumnWidth(2, width);
}

// Rebuilds the grid from the vertices: vertex i is shown in row i + 1. Text pending in EditText is
// not touched.
void TFormMU::SetMetrics(const std::vector<GeoPoint>& vertices)
{
    if (&vertices != &Vertices)
        Vertices = vertices;
    const int n = static_cast<int>(Vertices.size());
    GridMUMetrics->setRowCount(n + 2);
    const auto valid =
        std::count_if(Vertices.begin(), Vertices.end(), [](const GeoPoint& p) { return !IsEmptyEntry(p); });
    // An area needs three real vertices, a line two, a point one. With three entries of which one
    // is 0, 0, a line can be saved and an area cannot.
    const long needed = GeometryKind == 2 ? 3 : GeometryKind == 1 ? 2 : 1;
    BtnMUMetricsSave->setEnabled(valid >= needed);
    LayoutMetricsGrid();
    for (int r = 1; r <= n; ++r) {
        const GeoPoint& p = Vertices[static_cast<std::size_t>(r - 1)];
        SetMetricsCell(r, 1, LatitudeText(p.lat));
        SetMetricsCell(r, 2, LongitudeText(p.lon));
    }
}

void TFormMU::GridMUMetricsSetEditText(int column, int row, const QString& text)
{
    EditText = text;
    EditRow = row;
    EditCol = column;
}

// Returns no text: it applies the pending text to the vertex of the edited cell, unless the cell
// asked for is that same cell. Callers pass the cell they are moving to, or 0, 0 when they leave
// the cells altogether.
void TFormMU::GridMUMetricsGetEditText(int column, int row)
{
    if (EditCol == 0 || EditRow == 0 || (column == EditCol && row == EditRow))
        return;
    if (EditRow > static_cast<int>(Vertices.size()) || EditText.isEmpty())
        return;
    GeoPoint& vertex = Vertices[static_cast<std::size_t>(EditRow - 1)];
    const bool latitude = EditCol == 1;
    std::int32_t& coordinate = latitude ? vertex.lat : vertex.lon;
    const std::int32_t v = latitude ? ParseLatitudeText(EditText) : ParseLongitudeText(EditText);
    const auto textOf = [latitude](std::int32_t value) {
        return latitude ? LatitudeText(value) : LongitudeText(value);
    };
    if (v != 0 && v != 95)
        coordinate = v;
    // The parsers return 0 for text they cannot use. The coordinate is then left alone and the
    // cell shows it again: 95 degrees typed as a latitude is above 90, parses to 0 and is replaced
    // by the old latitude.
    const bool refused = (v == 0 || v == 95) && !IsZeroPositionText(EditText);
    SetMetricsCell(EditRow, EditCol, textOf(refused ? coordinate : v));
    // Applied once: a later commit must not undo a move made on the chart since.
    EditText.clear();
}

// Row 0 stands for no edited cell and passes. A vertex row passes when both cells hold text and
// neither has more than 10 characters that parse to nothing. AppendVertex and InsertVertex refuse
// while this is false, so an edited row left blank is not followed by more blank ones.
bool TFormMU::IsMetricsRowComplete(int row) const
{
    if (row == 0)
        return true;
    if (row < 0 || row >= GridMUMetrics->rowCount() - 1)
        return false;
    for (int column = 1; column <= 2; ++column) {
        const QString text = MetricsCell(row, column);
        if (text.isEmpty())
            return false;
        const std::int32_t v = column == 1 ? ParseLatitudeText(text) : ParseLongitudeText(text);
        if (v == 0 && text.size() > 10 && !IsZeroPositionText(text))
            return false;
    }
    return true;
}

// Makes one cell the edited one. The order matters: the old text is applied while EditRow and
// EditCol still name its cell, and the old editor is looked up through the current index, so it is
// closed before setCurrentCell moves that.
void TFormMU::EditMetricsCell(int row, int column, bool openEditor)
{
    const int n = static_cast<int>(Vertices.size());
    if (row < 1 || row > n)
        return;
    // Fetching another cell applies what was typed into the edited one.
    GridMUMetricsGetEditText(column, row);
    GridMUMetrics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (QWidget* editor = GridMUMetrics->indexWidget(GridMUMetrics->currentIndex()))
        static_cast<MetricsCellDelegate*>(GridMUMetrics->itemDelegate())->Close(editor);
    // The selection behaviour doubles as a mode: MetricsSelectionRow reads SelectItems as a chosen
    // cell and SelectRows as a whole row.
    GridMUMetrics->setSelectionBehavior(QAbstractItemView::SelectItems);
    GridMUMetrics->setCurrentCell(row, column);
    GridMUMetrics->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::DoubleClicked);
    EditRow = row;
    EditCol = column;
    EditText.clear();
    if (openEditor)
        GridMUMetrics->editItem(GridMUMetrics->item(row, column));
}

// Chooses a whole vertex row and ends cell editing. A row outside 1 to n returns before anything
// is applied or reset, so DeleteVertex(1), which asks for row 0, leaves EditRow and EditCol as
// they were.
void TFormMU::SelectMetricsRow(int row)
{
    const int n = static_cast<int>(Vertices.size());
    if (row < 1 || row > n)
        return;
    GridMUMetrics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridMUMetricsGetEditText(0, 0);
    if (QWidget* editor = GridMUMetrics->indexWidget(GridMUMetrics->currentIndex()))
        static_cast<MetricsCellDelegate*>(GridMUMetrics->itemDelegate())->Close(editor);
    GridMUMetrics->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridMUMetrics->setCurrentCell(row, 0);
    GridMUMetrics->selectRow(row);
    EditRow = 0;
    EditCol = 0;
}

void TFormMU::AppendVertex(const GeoPoint& p)
{
    if (GeometryKind == 0 || !IsMetricsRowComplete(EditRow))
        return;
    Vertices.push_back(p);
    SetMetrics(Vertices);
    const int n = static_cast<int>(Vertices.size());
    SetMetricsCell(n, 1, QString());
    SetMetricsCell(n, 2, QString());
    EditMetricsCell(n, 1, true);
}

// The new vertex takes the given row and the old one moves down: inserting at row 2 of A, B, C
// gives A, new, B, C. The latitude cell is chosen without opening an editor.
void TFormMU::InsertVertex(int row, const GeoPoint& p)
{
    const int n = static_cast<int>(Vertices.size());
    if (GeometryKind == 0 || row < 1 || row > n || !IsMetricsRowComplete(EditRow))
        return;
    Vertices.insert(Vertices.begin() + (row - 1), p);
    SetMetrics(Vertices);
    EditMetricsCell(row, 1, false);
    SetMetricsCell(row, 1, QString());
    SetMetricsCell(row, 2, QString());
}

// Refuses to go below two entries for a line, three for an area and one in general. n counts blank
// entries too, so it is the count in SetMetrics that decides whether enough real vertices are left
// to save.
void TFormMU::DeleteVertex(int row)
{
    const int n = static_cast<int>(Vertices.size());
    if (GeometryKind == 0 || (GeometryKind == 1 && n == 2) || (GeometryKind == 2 && n == 3) || row < 1 ||
        row > n || n == 1)
        return;
    Vertices.erase(Vertices.begin() + (row - 1));
    SetMetrics(Vertices);
    SelectMetricsRow(row - 1);
}

void TFormMU::RemoveEmptyVertices()
{
    Vertices.erase(std::remove_if(Vertices.begin(), Vertices.end(), IsEmptyEntry), Vertices.end());
}

// Areas are stored clockwise (north up).
void TFormMU::MakeAreaClockwise()
{
    if (!g_map || GeometryKind != 2 || Vertices.size() < 3)
        return;
    // The sum is twice the signed area, positive for clockwise. For the square (0,0), (0,1),
    // (1,1), (1,0) in lon, lat the edge to (1,1) adds 1 * 2 and the other edges add 0, so the sum
    // is 2 and the order is kept; the reversed list gives -2 and is turned round.
    double sum = 0.0;
    const GeoPoint* prev = &Vertices.back();
    for (const GeoPoint& p : Vertices) {
        sum += (nrm2deg(p.lon) - nrm2deg(prev->lon)) * (nrm2deg(p.lat) + nrm2deg(prev->lat));
        prev = &p;
    }
    if (sum < 0.0)
        std::reverse(Vertices.begin(), Vertices.end());
}

bool TFormMU::MetricsTabActive() const
{
    return isVisible() && CurrentPage() == kPageMetrics;
}

// SelectedVertex counts from 0, with -1 for none, while grid rows count from 1. The upper bound is
// tested because the list may have shrunk since the pick.
bool TFormMU::VertexSelected() const
{
    return MetricsTabActive() && SelectedVertex >= 0 && SelectedVertex < static_cast<int>(Vertices.size());
}

// Compares in a square, not a circle: for a click at (100, 100), a vertex at (110, 90) is near and
// one at (111, 100) is not. g_map must be set, which MetricsPointClick checks first.
bool TFormMU::NearOnScreen(const GeoPoint& a, const TPoint& click) const
{
    TPoint at;
    return g_map->GeoToPoint(&a, &at) && std::abs(at.x - click.x) <= kNearPixels &&
           std::abs(at.y - click.y) <= kNearPixels;
}

// Returns true when the click was used. Button 1 removes a vertex. Button 0 replaces the vertex of
// a point; otherwise it tries in turn to put down a picked vertex, pick a near one, insert on an
// edge, and add a vertex at the end.
bool TFormMU::MetricsPointClick(int button, const GeoPoint& at)
{
    if (CurrentPage() != kPageMetrics || !g_map || Vertices.empty())
        return false;
    TPoint click;
    GeoPoint position = at;
    if (!g_map->GeoToPoint(&position, &click))
        return false;
    int n = static_cast<int>(Vertices.size());
    const auto firstNear = [&]() -> int {
        for (int i = 0; i < n; ++i)
            if (!IsUnset(Vertices[static_cast<std::size_t>(i)]) &&
                NearOnScreen(Vertices[static_cast<std::size_t>(i)], click))
                return i;
        return -1;
    };
    if (button == 1) {
        // No removal while a vertex is picked, since erasing an earlier entry would leave
        // SelectedVertex naming a different vertex.
        if (GeometryKind == 0 || SelectedVertex >= 0)
            return false;
        const int hit = firstNear();
        if (hit < 0)
            return false;
        Vertices.erase(Vertices.begin() + hit);
        SetMetrics(Vertices);
        return true;
    }
    if (button != 0)
        return false;
    if (GeometryKind == 0) {
        Vertices[0] = at;
        SetMetrics(Vertices);
        return true;
    }
    if (SelectedVertex >= 0 && SelectedVertex < n) {
        Vertices[static_cast<std::size_t>(SelectedVertex)] = at;
        SelectedVertex = -1;
        SetMetrics(Vertices);
        return true;
    }
    SelectedVertex = firstNear();
    if (SelectedVertex < 0 && n >= 3) {
        // A click on an edge inserts a vertex there; an area's closing edge is tried first.
        TPoint corner{click.x + kNearPixels, click.y + kNearPixels};
        GeoPoint tolerance;
        g_map->PointToGeo(&corner, &tolerance);
        GeoPoint prev{};
        // With entries A, B, C and a blank last one, n is 4 and prev starts at C, so i = 0 tests
        // the closing edge C-A and a hit inserts in front of A. For a line prev starts at 0, 0,
        // which is skipped, so the first edge tested is A-B.
        if (GeometryKind == 2)
            prev = Vertices[static_cast<std::size_t>(n - 2)];
        for (int i = 0; i < n; ++i) {
            const GeoPoint& p = Vertices[static_cast<std::size_t>(i)];
            if (IsUnset(p))
                continue;
            if (prev.lon != 0 && prev.lat != 0 && GeoSegmentCrossesCircle(prev, p, at, tolerance)) {
                // p refers into the vector and may dangle after the insert, so the loop has to end
                // here. The new vertex stays picked, and the next button 0 click puts it down.
                Vertices.insert(Vertices.begin() + i, at);
                SelectedVertex = i;
                SetMetrics(Vertices);
                break;
            }
            prev = p;
        }
    }
    if (SelectedVertex >= 0)
        return true;
    // A new vertex in the trailing empty entry (never over a vertex), and a new empty entry after it.
    if (!IsEmptyEntry(Vertices.back()))
        Vertices.push_back(GeoPoint{});
    n = static_cast<int>(Vertices.size());
    Vertices.back() = at;
    SetMetricsCell(n, 1, LatitudeText(at.lat));
    SetMetricsCell(n, 2, LongitudeText(at.lon));
    SetMetrics(Vertices);
    // AppendVertex opens an editor on the new row; SelectMetricsRow closes it again and chooses
    // the row as a whole. If the append was refused, n + 1 is out of range and SelectMetricsRow
    // does nothing.
    AppendVertex(GeoPoint{});
    SelectMetricsRow(n + 1);
    const int row = GridMUMetrics->currentRow();
    if (row > 0 && row < GridMUMetrics->rowCount() - 1) {
        const QChar degree(0xB0);
        if (MetricsCell(row, 1).isEmpty() ||
            MetricsCell(row, 1).startsWith(QStringLiteral("   %1").arg(degree)))
            SetMetricsCell(row, 1, LatitudeText(0));
        if (MetricsCell(row, 2).isEmpty() ||
            MetricsCell(row, 2).startsWith(QStringLiteral("   %1").arg(degree)))
            SetMetricsCell(row, 2, LongitudeText(0));
    }
    return true;
}

bool TFormMU::MoveSelectedVertex(const GeoPoint& at)
{
    if (!VertexSelected())
        return false;
    Vertices[static_cast<std::size_t>(SelectedVertex)] = at;
    SetMetrics(Vertices);
    return true;
}

void TFormMU::GridMUMetricsMouseDown(int row, int column)
{
    NoteOperatorActivity(0);
    const bool editedCell = row == EditRow && column == EditCol;
    // Writing the texts again gives cells that AppendVertex blanked a zero position, which
    // IsMetricsRowComplete accepts, so a click on the "*" row can add another vertex.
    SetMetrics(Vertices);
    const int last = GridMUMetrics->rowCount() - 1;
    if (row == 0)
        return;
    if (row == last)
        AppendVertex(GeoPoint{});
    else if (column == 0)
        SelectMetricsRow(row);
    else
        EditMetricsCell(row, column, editedCell); // a second click on the chosen cell opens its editor
}

// The top row and left column of the grid's selection; the column is 0 for a whole row.
int TFormMU::MetricsSelectionRow(int* column) const
{
    *column = GridMUMetrics->selectionBehavior() == QAbstractItemView::SelectRows
                  ? 0
                  : GridMUMetrics->currentColumn();
    return GridMUMetrics->currentRow();
}

bool TFormMU::GridMUMetricsKeyDown(int key)
{
    if (NoteOperatorKey())
        return true;
    int c = 0;
    const int r = MetricsSelectionRow(&c);
    const int n = static_cast<int>(Vertices.size());
    // New entries go below the current row: on row 2 of 5 the new one becomes row 3, on the last
    // row it is appended.
    const auto appendOrInsert = [&] {
        if (r >= n)
            AppendVertex(GeoPoint{});
        else
            InsertVertex(r + 1, GeoPoint{});
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (EditCol == 1) {
            EditMetricsCell(r, 2, true);
        } else if (EditCol == 2) {
            // Naming the next row instead of the edited one makes the text be applied. SetMetrics
            // then fills blank cells before appendOrInsert has the row tested.
            GridMUMetricsGetEditText(c, r + 1);
            SetMetrics(Vertices);
            appendOrInsert();
        } else if (c == 0) {
            appendOrInsert();
        }
        return true;
    case Qt::Key_Down:
        if (r != n)
            return false;
        AppendVertex(GeoPoint{});
        return true;
    case Qt::Key_Insert:
        InsertVertex(r, GeoPoint{});
        return true;
    case Qt::Key_Delete:
        // Choosing the row above applies typed text while the row numbers still fit. For r = 1
        // that call does nothing, so clearing EditCol keeps pending text from landing on the
        // vertex that moves up into row 1.
        SelectMetricsRow(r - 1);
        EditCol = 0;
        DeleteVertex(r);
        if (c != 0 && r == GridMUMetrics->rowCount() - 1)
            SetMetricsCell(r, c, QString());
        return true;
    default:
        return false;
    }
}

// Pending text is cleared before the row is selected, because SelectMetricsRow would apply it to
// these vertices. The layout is redone since the column widths follow the grid's current size.
void TFormMU::TabMUMetricsShow()
{
    LayoutMetricsGrid();
    SelectedVertex = -1;
    EditText.clear();
    EditRow = 0;
    EditCol = 0;
    SelectMetricsRow(1);
}

void TFormMU::TabMUMetricsHide()
{
    if (auto* main = MainWindow())
        main->RefreshChartScreen(false);
}

void TFormMU::CaptionMetricsSave(bool adding)
{
    BtnMUMetricsSave->setText(QString::fromStdString(
        adding ? LanguageText("FormMU", "20", "Continue") : LanguageText("FormMU", "9", "Save")));
}

// The order matters: typed text is applied while the row numbers still match the vertices, and
// blank entries go before the direction test, where a 0, 0 corner would enter the sum.
void TFormMU::BtnMUMetricsSaveClick()
{
    SelectedVertex = -1;
    GridMUMetricsGetEditText(0, 0);
    RemoveEmptyVertices();
    if (GeometryKind == 2)
        MakeAreaClockwise();
    manager_->SaveMetrics();
}

void TFormMU::BtnMUMetricsCancelClick()
{
    SelectedVertex = -1;
    manager_->CancelMetrics();
}

bool ManualUpdateChartClick(int button, const GeoPoint& at)
{
    return FormMU && FormMU->isVisible() && FormMU->MetricsPointClick(button, at);
}
