// The mariner's own objects in the running program: the display filter window, the symbol and line bars
// it opens, clicks on the chart that place, move, edit and delete symbols, lines, areas and shapes, the
// objects kept across a restart, and the danger-object alert of a ship heading for an alarm line.
#include "alerts/AlarmManager.h"
#include "chartengine/MapView.h"
#include "common/Colours.h"
#include "common/GeoTexts.h"
#include "common/NavGeometry.h"
#include "common/ScaleControls.h"
#include "devtools/shipsim/ShipSentences.h"
#include "mainwindow/NavigationMarks.h"
#include "mainwindow/SaveSettings.h"
#include "mainwindow/UserObjectSymbols.h"
#include "overlays/AutoMode.h"
#include "overlays/ChartComposition.h"
#include "overlays/OwnShipLayer.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/win/ProgramFolder.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/SerialPortTable.h"
#include "state/BearingToolState.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/UiColours.h"
#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserObjectEntry.h"
#include "userdb/UserPointStore.h"
#include "windows/routes/ListDlg.h"
#include "windows/userdb/DbObjDlg.h"
#include "windows/userdb/SymbDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

class UserObjectToolsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetTools();
    }
    void TearDown() override
    {
        CloseComPorts();
        delete symbDlg;
        ResetTools();
        StartupFixture::TearDown();
    }
    static void ResetTools()
    {
        ResetCursorModes();
        UserDrawing.UserObjectFilter = {};
        UserDrawing.UserDrawSettings = {};
        cursorModes.objectEntry.EditedLineId = 0;
    }
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        symbDlg = new TSymbDlg(); // after the main window, as the program creates its windows
        cx = Form1->MapBox->width() / 2;
        cy = Form1->MapBox->height() / 2;
    }
    void Restart()
    {
        delete symbDlg;
        symbDlg = nullptr;
        Form1->close();
        delete Form1;
        Form1 = nullptr;
        DestroySplash();
        ResetStartupState();
        ResetTools();
        ASSERT_NO_FATAL_FAILURE(Start());
    }

    static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static QAbstractButton* In(QWidget* bar, const char* name)
    {
        auto* b = bar->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    static void ClickChart(TPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
        QTest::mouseClick(Form1->MapBox, button, {}, QPoint(at.x, at.y));
    }
    static GeoPoint GeoAt(TPoint p)
    {
        GeoPoint g;
        EXPECT_TRUE(g_map->PointToGeo(&p, &g));
        return g;
    }
    static GeoPoint Stored(std::int32_t lat, std::int32_t lon)
    {
        return {FileUnitsToEngine(lon), FileUnitsToEngine(lat)};
    }
    // To the store's resolution and a pixel's rounding.
    static void ExpectSamePlace(const GeoPoint& a, const GeoPoint& b, const char* what)
    {
        EXPECT_LE(std::abs(a.lon - b.lon), 50) << what;
        EXPECT_LE(std::abs(a.lat - b.lat), 50) << what;
    }
    static void SaveScreen(QWidget* w, const char* name)
    {
        Form1->RefreshChartScreen(false);
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    // The display filter window as the "Symbol" button opens it, then one of its "Edit" buttons.
    void OpenBar(QPushButton* TSymbDlg::*edit)
    {
        Click(Form1->SymbolBtn);
        ASSERT_TRUE(symbDlg->isVisible());
        Click(symbDlg->*edit);
        EXPECT_FALSE(symbDlg->isVisible());
    }

    TSymbDlg* symbDlg = nullptr;
    int cx = 0, cy = 0;
};

TEST_F(UserObjectToolsTest, SymbolsArePlacedMovedAndDeletedWithTheSymbolBar)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditSymb));
    QFrame* bar = Form1->SymbBar;
    ASSERT_TRUE(bar->isVisible());

    Click(In(bar, "btnSyDraw"));
    EXPECT_TRUE(cursorModes.EditModeActive);
    EXPECT_TRUE(cursorModes.SymbolDrawMode);
    Click(In(bar, "SyBtn6"));
    Click(In(bar, "btnSyBlue"));
    const TPoint at{cx - 60, cy + 20};
    const QRect around(at.x - 8, at.y - 8, 17, 17);
    const QImage before = ChartPicture().copy(around);
    ClickChart(at);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::SymbolPlace);
    std::vector<UserObjectRecord> symbols = ObjectsOfKind(kObjSymbol);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].count, SymbolOfPicture(1));
    EXPECT_EQ(symbols[0].type, 2) << "blue";
    ExpectSamePlace(Stored(symbols[0].firstLat, symbols[0].firstLon), GeoAt(at), "placed");
    ASSERT_TRUE(WaitForSettledChart());
    // The symbol shows where it was put.
    const QImage after = ChartPicture().copy(around);
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            changed += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_GT(changed, 10);
    SaveScreen(Form1, "user_symbol_bar.png");

    // Picked up where it lies, put down at the next click.
    Click(In(bar, "btnSyEdit"));
    ClickChart(at);
    EXPECT_EQ(cursorModes.PickedSymbol, symbols[0].id);
    const TPoint to{cx + 70, cy - 30};
    ClickChart(to);
    EXPECT_EQ(cursorModes.PickedSymbol, 0);
    symbols = ObjectsOfKind(kObjSymbol);
    ASSERT_EQ(symbols.size(), 1u);
    ExpectSamePlace(Stored(symbols[0].firstLat, symbols[0].firstLon), GeoAt(to), "moved");

    ASSERT_TRUE(WaitForSettledChart());
    Click(In(bar, "btnSyDel"));
    EXPECT_EQ(cursorModes.CursorActionMode, 5);
    ClickChart({to.x + 30, to.y + 30});
    EXPECT_EQ(ObjectsOfKind(kObjSymbol).size(), 1u) << "nothing under the cursor";
    ClickChart(to);
    EXPECT_TRUE(ObjectsOfKind(kObjSymbol).empty());

    // The right button ends the mode, the finish button then closes the bar.
    ClickChart(at, Qt::RightButton);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::SymbolFinish);
    EXPECT_FALSE(cursorModes.EditModeActive);
    EXPECT_TRUE(bar->isVisible());
    Click(Form1->btnSyOk);
    EXPECT_FALSE(bar->isVisible());
}

