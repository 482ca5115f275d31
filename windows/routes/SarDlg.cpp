// The search-and-rescue pattern window.
#include "windows/routes/SarDlg.h"

#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/NamedControl.h"
#include "common/ScaleControls.h"
#include "common/ScreenRedraw.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/SearchGrid.h"
#include "overlays/ViewOverlayContext.h"
#include "routes/DrawnRoutePoint.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/ManualEblVrm.h"
#include "state/NumericEntry.h"
#include "state/RouteRecords.h"
#include "state/TickClock.h"
#include "state/UiColours.h"
#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserPointStore.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>

// Computes a search pattern from the window's settings, previews it on the chart and stores it as
// a route or a line. The up-downs hold the values: typed text reaches them through EditKeyUp, and
// their change handlers write the text back and ask for a redraw. PatternPoints reads them for
// both the preview, drawn from PaintSarPreview, and the two store buttons. QRS works differently:
// it keeps four frames, edits the one named by activeQrs, and PaintSearchAreas draws the ticked
// ones.
TSarDlg* SarDlg = nullptr;

namespace {

constexpr int kQrsCourse = 180;
// Legs and widths are counted in tenths of a nautical mile, so 10 is 1.0 NM and the alternative 20
// is 2.0 NM.
constexpr int kQrsLeg = 10;
constexpr int kQrsLegAlternative = 20;
constexpr int kQrsIterations = 16;
constexpr int kQrsWidthFactor = 11;
// Within this time of the last key release, a change of course or distance does not rewrite the
// field being typed in.
constexpr qint64 kTypingMs = 800;
// The name the stored search patterns start with.
constexpr const char* kSarObjectName = "S.A.R.";

QString CourseText(int v)
{
    return QStringLiteral(" %1 °").arg(v);
}

QString TenthsText(int v)
{
    // The value is in tenths: 5 shows as " 0.5 NM". EditKeyUp takes the unit and the spaces off
    // again, so the unit here must match the one passed there.
    return QStringLiteral(" %1 NM").arg(v * 0.1, 0, 'f', 1);
}

QString CountText(int v)
{
    return QStringLiteral(" %1").arg(v);
}

// A group box's radio buttons one under another, named after the box with their index, the first checked;
// their button group (on the dialog) tells which one is clicked.
template <std::size_t N>
QButtonGroup* FillRadioGroup(QWidget* dialog, QGroupBox* box, const char* const (&texts)[N],
                             std::array<QRadioButton*, N>& items)
{
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(dialog);
    for (std::size_t i = 0; i < N; ++i) {
        const QByteArray name = box->objectName().toLatin1() + QByteArray::number(static_cast<int>(i));
        items[i] = Named(new QRadioButton(QString::fromLatin1(texts[i]), box), name.constData());
        // The index serves as the button's id and as its place in items, which Type and
        // FromChartCentre rely on.
        group->addButton(items[i], static_cast<int>(i));
        column->addWidget(items[i]);
    }
    items[0]->setChecked(true);
    return group;
}

} // namespace