// Every button of both bars shows a picture: the captions ("sy_del" ...) only name the commands.
TEST_F(UserObjectToolsTest, EveryBarButtonShowsAPicture)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    for (QPushButton* TSymbDlg::*edit : {&TSymbDlg::btnEditSymb, &TSymbDlg::btnEditLine}) {
        ASSERT_NO_FATAL_FAILURE(OpenBar(edit));
        QFrame* bar = edit == &TSymbDlg::btnEditSymb ? Form1->SymbBar : Form1->LineBar;
        ASSERT_TRUE(bar->isVisible());
        const auto buttons = bar->findChildren<QToolButton*>();
        ASSERT_GT(buttons.size(), 10);
        for (QToolButton* b : buttons) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_FALSE(b->icon().isNull());
            EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
            if (!b->property("iconSymbol").isValid())
                continue; // a colour button is its colour
            // Not a blank square: the picture has ink of another colour than its ground.
            const QImage picture = b->icon().pixmap(20, 20).toImage();
            bool ink = false;
            for (int y = 0; y < picture.height() && !ink; ++y)
                for (int x = 0; x < picture.width() && !ink; ++x)
                    ink = picture.pixel(x, y) != picture.pixel(0, 0);
            EXPECT_TRUE(ink);
        }
        SaveScreen(bar, edit == &TSymbDlg::btnEditSymb ? "user_symbol_bar_pictures.png"
                                                       : "user_line_bar_pictures.png");
    }
}

TEST_F(UserObjectToolsTest, TheSymbolSelectionGivesTheChosenButtonANewSymbol)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditSymb));
    Click(In(Form1->SymbBar, "SyBtn9"));
    Click(Form1->SymbSelBtn);
    ASSERT_TRUE(Form1->SymbSelection->isVisible());
    SaveScreen(Form1, "user_symbol_selection.png");
    Click(In(Form1->SymbSelection, "SymbPic40"));
    EXPECT_EQ(cursorModes.SymbolChoice.symbol, SymbolOfPicture(40));
    EXPECT_EQ(In(Form1->SymbBar, "SyBtn9")->property("Picture").toInt(), 40);
    // The choice is kept for the button and is the symbol the quick-symbol keys place.
    EXPECT_EQ(SetupParameters.symb_btn, 4) << "the quick buttons count from 0 at SyBtn5";
    EXPECT_EQ(SetupParameters.symb_imsge[8], 40);
    EXPECT_EQ(Form1->bearingTool.QuickSymbolCode, SymbolOfPicture(40));
    // A fixed symbol is yellow and closes the selection.
    Click(In(Form1->SymbBar, "SyBtn2"));
    EXPECT_EQ(cursorModes.SymbolChoice.symbol, 51);
    EXPECT_EQ(cursorModes.SymbolChoice.colour, 4);
    EXPECT_TRUE(In(Form1->SymbBar, "btnSyNinfo")->isChecked());
    EXPECT_FALSE(Form1->SymbSelection->isVisible());

    // Saved with the settings, the button shows the picture it was given at the next start.
    SetupParameters.mmsi = 257123450; // a ship's settings are saved
    SaveSettings(false);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(In(Form1->SymbBar, "SyBtn9")->property("Picture").toInt(), 40);
    EXPECT_EQ(In(Form1->SymbBar, "SyBtn5")->property("Picture").toInt(), SetupParameters.symb_imsge[4]);
}

// At start the first quick button is the one a picture of the selection goes to.
TEST_F(UserObjectToolsTest, AtStartThePictureChosenGoesToTheFirstQuickButton)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditSymb));
    EXPECT_EQ(SetupParameters.symb_btn, 0);
    EXPECT_TRUE(In(Form1->SymbBar, "SyBtn5")->isChecked());
    Click(Form1->SymbSelBtn);
    ASSERT_TRUE(Form1->SymbSelection->isVisible());
    Click(In(Form1->SymbSelection, "SymbPic33"));
    EXPECT_EQ(In(Form1->SymbBar, "SyBtn5")->property("Picture").toInt(), 33);
    EXPECT_EQ(SetupParameters.symb_imsge[4], 33);
    EXPECT_EQ(cursorModes.SymbolChoice.symbol, SymbolOfPicture(33));
    EXPECT_EQ(Form1->bearingTool.QuickSymbolCode, SymbolOfPicture(33));
}

// F8 opens the line bar ready to draw. Lines keep their points; an area is closed on its first point; a
// single point is no line; the right button finishes like the finish button.
TEST_F(UserObjectToolsTest, LinesAndAreasAreStoredPointByPoint)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    Form1->activateWindow();
    QTest::keyClick(Form1->windowHandle(), Qt::Key_F8);
    ASSERT_TRUE(Form1->LineBar->isVisible());
    EXPECT_EQ(cursorModes.LineEditMode, 2);
    QFrame* bar = Form1->LineBar;
    struct Case {
        const char* type;
        int clicks;
        Qt::MouseButton finish;
        int stored; // points kept, 0: the object is gone
        int objectType;
    } cases[] = {
        {"btnLine", 3, Qt::LeftButton, 3, 3},
        {"btnPoly", 3, Qt::RightButton, 4, 13},
        {"btnLine", 1, Qt::LeftButton, 0, 0},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.clicks);
        Click(In(bar, c.type));
        Click(In(bar, "btnLiGreen"));
        if (cursorModes.LineEditMode != 2)
            Click(In(bar, "btnLiDraw"));
        std::vector<TPoint> points;
        for (int i = 0; i < c.clicks; ++i)
            points.push_back({cx - 150 + 120 * i, cy - 120 + 90 * row + (i == 1 ? 40 : 0)});
        for (const TPoint& p : points)
            ClickChart(p);
        EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::RouteOrLineDrawing);
        const std::int32_t id = cursorModes.objectEntry.EditedLineId;
        ASSERT_NE(id, 0);
        if (c.finish == Qt::RightButton) {
            ClickChart(points.back(), Qt::RightButton);
            EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::LineFinish);
        } else {
            Click(Form1->btnLiOk);
        }
        EXPECT_FALSE(cursorModes.EditModeActive);
        EXPECT_TRUE(bar->isVisible()) << "the first finish only ends the drawing";
        UserObjectRecord line{};
        ASSERT_EQ(DbObj.ReadObject(kObjLine, id, &line), c.stored != 0);
        const std::vector<ObjectPointRecord> stored = ReadUserPoints(id);
        ASSERT_EQ(static_cast<int>(stored.size()), c.stored);
        if (c.stored == 0)
            continue;
        EXPECT_EQ(line.type, c.objectType);
        for (int i = 0; i < c.clicks; ++i)
            ExpectSamePlace(Stored(stored[i].lat, stored[i].lon), GeoAt(points[i]), "point");
        if (c.stored > c.clicks) {
            // Copies: the packed records' fields may sit off their alignment.
            const std::int32_t lastLat = stored.back().lat, firstLat = stored.front().lat;
            const std::int32_t lastLon = stored.back().lon, firstLon = stored.front().lon;
            const int areaMark = stored[1].areaMark;
            EXPECT_EQ(lastLat, firstLat) << "closed on the first point";
            EXPECT_EQ(lastLon, firstLon);
            EXPECT_EQ(areaMark, kAreaPointMark);
        }
        ++row;
    }
    ASSERT_TRUE(WaitForSettledChart());
    SaveScreen(Form1, "user_line_bar.png");
    Click(Form1->btnLiOk);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(cursorModes.ChartTools.lineBarVisible);
}

TEST_F(UserObjectToolsTest, CirclesRectanglesAndPositionLinesTakeTwoClicks)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditLine));
    QFrame* bar = Form1->LineBar;
    struct Case {
        const char* button;
        int kind;
        int colour;
        bool bearingEntry; // typed beside the first point
    } cases[] = {{"btnCircle", kObjCircle, 5, false},
                 {"btnRect", kObjRectangle, 5, false},
                 {"btnPosLine", 8, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(In(bar, "btnLiMagenta"));
        Click(In(bar, c.button));
        Click(In(bar, "btnLiDraw"));
        const TPoint a{cx - 40, cy + 10}, b{cx + 60, cy - 50};
        ClickChart(a);
        QWidget* entry = Form1->MarkControls.CrossPanel;
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->isVisible(), c.bearingEntry);
        if (c.bearingEntry) {
            const TPoint place = CrossPanelPlace(cursorModes.StartPoint, MainIniValues.UseToolBar2);
            EXPECT_EQ(entry->pos(), QPoint(place.x, place.y));
            EXPECT_TRUE(Form1->MarkControls.edCross->text().isEmpty());
            SaveScreen(Form1, "position_line_bearing_entry.png");
        }
        ClickChart({a.x + 2, a.y - 3}); // the first point again: ignored
        ClickChart(b);
        EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::ShapeEntry);
        EXPECT_FALSE(entry->isVisible()) << "put away with the line stored";
        const std::vector<UserObjectRecord> shapes = ObjectsOfKind(c.kind);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].type, c.colour);
        ExpectSamePlace(Stored(shapes[0].firstLat, shapes[0].firstLon), GeoAt(a), "start");
        ExpectSamePlace(Stored(shapes[0].lastLat, shapes[0].lastLon), GeoAt(b), "end");
        Click(Form1->btnLiOk);
    }
}