TSarDlg::TSarDlg(QWidget* owner)
    : ShowHideSteps(owner,
                    Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Set at once, so that the two paint functions at the end can reach the window.
    SarDlg = this;
    setObjectName(QStringLiteral("SarDlg"));
    setWindowTitle(QStringLiteral("S. A. R."));
    // Ten seconds back is well past the 800 ms typing limit, so the first arrow click already
    // updates the text.
    lastEditTime_ = QDateTime::currentDateTime().addSecs(-10);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);

    rgType = Named(new QGroupBox(QStringLiteral(" Type "), this), "rgType");
    // Type returns the index of the checked button and compares it with the kSar constants, so
    // this order must stay in step with them.
    const char* const typeNames[] = {"Sector", "Extended square", "Parallell", "QRS"};
    auto* types = FillRadioGroup(this, rgType, typeNames, rgTypeItems);
    rgStart = Named(new QGroupBox(QStringLiteral(" Start from "), this), "rgStart");
    const char* const startNames[] = {"Own position", "Chart centre"};
    auto* starts = FillRadioGroup(this, rgStart, startNames, rgStartItems);
    grid->addWidget(rgType, 0, 0, 1, 3);
    grid->addWidget(rgStart, 1, 0, 1, 3);

    int row = 2;
    // Adds one line of label, field and up-down and moves row on, so the calls below decide the
    // order on screen. The event filter on each field brings its keys and wheel turns to this
    // window.
    const auto entry = [&](QLabel*& label, const char* labelName, const char* caption, QLineEdit*& edit,
                           const char* editName, QSpinBox*& upDown, const char* upDownName, int lo, int hi) {
        label = Named(new QLabel(QString::fromLatin1(caption), this), labelName);
        edit = MakeEntryEdit(this, editName);
        upDown = MakeUpDown(this, upDownName, lo, hi);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(upDown, row, 2);
        edit->installEventFilter(this);
        ++row;
    };
    entry(txCourse, "txCourse", "Start course", edCourse, "edCourse", udCourse, "udCourse", 0, 350);
    udCourse->setSingleStep(10);
    // A step up from 350 wraps to 0, and a step down from 0 goes to 350.
    udCourse->setWrapping(true);
    entry(txDistance, "txDistance", "Leg distanse", edDistance, "edDistance", udDistanse, "udDistanse", 1,
          100);
    entry(txIterations, "txIterations", "Iterations", edIterations, "edIterations", udIterations,
          "udIterations", 1, 100);
    entry(txWidth, "txWidth", "Field width", edWidth, "edWidth", udWidth, "udWidth", 1, 110);
    PlaceUpDown(udCourse, 0);
    PlaceUpDown(udDistanse, 5);
    PlaceUpDown(udIterations, 2);
    PlaceUpDown(udWidth, 10);
    // The change handlers are not connected yet, so the starting texts are written here by hand.
    edCourse->setText(CourseText(0));
    edDistance->setText(TenthsText(5));
    edIterations->setText(CountText(2));
    edWidth->setText(TenthsText(10));

    gbQrs = Named(new QGroupBox(QStringLiteral(" QRS "), this), "gbQrs");
    auto* qrsRow = new QHBoxLayout(gbQrs);
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "ckQrs" + QByteArray::number(i + 1);
        // The array counts from 0, but the object names and ckQrsClick count from 1, which leaves
        // 0 free in activeQrs for no frame.
        ckQrs[static_cast<std::size_t>(i)] =
            Named(new QCheckBox(QString::number(i + 1), gbQrs), name.constData());
        qrsRow->addWidget(ckQrs[static_cast<std::size_t>(i)]);
        connect(ckQrs[static_cast<std::size_t>(i)], &QCheckBox::clicked, this,
                [this, i] { ckQrsClick(i + 1); });
    }
    grid->addWidget(gbQrs, row++, 0, 1, 3);

    auto* colours = new QHBoxLayout();
    const char* panelNames[] = {"pRed", "pBlue", "pGreen", "pYellow", "pMagenta", "pBlack"};
    for (int i = 0; i < 6; ++i) {
        auto* panel = Named(new QPushButton(this), panelNames[i]);
        panel->setFixedSize(16, 16);
        panel->setFlat(true);
        panel->setAutoFillBackground(true);
        colourPanels[static_cast<std::size_t>(i)] = panel;
        colours->addWidget(panel);
        // Colours are passed as 1 to 6, the index used in ObjectColours and LineChoice.
        connect(panel, &QPushButton::clicked, this, [this, i] { ColourPanelClick(i + 1); });
    }
    pCol = Named(new QLabel(this), "pCol");
    pCol->setFixedSize(24, 16);
    pCol->setAutoFillBackground(true);
    colours->addWidget(pCol);
    grid->addLayout(colours, row++, 0, 1, 3);

    btnLine = Named(new QPushButton(QStringLiteral("Line"), this), "btnLine");
    btnRoute = Named(new QPushButton(QStringLiteral("Route"), this), "btnRoute");
    btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    grid->addWidget(btnLine, row, 0);
    grid->addWidget(btnRoute, row, 1);
    grid->addWidget(btnCancel, row, 2);

    connect(types, &QButtonGroup::idClicked, this, [this] { rgTypeClick(); });
    connect(starts, &QButtonGroup::idClicked, this, [this] { rgStartClick(); });
    connect(btnRoute, &QPushButton::clicked, this, [this] { btnRouteClick(); });
    connect(btnLine, &QPushButton::clicked, this, [this] { btnLineClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(udCourse, &QSpinBox::valueChanged, this, [this](int p) { udCourseChangingEx(p); });
    connect(udDistanse, &QSpinBox::valueChanged, this, [this](int p) { udDistanseChangingEx(p); });
    connect(udIterations, &QSpinBox::valueChanged, this, [this](int p) { udIterationsChangingEx(p); });
    connect(udWidth, &QSpinBox::valueChanged, this, [this](int p) { udWidthChangingEx(p); });

    ApplyColours();
    // Checking a radio button in code does not emit idClicked, so the enabled state for the first
    // type is set by this call.
    rgTypeClick();
}

TSarDlg::~TSarDlg()
{
    if (SarDlg == this)
        SarDlg = nullptr;
}

int TSarDlg::Type() const
{
    for (int i = 0; i < 4; ++i)
        if (rgTypeItems[static_cast<std::size_t>(i)]->isChecked())
            return i;
    return kSarSector;
}

bool TSarDlg::FromChartCentre() const
{
    return rgStartItems[1]->isChecked();
}

// Worked out afresh at each call, so a pattern follows the ship or the chart centre. A QRS frame
// instead keeps the point it was given.
GeoPoint TSarDlg::StartPoint() const
{
    if (!FromChartCentre())
        return CurrentOwnShip().position;
    GeoPoint centre;
    TPoint at = ChartRedraw.ChartCentre;
    if (g_map)
        g_map->PointToGeo(&at, &centre);
    return centre;
}

// Reads the up-downs, not the texts, so a half-typed value has no effect. The start, course and
// leg used are also kept in members.
std::vector<GeoPoint> TSarDlg::PatternPoints()
{
    SarPatternInput in;
    in.type = Type();
    in.start = StartPoint();
    in.course = udCourse->value();
    in.legTenths = udDistanse->value();
    in.widthTenths = udWidth->value();
    in.iterations = udIterations->value();
    start = in.start;
    course = in.course;
    leg = in.legTenths;
    return SarPatternPoints(in);
}

// One entry for three uses: preview draws on the canvas, otherwise asLine chooses between a stored
// line and a stored route. The vertical shift comes before the horizontal one in the parameters.
void TSarDlg::BuildPattern(bool preview, bool asLine, int shiftY, int shiftX, QPainter* canvas)
{
    if (Type() == kSarQrs) {
        // The frames are drawn with the chart picture; the preview of every refresh must not ask again.
        if (!preview)
            RequestRedraw();
        return;
    }
    const std::vector<GeoPoint> points = PatternPoints();
    if (preview) {
        if (!canvas || !g_map)
            return;
        QPolygon line;
        for (GeoPoint g : points) {
            TPoint p;
            g_map->GeoToPoint(&g, &p);
            p.x += shiftX;
            p.y += shiftY;
            line << QPoint(p.x, p.y);
            // Marks the box two pixels around each corner as changed: a corner at (100, 50) adds
            // 98 to 102 by 48 to 52.
            AddToInvalidRect({p.x - 2, p.y - 2, p.x + 2, p.y + 2});
        }
        canvas->drawPolyline(line);
        return;
    }
    if (asLine)
        StoreAsLine(points);
    else
        StoreAsRoute(points);
}

// Goes through the main window's drawing commands instead of writing records itself. Fewer than
// two points make no route, and nothing is started.
void TSarDlg::StoreAsRoute(const std::vector<GeoPoint>& points)
{
    if (!MainWindow() || points.size() < 2)
        return;
    // A new route in the current slot, placed point by point as a drawing places them.
    MainWindow()->Run(MainCommand::RtDrawExecute);
    R_typ& route = *CurrentRoute;
    if (route.mode != kRouteDrawn)
        return; // route monitoring was not given up
    // snprintf cuts the name to the size of the field and always ends it with a zero.
    std::snprintf(route.name, sizeof route.name, "%s", kSarObjectName);
    cursorModes.EnteredPointCount = 0;
    // EnteredPointCount is the index of the next waypoint and grows only after a successful
    // placement. If one is refused, the rest are dropped and the route is finished with those
    // already placed.
    for (const GeoPoint& p : points) {
        if (!PlaceDrawnWaypoint(route, cursorModes.EnteredPointCount, p))
            break;
        ++cursorModes.EnteredPointCount;
    }
    cursorModes.RouteForward = true;
    route.mode = kRouteDrawn;
    MainWindow()->Run(MainCommand::RtOkExecute);
}

// Writes the object record first and then its points, all under the same id. The positions are
// converted from engine units to file units on the way.
void TSarDlg::StoreAsLine(const std::vector<GeoPoint>& points)
{
    if (points.size() < 2)
        return;
    UserObjectRecord line{};
    line.kind = kObjLine;
    line.type = static_cast<std::uint16_t>(cursorModes.LineChoice.colour);
    line.id = DbObj.NewObjectId(kObjLine);
    line.firstLat = EngineToFileUnits(points.front().lat);
    line.firstLon = EngineToFileUnits(points.front().lon);
    line.lastLat = EngineToFileUnits(points.back().lat);
    line.lastLon = EngineToFileUnits(points.back().lon);
    line.count = static_cast<std::uint16_t>(points.size());
    line.time = static_cast<std::uint32_t>(tickClock.TickTime);
    std::snprintf(line.name, sizeof line.name, "%s", kSarObjectName);
    // A duplicate key moves firstLon by one file unit and tries again. The first point record
    // keeps its true longitude.
    while (UserIsam.AddRecord(kObjectFile, &line) == kIsamDuplicateKey)
        ++line.firstLon;
    cursorModes.objectEntry.EditedLineId = line.id;
    int number = 0;
    for (const GeoPoint& g : points) {
        ObjectPointRecord p{};
        p.objectId = line.id;
        // Points are numbered from 1, as the position list window expects when it matches rows to
        // points.
        p.number = static_cast<std::uint16_t>(++number);
        p.lat = EngineToFileUnits(g.lat);
        p.lon = EngineToFileUnits(g.lon);
        p.time = line.time;
        SaveUserPointRecord(p);
    }
    // The mariner's objects are shown so that the new line is seen.
    if (auto* main = MainWindow()) {
        const MainControlPair symbols = main->Control(MainControl::SymbolBtn);
        SetPair(symbols.top, symbols.side, true);
    }
    // Kept in step with the button pair set above, and also set when there is no main window.
    cursorModes.ChartTools.symbolBtnDown = true;
    cursorModes.EnteredPointCount = 0;
    RequestRedraw();
    // The line entry ends here; the data page lists the new line.
    if (auto* main = MainWindow()) {
        main->Run(MainCommand::LiOkExecute);
        main->UpdateDataPage();
    }
}

// Only leaves a request for the chart. Several calls within one click still make a single pending
// redraw, so handlers may call it freely.
void TSarDlg::RequestRedraw()
{
    ChartRedrawPending = true;
}

// Writes the values actually taken back into the fields. A typed course of 7.6 was rounded to 8,
// so the field then shows " 8 °".
void TSarDlg::ResyncFields()
{
    ResyncEntryText(edCourse, CourseText(udCourse->value()));
    ResyncEntryText(edDistance, TenthsText(udDistanse->value()));
    ResyncEntryText(edIterations, CountText(udIterations->value()));
    ResyncEntryText(edWidth, TenthsText(udWidth->value()));
}

void TSarDlg::FormShow()
{
    // Read again at each showing, so colours changed while the window was hidden are picked up.
    ApplyColours();
    ShowPanelColour();
    RequestRedraw();
}

void TSarDlg::FormHide()
{
    // Releases the tool button, since the window can be hidden by its own buttons too.
    if (auto* main = MainWindow(); main && main->Control(MainControl::btnSar).top)
        main->Control(MainControl::btnSar).top->setChecked(false);
    // The redraw removes the preview, which is drawn only while the window is visible. Ticked QRS
    // frames stay on the chart, as PaintSearchAreas does not test for that.
    RequestRedraw();
}

// Enables the fields the chosen type uses: iterations for the expanding square and the parallel
// search, width for the parallel search alone. QRS cannot be stored, so both store buttons are off
// for it.
void TSarDlg::rgTypeClick()
{
    const int type = Type();
    for (QWidget* w : {static_cast<QWidget*>(txIterations), static_cast<QWidget*>(edIterations),
                       static_cast<QWidget*>(udIterations)})
        w->setEnabled(type == kSarExpandingSquare || type == kSarParallel);
    for (QWidget* w :
         {static_cast<QWidget*>(txWidth), static_cast<QWidget*>(edWidth), static_cast<QWidget*>(udWidth)})
        w->setEnabled(type == kSarParallel);
    btnRoute->setEnabled(type != kSarQrs);
    btnLine->setEnabled(type != kSarQrs);
    gbQrs->setEnabled(type == kSarQrs);
    // Cleared before the defaults are placed; otherwise the change handlers could write them into
    // the frame edited last. Frames ticked earlier keep their values until a box is clicked again.
    activeQrs = 0;
    if (type == kSarQrs) {
        rgStartItems[1]->setChecked(true);
        PlaceUpDown(udCourse, kQrsCourse);
        edCourse->setText(CourseText(kQrsCourse));
        // A leg already at 2.0 NM is kept; any other value goes back to 1.0 NM.
        if (udDistanse->value() != kQrsLegAlternative)
            PlaceUpDown(udDistanse, kQrsLeg);
        edDistance->setText(TenthsText(udDistanse->value()));
        // A leg of 10 gives 110, or 11.0 NM, the top of the width's range. Width and iterations
        // are not copied into a frame; they are just shown.
        PlaceUpDown(udWidth, udDistanse->value() * kQrsWidthFactor);
        edWidth->setText(TenthsText(udWidth->value()));
        PlaceUpDown(udIterations, kQrsIterations);
        edIterations->setText(CountText(kQrsIterations));
        bool ticked = false;
        for (QCheckBox* box : ckQrs)
            ticked = ticked || box->isChecked();
        if (!ticked) {
            ckQrs[0]->setChecked(true);
            // setChecked does not emit clicked, so the first frame has to be set up by a direct
            // call.
            ckQrsClick(1);
        }
        // The test keeps "OK" from being saved as the old caption when QRS is chosen twice
        // running.
        if (btnCancel->text() != QStringLiteral("OK"))
            cancelText_ = btnCancel->text();
        btnCancel->setText(QStringLiteral("OK"));
    } else if (!cancelText_.isEmpty()) {
        btnCancel->setText(cancelText_);
    }
    RequestRedraw();
}

// Ticking a box makes its frame the active one and gives it the chart centre and the QRS defaults.
// Unticking leaves no frame active, even if others are still ticked, and those stay drawn.
void TSarDlg::ckQrsClick(int box)
{
    if (box < 1 || box > 4)
        return;
    SarQrsFrame& frame = qrsFrames[static_cast<std::size_t>(box - 1)];
    if (ckQrs[static_cast<std::size_t>(box - 1)]->isChecked()) {
        activeQrs = box;
        rgStartItems[1]->setChecked(true);
        frame.position = StartPoint();
        PlaceUpDown(udCourse, kQrsCourse);
        edCourse->setText(CourseText(kQrsCourse));
        // Assigned directly because valueChanged is not emitted when the up-down already stands at
        // this value.
        frame.course = kQrsCourse;
        if (udDistanse->value() != kQrsLegAlternative)
            PlaceUpDown(udDistanse, kQrsLeg);
        edDistance->setText(TenthsText(udDistanse->value()));
        frame.legTenths = udDistanse->value();
    } else {
        activeQrs = 0;
    }
    RequestRedraw();
}

void TSarDlg::rgStartClick()
{
    // Only the active frame moves; the others keep their positions. The remaining types read the
    // start point when the pattern is built.
    if (activeQrs > 0)
        qrsFrames[static_cast<std::size_t>(activeQrs - 1)].position = StartPoint();
    RequestRedraw();
}

// True when the last key release is more than 800 ms old, so the change is taken to come from the
// arrows or the wheel and not from typing.
bool TSarDlg::ArrowChangeShown() const
{
    return lastEditTime_.msecsTo(QDateTime::currentDateTime()) > kTypingMs;
}

void TSarDlg::udCourseChangingEx(int position)
{
    if (ArrowChangeShown())
        edCourse->setText(CourseText(position));
    // The frame follows the course control at once; with no frame active the value just waits for
    // the next pattern.
    if (activeQrs > 0) {
        qrsFrames[static_cast<std::size_t>(activeQrs - 1)].course = position;
    }
    RequestRedraw();
}

void TSarDlg::udDistanseChangingEx(int position)
{
    if (ArrowChangeShown())
        edDistance->setText(TenthsText(position));
    if (activeQrs > 0)
        qrsFrames[static_cast<std::size_t>(activeQrs - 1)].legTenths = position;
    RequestRedraw();
}

void TSarDlg::udIterationsChangingEx(int position)
{
    edIterations->setText(CountText(position));
    RequestRedraw();
}

void TSarDlg::udWidthChangingEx(int position)
{
    edWidth->setText(TenthsText(position));
    RequestRedraw();
}

// A typed value goes to the up-down once it reads as a whole number: a text ending in a separator waits
// for the next digit.
void TSarDlg::EditKeyUp(QLineEdit* edit, QSpinBox* upDown, const char* unit, bool tenths)
{
    // Set before PlaceUpDown, so that a change handler called from there sees typing in progress
    // and leaves the text and the cursor alone.
    lastEditTime_ = QDateTime::currentDateTime();
    // Once the typing pauses the field shows the value taken.
    NoteEntryKeyRelease();
    QString text = edit->text();
    if (text.isEmpty())
        return;
    const auto separator = [](QChar c) { return c == u'.' || c == u','; };
    // "1." waits for its next digit, and ".5" waits for a digit in front, instead of being taken
    // too early.
    if (separator(text.front()) || separator(text.back()))
        return;
    text.remove(QString::fromUtf8(unit));
    text = text.trimmed().replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return;
    // Tenths are cut off and whole numbers rounded: 1.25 NM gives floor(12.5) = 12, shown as 1.2
    // NM, while a course of 7.6 gives 8.
    const int position =
        tenths ? static_cast<int>(std::floor(value * 10)) : static_cast<int>(std::floor(value + 0.5));
    PlaceUpDown(upDown, position);
    RequestRedraw();
}

void TSarDlg::edCourseKeyUp()
{
    EditKeyUp(edCourse, udCourse, "°", false);
}

void TSarDlg::edDistanceKeyUp()
{
    EditKeyUp(edDistance, udDistanse, "NM", true);
}

void TSarDlg::edIterationsKeyUp()
{
    EditKeyUp(edIterations, udIterations, "", false);
}

void TSarDlg::edWidthKeyUp()
{
    EditKeyUp(edWidth, udWidth, "NM", true);
}

// Works on key release, when the field already contains the character. Wheel turns over a field
// are passed to wheelEvent and stopped there, so they are not handled twice.
bool TSarDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        if (watched == edCourse)
            edCourseKeyUp();
        else if (watched == edDistance)
            edDistanceKeyUp();
        else if (watched == edIterations)
            edIterationsKeyUp();
        else if (watched == edWidth)
            edWidthKeyUp();
    } else if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The field with the focus decides which value changes, not the one under the pointer. Without a