// While a shape is drawn the chart shows it growing under the mouse: the line's dashed leg to the cursor,
// the circle and the rectangle from their first point to it, and the mark about to be placed at the cursor.
TEST_F(UserObjectToolsTest, TheShapeBeingDrawnFollowsTheMouse)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto inkAround = [](TPoint p, int r, TColor c) {
        const QImage screen = MainChartComposition().ScreenBitmap().convertToFormat(QImage::Format_RGB32);
        const QRgb want = ToQColor(c).rgb();
        int n = 0;
        for (int y = std::max(0, p.y - r); y < std::min(screen.height(), p.y + r); ++y)
            for (int x = std::max(0, p.x - r); x < std::min(screen.width(), p.x + r); ++x)
                n += (screen.pixel(x, y) & 0xffffff) == (want & 0xffffff);
        return n;
    };
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditLine));
    QFrame* bar = Form1->LineBar;
    const TColor magenta = UiColours.UserColours[5];
    for (const char* shape : {"btnLine", "btnCircle", "btnRect"}) {
        SCOPED_TRACE(shape);
        Click(In(bar, "btnLiMagenta"));
        Click(In(bar, shape));
        Click(In(bar, "btnLiDraw"));
        const TPoint a{cx - 60, cy + 40}, b{cx + 60, cy - 40};
        const TPoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const TPoint corner{b.x, a.y}; // on the rectangle, and inside the circle's hatching
        ClickChart(a);
        QTest::mouseMove(Form1->MapBox, QPoint(b.x, b.y));
        Form1->RefreshChartScreen(false);
        if (std::string(shape) == "btnLine")
            EXPECT_GT(inkAround(middle, 4, magenta), 0) << "the leg to the cursor";
        else
            EXPECT_GT(inkAround(corner, 6, magenta), 0) << "the shape to the cursor";
        SaveScreen(Form1, (std::string("shape_growing_") + shape + ".png").c_str());
        Click(Form1->btnLiOk);
    }
    Click(Form1->btnLiOk);

    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditSymb));
    Click(In(Form1->SymbBar, "btnSyDraw"));
    ASSERT_EQ(cursorModes.SymbolChoice.symbol, 50) << "the event mark, drawn without the symbol sheet";
    const TPoint at{cx + 100, cy + 100};
    const QRect around(at.x - 20, at.y - 25, 40, 45);
    QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
    Form1->RefreshChartScreen(false);
    const QImage withMark = MainChartComposition().ScreenBitmap().copy(around);
    Click(Form1->btnSyOk);
    EXPECT_FALSE(cursorModes.SymbolDrawMode);
    Form1->RefreshChartScreen(false);
    EXPECT_NE(MainChartComposition().ScreenBitmap().copy(around), withMark) << "the mark at the cursor";
}

// A bearing typed beside a position line's first point lays the line on it: the far end goes onto the
// reciprocal from the first point, as far off as the second click; a bearing above 360 is wiped and the
// click's own point is taken. The route read-out panel shows from the first click on.
TEST_F(UserObjectToolsTest, APositionLineTakesTheBearingTypedBesideItsStart)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditLine));
    QFrame* bar = Form1->LineBar;
    struct Case {
        const char* typed;
        double bearing; // of the stored line, from its far end to its start; < 0: the click's own
    } cases[] = {{"45", 45.0}, {"300", 300.0}, {"", -1.0}, {"400", -1.0}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Click(In(bar, "btnPosLine"));
        Click(In(bar, "btnLiDraw"));
        const TPoint a{cx - 100 + 60 * row, cy - 40}, b{cx + 40 + 60 * row, cy + 70};
        ++row;
        ClickChart(a);
        EXPECT_TRUE(Form1->RoutePanel->isVisible()) << "bearing and distance from the first point";
        EXPECT_EQ(Form1->MarkControls.edCross->window()->focusWidget(), Form1->MarkControls.edCross.data());
        QTest::keyClicks(Form1->MarkControls.edCross, QString::fromLatin1(c.typed));
        ClickChart(b);
        const std::vector<UserObjectRecord> lines = ObjectsOfKind(8);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(row));
        const UserObjectRecord& r = lines.back();
        const GeoPoint start = Stored(r.firstLat, r.firstLon), end = Stored(r.lastLat, r.lastLon);
        ExpectSamePlace(start, GeoAt(a), "start");
        if (c.bearing < 0) {
            ExpectSamePlace(end, GeoAt(b), "end at the click");
            EXPECT_TRUE(Form1->MarkControls.edCross->text().isEmpty());
        } else {
            double distance = 0.0, bearing = 0.0, clicked = 0.0, ignored = 0.0;
            RhumbBearingDistance(distance, bearing, end, start);
            RhumbBearingDistance(clicked, ignored, start, GeoAt(b));
            EXPECT_NEAR(bearing, c.bearing, 0.1);
            EXPECT_NEAR(r.length / 10.0, c.bearing, 0.15) << "the stored bearing";
            EXPECT_NEAR(distance, clicked, clicked * 0.01) << "as far off as the click";
        }
        Click(Form1->btnLiOk);
    }

    // Finished after the first point: the bearing entry and the read-out panel go away.
    Click(In(bar, "btnPosLine"));
    Click(In(bar, "btnLiDraw"));
    ClickChart({cx, cy});
    ASSERT_TRUE(Form1->MarkControls.CrossPanel->isVisible());
    Click(Form1->btnLiOk);
    EXPECT_FALSE(Form1->MarkControls.CrossPanel->isVisible());
    EXPECT_FALSE(Form1->RoutePanel->isVisible());
    EXPECT_EQ(ObjectsOfKind(8).size(), std::size(cases));
    Click(Form1->btnLiOk);
}

// The position list, open while a line is drawn, shows its points as they are stored.
TEST_F(UserObjectToolsTest, ThePositionListFollowsTheLineBeingDrawn)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditLine));
    QFrame* bar = Form1->LineBar;
    Click(In(bar, "btnLine"));
    Click(In(bar, "btnLiDraw"));
    ClickChart({cx - 150, cy});
    ASSERT_NE(cursorModes.objectEntry.EditedLineId, 0);
    Form1->iTimers1Timer3(nullptr); // the list button is enabled by the one-second tick
    ASSERT_TRUE(Form1->btnLiList->isEnabled());
    Click(Form1->btnLiList);
    ASSERT_TRUE(ListDlg && ListDlg->isVisible());
    QTableWidget* grid = ListDlg->Grid;
    EXPECT_EQ(grid->rowCount(), 2) << "one point and the empty row";
    ClickChart({cx, cy + 40});
    ClickChart({cx + 150, cy});
    EXPECT_TRUE(Form1->RoutePanel->isVisible()) << "bearing and distance from the last point";
    ASSERT_EQ(grid->rowCount(), 4);
    const std::vector<ObjectPointRecord> points = ReadUserPoints(cursorModes.objectEntry.EditedLineId);
    ASSERT_EQ(points.size(), 3u);
    char lat[kGeoTextSize];
    FormatLatLon(points[2].lat, lat, false);
    EXPECT_EQ(grid->item(2, 1)->text(), QString::fromLatin1(lat));
    SaveScreen(ListDlg, "line_position_list.png");
    Click(Form1->btnLiOk);
    EXPECT_FALSE(ListDlg->isVisible());
    EXPECT_FALSE(Form1->RoutePanel->isVisible());
    Click(Form1->btnLiOk);
}

// A line chosen on the chart: a point picked and put down elsewhere, a point inserted on a leg, a point
// deleted with the right button, and the colour given on finishing.
TEST_F(UserObjectToolsTest, AStoredLineIsEditedOnTheChart)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditLine));
    QFrame* bar = Form1->LineBar;
    const TPoint a{cx - 150, cy}, b{cx, cy}, c{cx + 150, cy};
    Click(In(bar, "btnLiDraw"));
    for (TPoint p : {a, b, c})
        ClickChart(p);
    const std::int32_t id = cursorModes.objectEntry.EditedLineId;
    Click(Form1->btnLiOk);
    ASSERT_EQ(ReadUserPoints(id).size(), 3u);
    ASSERT_TRUE(WaitForSettledChart());

    Click(In(bar, "btnLiEdit"));
    ClickChart({cx - 75, cy}); // on the first leg: the line is chosen
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::ObjectSelection);
    EXPECT_EQ(cursorModes.EditedObjectKind, 0);
    ClickChart(b);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::RouteOrLineEditing);
    EXPECT_EQ(cursorModes.DraggedWaypoint, 2);
    const TPoint b2{cx + 10, cy - 80};
    ClickChart(b2);
    std::vector<ObjectPointRecord> points = ReadUserPoints(id);
    ASSERT_EQ(points.size(), 3u);
    ExpectSamePlace(Stored(points[1].lat, points[1].lon), GeoAt(b2), "moved point");

    ClickChart({(b2.x + c.x) / 2, (b2.y + c.y) / 2}); // on the second leg: a new point 3
    EXPECT_EQ(cursorModes.DraggedWaypoint, 3);
    const TPoint d{cx + 90, cy + 60};
    ClickChart(d);
    points = ReadUserPoints(id);
    ASSERT_EQ(points.size(), 4u);
    ExpectSamePlace(Stored(points[2].lat, points[2].lon), GeoAt(d), "inserted point");

    ClickChart(a, Qt::RightButton);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::DeleteLinePoint);
    points = ReadUserPoints(id);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].number, 1);
    ExpectSamePlace(Stored(points[0].lat, points[0].lon), GeoAt(b2), "the first point now");

    Click(In(bar, "btnLiBlack"));
    Click(Form1->btnLiOk);
    UserObjectRecord line{};
    ASSERT_TRUE(DbObj.ReadObject(kObjLine, id, &line));
    EXPECT_EQ(line.type, 6);
}

TEST_F(UserObjectToolsTest, PlacedObjectsAreThereAfterARestart)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditSymb));
    Click(In(Form1->SymbBar, "btnSyDraw"));
    const TPoint at{cx + 40, cy + 40};
    ClickChart(at);
    Click(Form1->btnSyOk);
    Click(Form1->btnSyOk);
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditLine));
    Click(In(Form1->LineBar, "btnLiDraw"));
    for (TPoint p : {TPoint{cx - 100, cy - 60}, TPoint{cx - 20, cy - 90}})
        ClickChart(p);
    const std::int32_t lineId = cursorModes.objectEntry.EditedLineId;
    Click(Form1->btnLiOk);
    const GeoPoint symbolPlace = GeoAt(at);

    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_EQ(ObjectsOfKind(kObjSymbol).size(), 1u);
    EXPECT_EQ(ReadUserPoints(lineId).size(), 2u);
    // Drawn where it was put: the delete tool finds it there (the bar open, the chart beside it).
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditSymb));
    ASSERT_TRUE(WaitForSettledChart());
    TPoint shown;
    GeoPoint g = symbolPlace;
    ASSERT_TRUE(g_map->GeoToPoint(&g, &shown));
    Click(In(Form1->SymbBar, "btnSyDel"));
    ClickChart(shown);
    EXPECT_EQ(static_cast<int>(cursorRows.LastCursorRow), static_cast<int>(CursorRow::DeleteSymbol));
    EXPECT_TRUE(ObjectsOfKind(kObjSymbol).empty());
}