// focused field the turn is accepted and nothing happens.
void TSarDlg::wheelEvent(QWheelEvent* event)
{
    event->accept();
    QSpinBox* upDown = nullptr;
    if (edCourse->hasFocus())
        upDown = udCourse;
    else if (edDistance->hasFocus())
        upDown = udDistanse;
    else if (edIterations->hasFocus())
        upDown = udIterations;
    else if (edWidth->hasFocus())
        upDown = udWidth;
    if (upDown)
        upDown->stepBy(event->angleDelta().y() > 0 ? 1 : -1);
}

void TSarDlg::ApplyColours()
{
    // ObjectColours is read from index 1, so panel 0 shows colour 1 and panel 5 colour 6.
    for (int i = 0; i < 6; ++i) {
        QPalette palette = colourPanels[static_cast<std::size_t>(i)]->palette();
        palette.setColor(QPalette::Button, ToQColor(ObjectColours[i + 1]));
        palette.setColor(QPalette::Window, ToQColor(ObjectColours[i + 1]));
        colourPanels[static_cast<std::size_t>(i)]->setPalette(palette);
    }
    ShowPanelColour();
}

void TSarDlg::ShowPanelColour()
{
    // A colour outside 1 to 6 is shown as colour 1, which keeps the index inside the table. The
    // stored choice itself is not changed.
    const int index = cursorModes.LineChoice.colour >= 1 && cursorModes.LineChoice.colour <= 6
                          ? cursorModes.LineChoice.colour
                          : 1;
    QPalette palette = pCol->palette();
    palette.setColor(QPalette::Window, ToQColor(ObjectColours[index]));
    pCol->setPalette(palette);
}

// Sets the colour StoreAsLine gives to the next line, which is shared with the line tools. The
// choice is kept even if no matching button is found.
void TSarDlg::ColourPanelClick(int colourIndex)
{
    // The line tools' colour button of the same colour goes down with it.
    static const char* const kLineColourButtons[6] = {"btnLiRed",   "btnLiBlue",    "btnLiGreen",
                                                      "btnLiNinfo", "btnLiMagenta", "btnLiBlack"};
    if (MainWindowLink* main = MainWindow(); main && colourIndex >= 1 && colourIndex <= 6)
        if (auto* b = main->Window()->findChild<QAbstractButton*>(
                QString::fromLatin1(kLineColourButtons[colourIndex - 1])))
            b->setChecked(true);
    cursorModes.LineChoice.colour = colourIndex;
    ShowPanelColour();
}

void TSarDlg::btnRouteClick()
{
    // Stored before hiding, while the settings that make up the pattern are still on screen.
    BuildPattern(false, false, 0, 0);
    hide();
}

void TSarDlg::btnLineClick()
{
    BuildPattern(false, true, 0, 0);
    hide();
}

// Under QRS this same button is labelled "OK". Ticked frames stay on the chart either way, since
// nothing here clears them.
void TSarDlg::btnCancelClick()
{
    hide();
    if (auto* main = MainWindow())
        main->Run(MainCommand::RtOkExecute);
}