// "Show all" or a selection; one class always shown; the print button waits for an important line; a new
// symbol is let through the selection.
TEST_F(UserObjectToolsTest, TheDisplayFilterWindowChoosesWhatIsShown)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    UserDrawing.UserObjectFilter.SelectionActive = true;
    UserDrawing.UserObjectFilter.ColourMask = 8; // the factory setting: yellow only
    UserDrawing.UserObjectFilter.ShowSymbols = false;
    UserDrawing.UserObjectFilter.ShowLines = true;
    Click(Form1->SymbolBtn);
    ASSERT_TRUE(symbDlg->isVisible());
    EXPECT_TRUE(symbDlg->rbSel->isChecked());
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(symbDlg->cklSelObjColor->item(k)->checkState(), k == 3 ? Qt::Checked : Qt::Unchecked)
            << symbDlg->cklSelObjColor->item(k)->text().toStdString();
    EXPECT_EQ(symbDlg->cklSelObjColor->item(3)->text(), QStringLiteral("yellow"));
    EXPECT_FALSE(symbDlg->btnPrint->isEnabled());
    symbDlg->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("user_display_filter.png")));

    // Lines unchecked with symbols unchecked: symbols come back on.
    ClickBox(symbDlg->ckLines);
    EXPECT_TRUE(symbDlg->ckSymbols->isChecked());
    EXPECT_TRUE(UserDrawing.UserObjectFilter.ShowSymbols);
    EXPECT_FALSE(UserDrawing.UserObjectFilter.ShowLines);

    // A colour ticked in the list reaches the filter and the settings.
    QListWidget* colours = symbDlg->cklSelObjColor;
    colours->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(UserDrawing.UserObjectFilter.ColourMask, 1u | 8u);
    EXPECT_EQ(static_cast<std::uint32_t>(SetupParameters.obj_sel_color),
              UserDrawing.UserObjectFilter.ColourMask);

    // "Show all" switches the selection off and its controls with it.
    QTest::mouseClick(symbDlg->ckAll, Qt::LeftButton, {}, QPoint(6, symbDlg->ckAll->height() / 2));
    EXPECT_FALSE(UserDrawing.UserObjectFilter.SelectionActive);
    for (QWidget* w : std::initializer_list<QWidget*>{symbDlg->TimeFrom, symbDlg->TimeTo, symbDlg->TimeAfter,
                                                      colours, symbDlg->ckSymbols, symbDlg->ckLines})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    QTest::mouseClick(symbDlg->rbSel, Qt::LeftButton, {}, QPoint(6, symbDlg->rbSel->height() / 2));
    EXPECT_TRUE(UserDrawing.UserObjectFilter.SelectionActive);
    EXPECT_TRUE(symbDlg->TimeFrom->isEnabled());

    // A shown-after date in the future hides new objects: drawing one moves it to now, and a blue symbol
    // with blue not selected turns blue on.
    const auto now = static_cast<std::uint32_t>(tickClock.TickTime);
    UserDrawing.UserObjectFilter.FilterTimeFrom = UserDrawing.UserObjectFilter.FilterTimeTo =
        now - 86400 * 10;
    UserDrawing.UserObjectFilter.FilterTimeAfter = now + 86400 * 10;
    UserDrawing.UserObjectFilter.ShowSymbols = false;
    UserDrawing.UserObjectFilter.ShowLines = true;
    Click(symbDlg->btnEditSymb);
    Click(In(Form1->SymbBar, "btnSyDraw"));
    EXPECT_EQ(UserDrawing.UserObjectFilter.FilterTimeAfter, now);
    Click(In(Form1->SymbBar, "btnSyBlue"));
    ClickChart({cx, cy});
    EXPECT_TRUE(UserDrawing.UserObjectFilter.ShowSymbols);
    EXPECT_EQ(UserDrawing.UserObjectFilter.ColourMask, 1u | 2u | 8u);

    // "Hide" puts the bars away and the objects out of sight.
    Click(Form1->SymbolBtn);
    Click(symbDlg->btnHide);
    EXPECT_FALSE(Form1->SymbBar->isVisible());
    EXPECT_FALSE(Form1->SymbolBtn->isChecked());
    EXPECT_FALSE(symbDlg->isVisible());
    EXPECT_FALSE(UserDrawing.UserDrawSettings.symbolButton);
    // The button down again brings them back.
    Click(Form1->SymbolBtn);
    EXPECT_TRUE(UserDrawing.UserDrawSettings.symbolButton);
}