// Meant to be called at each chart refresh, and draws nothing while the window is hidden. The
// painter's state is saved and restored, so the pen and brush do not reach later drawing.
void PaintSarPreview(QPainter& canvas, int shiftX, int shiftY)
{
    if (!SarDlg || !SarDlg->isVisible())
        return;
    canvas.save();
    QPen pen(QApplication::palette().color(QPalette::Disabled, QPalette::Text), 2);
    canvas.setPen(pen);
    canvas.setBrush(Qt::NoBrush);
    // BuildPattern takes the vertical shift first, so the two are passed in the opposite order to
    // this function's own.
    SarDlg->BuildPattern(true, false, shiftY, shiftX, &canvas);
    canvas.restore();
}

// Draws the ticked QRS frames whether or not the window is visible, but none while the rbStd
// button is checked. Each frame is drawn from its own stored position, leg and course, not from
// the current fields.
void PaintSearchAreas(QPainter& canvas)
{
    MainWindowLink* main = MainWindow();
    if (!SarDlg || !main || !g_map || !main->ChartArea())
        return;
    if (QAbstractButton* standard = main->Control(MainControl::rbStd).top; standard && standard->isChecked())
        return;
    const QWidget* chart = main->ChartArea();
    const OverlayContext view = MakeOverlayContext(g_map, {0, 0, chart->width(), chart->height()});
    for (int i = 0; i < 4; ++i) {
        if (!SarDlg->ckQrs[static_cast<std::size_t>(i)]->isChecked())
            continue;
        const SarQrsFrame& frame = SarDlg->qrsFrames[static_cast<std::size_t>(i)];
        DrawSearchGrid(canvas, view, {frame.position, frame.legTenths, frame.course});
    }
}