// The chart shows what the display filter window lets through: under a selection a symbol needs its colour
// ticked (red has no exception) and "Symbols", a circle its colour and "Lines/Areas"; the man-overboard
// mark is always shown.
TEST_F(UserObjectToolsTest, TheDisplayFilterDecidesWhichObjectsAreDrawn)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    SetAutoMode(false);
    const auto screen = [] {
        Form1->RefreshChartScreen(true);
        return MainChartComposition().ScreenBitmap().convertToFormat(QImage::Format_RGB32);
    };
    struct Placed {
        const char* what;
        TPoint at;
        UserObjectKind kind;
        std::uint16_t type, count;
    };
    const Placed objects[] = {
        {"red symbol", {cx - 120, cy - 80}, kObjSymbol, 1, 52},
        {"yellow symbol", {cx + 50, cy - 120}, kObjSymbol, 4, 52},
        {"man overboard", {cx + 120, cy - 80}, kObjSymbol, 1, 50},
        {"blue circle", {cx - 60, cy + 80}, kObjCircle, 2, 0},
    };
    ASSERT_TRUE(WaitForSettledChart());
    const QImage bare = screen();
    for (const Placed& o : objects) {
        UserObjectRecord r{};
        r.kind = o.kind;
        r.id = DbObj.NewObjectId(o.kind == kObjSymbol ? kObjSymbol : kObjLine); // shapes take line ids
        const GeoPoint first = GeoAt(o.at), last = GeoAt({o.at.x + 12, o.at.y});
        r.firstLat = EngineToFileUnits(first.lat);
        r.firstLon = EngineToFileUnits(first.lon);
        r.lastLat = EngineToFileUnits(last.lat);
        r.lastLon = EngineToFileUnits(last.lon);
        r.time = static_cast<std::uint32_t>(tickClock.TickTime);
        r.type = o.type;
        r.count = o.count;
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk) << o.what;
    }
    const auto drawn = [&](const QImage& image, TPoint at) {
        int changed = 0;
        for (int y = at.y - 12; y <= at.y + 12; ++y)
            for (int x = at.x - 12; x <= at.x + 12; ++x)
                changed += image.pixel(x, y) != bare.pixel(x, y) ? 1 : 0;
        return changed > 4;
    };

    Click(Form1->SymbolBtn);
    ASSERT_TRUE(symbDlg->isVisible());
    QListWidget* colours = symbDlg->cklSelObjColor;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown[4];        // red, yellow, man overboard, circle
        bool delayed = false; // drawn at the next second's tick, not at once
    };
    const Step steps[] = {
        {"show all",
         [&] {
             QTest::mouseClick(symbDlg->ckAll, Qt::LeftButton, {}, QPoint(6, symbDlg->ckAll->height() / 2));
         },
         {true, true, true, true}},
        {"yellow only",
         [&] {
             QTest::mouseClick(symbDlg->rbSel, Qt::LeftButton, {}, QPoint(6, symbDlg->rbSel->height() / 2));
             for (int k = 0; k < 6; ++k)
                 colours->item(k)->setCheckState(k == 3 ? Qt::Checked : Qt::Unchecked);
         },
         {false, true, true, false}},
        {"blue too", [&] { colours->item(1)->setCheckState(Qt::Checked); }, {false, true, true, true}},
        {"symbols off", [&] { ClickBox(symbDlg->ckSymbols); }, {false, false, true, true}, true},
        {"lines off", [&] { ClickBox(symbDlg->ckLines); }, {false, true, true, false}, true},
    };
    const bool* before = nullptr;
    for (const Step& s : steps) {
        s.act();
        if (s.delayed) {
            const QImage still = screen();
            for (std::size_t i = 0; i < std::size(objects); ++i)
                EXPECT_EQ(drawn(still, objects[i].at), before[i])
                    << s.what << " (before the tick): " << objects[i].what;
            Form1->iTimers1Timer3(nullptr);
        }
        before = s.shown;
        const QImage image = screen();
        for (std::size_t i = 0; i < std::size(objects); ++i)
            EXPECT_EQ(drawn(image, objects[i].at), s.shown[i]) << s.what << ": " << objects[i].what;
    }
    EXPECT_TRUE(UserDrawing.UserObjectFilter.ShowSymbols);
    EXPECT_FALSE(UserDrawing.UserObjectFilter.ShowLines);
    screen().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("user_display_filter_chart.png")));
}

// A ship at 10 kn heading east for a red (alarm) line across its course: the alert comes when the line lies
// within the look-ahead, not before, and goes once the ship is past it.
TEST_F(UserObjectToolsTest, AnAlarmLineAheadRaisesTheDangerObjectAlert)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    const double lat = 54.2, lineLon = 10.5;
    auto westOfLine = [&](double nm) { return lineLon - nm / 60.0 / std::cos(lat * M_PI / 180.0); };
    PrepareDemoHomeWithSensor(pty.SlavePath());
    ASSERT_NO_FATAL_FAILURE(PlaceShip(westOfLine(3.0), lat));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NE(AlarmMgr, nullptr);
    // A red line from north to south across the course; a blue one nearer, which is no alarm.
    for (auto [lon, colour] : {std::pair{lineLon, 1}, std::pair{westOfLine(1.5), 2}}) {
        const UserObjectRecord line = StartUserLine({deg2nrm(lon), deg2nrm(lat + 0.05)}, colour, false,
                                                    static_cast<std::uint32_t>(tickClock.TickTime));
        ASSERT_NE(line.id, 0);
        ASSERT_TRUE(AddUserLinePoint(line.id, 2, {deg2nrm(lon), deg2nrm(lat - 0.05)}, false, line.time));
    }
    SetupParameters.safe_fwd_value = 360; // six minutes: 1 NM at 10 kn

    auto alertActive = [] {
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Key == 1267 && a.Id == 267)
                return a.Active;
        return false;
    };
    std::time_t t = std::time(nullptr);
    // The ship `nm` west of the red line (negative: east of it), then the one-second tick.
    auto shipAt = [&](double nm) {
        const shipsim::ShipState ship{westOfLine(nm), lat, 90.0, 10.0, 90.0};
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            EXPECT_TRUE(pty.Write(shipsim::Sentences(ship, ++t)));
            Form1->iTimers1Timer1(nullptr);
            const OwnShipLayerInput own = CurrentOwnShip();
            return own.positionValid && std::abs(nrm2deg(own.position.lon) - ship.lonDeg) < 1e-4 &&
                   own.sog > 9.0;
        }));
        Form1->iTimers1Timer3(nullptr);
    };
    struct Step {
        double nm;
        bool alert;
    } steps[] = {{3.0, false}, {2.0, false}, {0.7, true}, {0.2, true}, {-0.5, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.nm);
        ASSERT_NO_FATAL_FAILURE(shipAt(s.nm));
        EXPECT_EQ(alertActive(), s.alert);
    }
}

// The display filter's line button lists the stored lines in "Select by name/id"; the chosen one becomes the
// important line, whose position list the print button then writes.
TEST_F(UserObjectToolsTest, TheImportantLineIsChosenFromTheLineList)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto window = std::make_unique<TDbObjDlg>();
    TDbObjDlg* list = window.get();
    std::int32_t coast = 0;
    for (const char* name : {"Reef edge", "Coast"}) {
        UserObjectRecord r{};
        r.kind = kObjLine;
        r.id = DbObj.NewObjectId(kObjLine);
        r.type = 2;
        r.length = 15;
        r.count = 2;
        r.firstLat = DegreesToFileUnits(59.01);
        r.firstLon = DegreesToFileUnits(10.5) + static_cast<std::int32_t>(std::strlen(name)); // starts differ
        std::strncpy(r.name, name, sizeof r.name - 1);
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        for (std::uint16_t n = 1; n <= 2; ++n) {
            ObjectPointRecord p{};
            p.objectId = r.id;
            p.number = n;
            p.lat = DegreesToFileUnits(59.0 + n * 0.01);
            p.lon = DegreesToFileUnits(10.5);
            ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        }
        if (std::strcmp(name, "Coast") == 0)
            coast = r.id;
    }
    Click(Form1->SymbolBtn);
    ASSERT_TRUE(symbDlg->isVisible());
    EXPECT_FALSE(symbDlg->btnPrint->isEnabled());
    Click(symbDlg->btnSelect);
    ASSERT_TRUE(list->isVisible());
    EXPECT_FALSE(list->btnImport->isEnabled()) << "routes only";
    ASSERT_EQ(list->lbListObj->count(), 2);
    EXPECT_EQ(list->lbListObj->itemText(0),
              QStringLiteral("%1    1.5 NM #%2").arg(QStringLiteral("Coast"), -30).arg(coast, 7));
    list->lbListObj->setFocus();
    QTest::keyClick(list->lbListObj, Qt::Key_Home);
    QTest::keyClick(list->lbListObj, Qt::Key_Return);
    EXPECT_EQ(UserDrawing.UserDrawSettings.importantLineId, coast);
    Click(list->btnOK);
    EXPECT_FALSE(list->isVisible());

    Click(Form1->SymbolBtn);
    if (!symbDlg->isVisible())
        Click(Form1->SymbolBtn);
    ASSERT_TRUE(symbDlg->isVisible());
    ASSERT_TRUE(symbDlg->btnPrint->isEnabled());
    Click(symbDlg->btnPrint);
    QFile listing(PathUnder(ProgramFolderPath(), "log\\line.txt"));
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly));
    const QByteArray text = listing.readAll();
    EXPECT_TRUE(text.contains("\r\n001: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("\r\n002: "));
}

// While "Edit" waits for the line to edit, the line under the cursor is named beside it (by its id: it
// has no name); hovering neither chooses it nor makes it the edited line.
TEST_F(UserObjectToolsTest, TheLineUnderTheCursorIsNamedWhileALineIsChosen)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(Start());
    GiveOwnShipAFix(demohome::kShipLon, demohome::kShipLat);
    ASSERT_NO_FATAL_FAILURE(OpenBar(&TSymbDlg::btnEditLine));
    QFrame* bar = Form1->LineBar;
    Click(In(bar, "btnLiDraw"));
    for (TPoint p : {TPoint{cx - 150, cy}, TPoint{cx + 150, cy}})
        ClickChart(p);
    Click(Form1->btnLiOk);
    ASSERT_TRUE(WaitForSettledChart());
    const TPoint onLine{cx - 75, cy};
    const QRgb window = ToQColor(clWindow).rgb();
    const auto labelPixels = [&](bool choosing) {
        QTest::mouseMove(Form1->MapBox, QPoint(onLine.x, choosing ? onLine.y : onLine.y + 200));
        QTest::mouseMove(Form1->MapBox, QPoint(onLine.x, onLine.y));
        Form1->RefreshChartScreen(true);
        const QImage screen = MainChartComposition().ScreenBitmap().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = onLine.y - 10; y < onLine.y + 8; ++y)
            for (int x = onLine.x + 6; x < onLine.x + 66; ++x)
                n += screen.pixel(x, y) == window ? 1 : 0;
        return n;
    };
    const int plain = labelPixels(false);
    const std::int32_t important = UserDrawing.UserDrawSettings.importantLineId;

    Click(In(bar, "btnLiEdit"));
    ASSERT_EQ(cursorModes.EditedObjectKind, 3);
    EXPECT_GT(labelPixels(true), plain + 60) << "the label box beside the cursor";
    MainChartComposition().ScreenBitmap().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("line_pick_hover.png")));
    EXPECT_EQ(cursorModes.EditedObjectKind, 3) << "hovering chooses nothing";
    EXPECT_EQ(UserDrawing.UserDrawSettings.importantLineId, important);
    EXPECT_EQ(cursorModes.objectEntry.EditedLineId, 0);
    ClickChart(onLine);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::ObjectSelection);
    EXPECT_EQ(cursorModes.EditedObjectKind, 0);
}

} // namespace
