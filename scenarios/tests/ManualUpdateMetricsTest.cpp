// The Metrics page of the manual update window in the started program: positions typed into the vertex
// grid, and an area edited on the chart, where its vertices are drawn: placed, picked and dragged, inserted
// on an edge, removed with the right button; the grid's keys and the Save button's minimum.
#include "scenarios/fixture/RouteBarFixture.h"

#include "alerts/AlarmManager.h"
#include "chartlibrary/FormMU.h"
#include "devtools/shipsim/AisSentences.h"
#include "devtools/shipsim/ShipSentences.h"
#include "overlays/AutoMode.h"
#include "overlays/PaletteColours.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "settings/SetupMenus.h"
#include "state/ChartCursor.h"
#include "state/CursorRows.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <cmath>
#include <ctime>

namespace {

constexpr LatLon kCentre{59.6060, -151.4290};
// In US5AK5SI beside the light, some 50 pixels apart on the chart.
constexpr LatLon kWest{59.6060, -151.4330};
constexpr LatLon kEast{59.6060, -151.4250};
constexpr LatLon kSouth{59.6035, -151.4290};

class ManualUpdateMetricsTest : public RouteBarFixture {
protected:
    // With a port, it is the position and AIS input.
    void Start(const std::string& sensorPort = {})
    {
        CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
        ASSERT_NO_FATAL_FAILURE(PrepareNoaaHome({cell}, kCentre, sensorPort));
        if (!sensorPort.empty()) {
            IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
            ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotAis + 1), 2);
            ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotAis + 1), 0);
        }
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVI_MANUAL_UPDATE_CATALOGUE),
                                home.file(QStringLiteral("ManUpdate.htm"))));
        ASSERT_NO_FATAL_FAILURE(StartUp());
        ASSERT_NO_FATAL_FAILURE(ShowChartAt(kCentre));
        SetAutoMode(false); // the chart stays where the clicks aim
        Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
        ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbSetup, kSetupManualUpdates));
        ASSERT_TRUE(FormMU && FormMU->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMU));
        const int noaa = FormMU->ComboMUDatabase->findText(QStringLiteral("Noaa"));
        ASSERT_GE(noaa, 0);
        if (FormMU->ComboMUDatabase->currentIndex() != noaa) {
            ASSERT_NO_FATAL_FAILURE(ChooseByKeys(FormMU->ComboMUDatabase, noaa));
        }
    }
    // A new object of a type from the catalogue, on the Metrics page.
    static void AddNew(const char* type)
    {
        Click(FormMU->BtnMUAddNew);
        const auto found = FormMU->TreeObjectTypes->findItems(QString::fromLatin1(type),
                                                              Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << type;
        FormMU->TreeObjectTypes->scrollToItem(found[0]);
        QTest::mouseClick(FormMU->TreeObjectTypes->viewport(), Qt::LeftButton, {},
                          FormMU->TreeObjectTypes->visualItemRect(found[0]).center());
        Click(FormMU->BtnMUAddOk);
        ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageMetrics);
    }
    // Alerts raised while the program started are dealt with before the chart is clicked.
    static void AcknowledgeAlerts()
    {
        for (int press = 0; press < 10 && HandleAlertKey(true, false, 0); ++press) {
        }
    }
    static void ClickChartAt(TPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint p(at.x, at.y);
        QTest::mouseMove(Form1->MapBox, p);
        QTest::mouseClick(Form1->MapBox, button, {}, p);
    }
    static TPoint Offset(TPoint p, int dx, int dy) { return {p.x + dx, p.y + dy}; }
    static TPoint ScreenOfVertex(int i)
    {
        TPoint at;
        g_map->GeoToPoint(&FormMU->Vertices[static_cast<std::size_t>(i)], &at);
        return at;
    }
    static QTableWidget* Grid() { return FormMU->GridMUMetrics; }
    static void ClickCell(int row, int column)
    {
        QTableWidgetItem* item = Grid()->item(row, column);
        ASSERT_TRUE(item);
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualItemRect(item).center());
    }
    static QLineEdit* CellEditor(int row, int column)
    {
        return qobject_cast<QLineEdit*>(Grid()->indexWidget(Grid()->model()->index(row, column)));
    }
    // Types into the cell's editor, opened by a second click on the chosen cell, and ends with Enter.
    static void TypeIntoCell(int row, int column, const QString& keys)
    {
        ClickCell(row, column);
        ClickCell(row, column);
        QLineEdit* edit = CellEditor(row, column);
        ASSERT_TRUE(edit) << "editor of " << row << "," << column;
        edit->selectAll(); // typing replaces the whole text
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static QString Cell(int row, int column) { return Grid()->item(row, column)->text(); }
    static int ValidVertices()
    {
        int n = 0;
        for (const GeoPoint& p : FormMU->Vertices)
            n += !(p.lon == 0 && p.lat == 0);
        return n;
    }
    static QImage ChartPicture()
    {
        Form1->RefreshChartScreen(false);
        Form1->MapPanel->repaint();
        return Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(ManualUpdateMetricsTest, TypedPositionsMoveTheVertexAndBadOnesAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    if (IsSkipped())
        return; // no shared chart
    ASSERT_NO_FATAL_FAILURE(AddNew("Lateral buoy"));
    AcknowledgeAlerts();
    ClickChartAt(ScreenOf(kCentre));
    ASSERT_EQ(Grid()->rowCount(), 3);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Point"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Lat"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("Lon"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("*"));
    EXPECT_NEAR(nrm2deg(TFormMU::ParseLatitudeText(Cell(1, 1))), kCentre.lat, 0.0005);
    EXPECT_NEAR(nrm2deg(TFormMU::ParseLongitudeText(Cell(1, 2))), kCentre.lon, 0.0005);

    struct Case {
        const char* said;
        int column;
        const char* keys;
        const char* shown; // latin-1
        double degrees;    // the vertex's coordinate after the typing; NAN: as it was
    };
    const Case cases[] = {
        {"a latitude", 1, "5935000N", " 59\xB0 35.000' N", 59 + 35.0 / 60},
        {"the pole", 1, "9000000N", " 90\xB0 00.000' N", 90.0},
        {"past the pole", 1, "9001000N", " 90\xB0 00.000' N", NAN},
        {"60 minutes", 1, "4560000N", " 90\xB0 00.000' N", NAN},
        {"a missing degree digit", 1, "4", " 90\xB0 00.000' N", NAN},
        {"no hemisphere", 1, "4530000X", " 90\xB0 00.000' N", NAN},
        {"a southern latitude", 1, "0030000S", "  0\xB0 30.000' S", -0.5},
        {"zero: shown, the vertex kept", 1, "0000000N", "  0\xB0 00.000' N", NAN},
        {"a western longitude", 2, "15125000W", "151\xB0 25.000' W", -(151 + 25.0 / 60)},
        {"an eastern longitude", 2, "01220740E", " 12\xB0 20.740' E", 12 + 20.74 / 60},
        {"the antimeridian east", 2, "18000000E", "180\xB0 00.000' W", -180.0},
        {"the antimeridian west", 2, "18000000W", "180\xB0 00.000' W", -180.0},
        {"past the antimeridian", 2, "18100000E", "180\xB0 00.000' W", NAN},
        {"minutes beyond 180", 2, "18030000W", "180\xB0 00.000' W", NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const GeoPoint before = FormMU->Vertices[0];
        ASSERT_NO_FATAL_FAILURE(TypeIntoCell(1, c.column, QString::fromLatin1(c.keys)));
        // Enter left the cell: the text was applied (or refused) and the cell shows the result.
        EXPECT_EQ(Cell(1, c.column), QString::fromLatin1(c.shown));
        const std::int32_t now = c.column == 1 ? FormMU->Vertices[0].lat : FormMU->Vertices[0].lon;
        const std::int32_t was = c.column == 1 ? before.lat : before.lon;
        if (std::isnan(c.degrees))
            EXPECT_EQ(now, was);
        else
            EXPECT_NEAR(nrm2deg(now), c.degrees, 1e-5);
        EXPECT_EQ(c.column == 1 ? FormMU->Vertices[0].lon : FormMU->Vertices[0].lat,
                  c.column == 1 ? before.lon : before.lat)
            << "the other coordinate stays";
    }

    // Typing that was not left by Enter is applied when another cell is chosen; a cell chosen afterwards
    // does not take that text again.
    ClickCell(1, 1);
    ClickCell(1, 1);
    QLineEdit* edit = CellEditor(1, 1);
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1015000N"));
    ClickCell(1, 2);
    EXPECT_EQ(Cell(1, 1), QString::fromLatin1(" 10\xB0 15.000' N"));
    EXPECT_NEAR(nrm2deg(FormMU->Vertices[0].lat), 10.25, 1e-5);
    const std::int32_t lon = FormMU->Vertices[0].lon;
    SavePicture(FormMU, "manual_update_metrics_typed.png");
    Click(FormMU->BtnMUMetricsSave);
    EXPECT_EQ(FormMU->Vertices[0].lon, lon);
    EXPECT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
}

TEST_F(ManualUpdateMetricsTest, AnAreaIsDrawnAndEditedOnTheChart)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    if (IsSkipped())
        return; // no shared chart
    ASSERT_NO_FATAL_FAILURE(AddNew("Restricted area"));
    EXPECT_FALSE(FormMU->BtnMUMetricsSave->isEnabled());
    AcknowledgeAlerts();
    for (const LatLon& at : {kWest, kEast})
        ClickChartAt(ScreenOf(at));
    EXPECT_FALSE(FormMU->BtnMUMetricsSave->isEnabled()) << "an area needs three vertices";
    ClickChartAt(ScreenOf(kSouth));
    ASSERT_EQ(FormMU->Vertices.size(), 4u) << "three vertices and the place of the next";
    EXPECT_EQ(ValidVertices(), 3);
    EXPECT_TRUE(FormMU->BtnMUMetricsSave->isEnabled());
    EXPECT_EQ(Grid()->rowCount(), 6);
    EXPECT_EQ(FormMU->SelectedVertex, -1);

    // The area is drawn over the chart while the page is shown.
    const TColor mark = DrawingColours.NINFO;
    const TPoint south = ScreenOf(kSouth);
    EXPECT_GT(CountNear(ChartPicture(), south, 8, mark), 10);
    SavePicture(Form1, "manual_update_metrics_chart.png");
    SavePicture(FormMU, "manual_update_metrics_area.png");

    // Picked within 10 pixels, the vertex follows the mouse and is dropped by the next click.
    const int movesBefore = chartCursor.MouseMoveRecomposeCount;
    ClickChartAt(Offset(south, 6, -6));
    ASSERT_EQ(FormMU->SelectedVertex, 2);
    const TPoint to = Offset(south, 0, 40);
    QTest::mouseMove(Form1->MapBox, QPoint(to.x, to.y));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        const TPoint now = ScreenOfVertex(2);
        return std::abs(now.x - to.x) <= 1 && std::abs(now.y - to.y) <= 1;
    }));
    EXPECT_GT(chartCursor.MouseMoveRecomposeCount, movesBefore) << "the chart follows the dragged vertex";
    const TPoint dropAt = Offset(south, 10, 50);
    ClickChartAt(dropAt);
    EXPECT_EQ(FormMU->SelectedVertex, -1);
    EXPECT_LE(std::abs(ScreenOfVertex(2).x - dropAt.x), 1);
    EXPECT_LE(std::abs(ScreenOfVertex(2).y - dropAt.y), 1);
    EXPECT_EQ(ValidVertices(), 3);

    // A click on the closing edge (from the last vertex to the first) inserts a vertex there, picked.
    const TPoint first = ScreenOfVertex(0), last = ScreenOfVertex(2);
    const TPoint onEdge{(first.x + last.x) / 2, (first.y + last.y) / 2};
    ClickChartAt(onEdge);
    ASSERT_EQ(ValidVertices(), 4);
    EXPECT_EQ(FormMU->SelectedVertex, 0);
    EXPECT_LE(std::abs(ScreenOfVertex(0).x - onEdge.x), 1);
    ClickChartAt(onEdge); // dropped where it is
    EXPECT_EQ(FormMU->SelectedVertex, -1);

    // The right button removes the vertex under it, and the click goes no further.
    cursorRows.LastCursorRow = CursorRow::OtherButton;
    ClickChartAt(Offset(ScreenOfVertex(0), 3, 3), Qt::RightButton);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::OtherButton);
    EXPECT_EQ(ValidVertices(), 3);
    const TPoint west = ScreenOfVertex(0);
    EXPECT_LE(std::abs(west.x - ScreenOf(kWest).x), 1);
    const int drawnAtWest = CountNear(ChartPicture(), west, 8, mark);
    EXPECT_GT(drawnAtWest, 10);

    // While a vertex is picked the right button is the main window's (it zooms out).
    ClickChartAt(Offset(west, -4, 4));
    ASSERT_EQ(FormMU->SelectedVertex, 0);
    ClickChartAt(Offset(west, -4, 4), Qt::RightButton);
    EXPECT_NE(cursorRows.LastCursorRow, CursorRow::OtherButton);
    EXPECT_EQ(ValidVertices(), 3);

    // The page left, the vertices are no longer drawn.
    Click(FormMU->BtnMUMetricsCancel);
    ASSERT_NE(FormMU->CurrentPage(), TFormMU::kPageMetrics);
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_LT(CountNear(ChartPicture(), ScreenOf(kWest), 8, mark), drawnAtWest / 2);
}

TEST_F(ManualUpdateMetricsTest, GridKeysInsertAndDeleteVerticesAndAnAreaIsSavedClockwise)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    if (IsSkipped())
        return; // no shared chart
    ASSERT_NO_FATAL_FAILURE(AddNew("Restricted area"));
    AcknowledgeAlerts();
    // Counter-clockwise on the chart: west, south, east.
    for (const LatLon& at : {kWest, kSouth, kEast})
        ClickChartAt(ScreenOf(at));
    ASSERT_EQ(ValidVertices(), 3);

    // Insert on a chosen row adds an empty vertex before it, to be typed in; Enter goes from the latitude
    // to the longitude and then applies the position.
    ClickCell(2, 0);
    QTest::keyClick(Grid(), Qt::Key_Insert);
    ASSERT_EQ(FormMU->Vertices.size(), 5u);
    EXPECT_EQ(FormMU->Vertices[1], GeoPoint{});
    EXPECT_EQ(Cell(2, 1), QString());
    // The empty row is finished first: no second insert.
    QTest::keyClick(Grid(), Qt::Key_Insert);
    EXPECT_EQ(FormMU->Vertices.size(), 5u);
    ClickCell(2, 1);
    QLineEdit* edit = CellEditor(2, 1);
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("5936000N"));
    QTest::keyClick(edit, Qt::Key_Return);
    edit = CellEditor(2, 2);
    ASSERT_TRUE(edit) << "Enter opened the longitude";
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("15125900W"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_NEAR(nrm2deg(FormMU->Vertices[1].lat), 59.6, 1e-5);
    EXPECT_NEAR(nrm2deg(FormMU->Vertices[1].lon), -(151 + 25.9 / 60), 1e-5);
    // Enter on the longitude also began the next vertex after it.
    ASSERT_EQ(FormMU->Vertices.size(), 6u);
    EXPECT_EQ(FormMU->Vertices[2], GeoPoint{});

    // The "*" row adds a vertex.
    const int star = Grid()->rowCount() - 1;
    ASSERT_EQ(Cell(star, 0), QStringLiteral("*"));
    ClickCell(star, 0);
    ASSERT_EQ(FormMU->Vertices.size(), 7u);
    EXPECT_TRUE(CellEditor(7, 1)) << "the new row's latitude is open for typing";
    EXPECT_EQ(Cell(Grid()->rowCount() - 1, 0), QStringLiteral("*"));

    // Delete removes the chosen row's vertex, down to the area's three.
    const auto deleteRow = [](int row) {
        ClickCell(row, 0);
        QTest::keyClick(Grid(), Qt::Key_Delete);
    };
    deleteRow(7); // the appended one
    deleteRow(3); // the inserted empty one
    deleteRow(2); // the typed one
    ASSERT_EQ(FormMU->Vertices.size(), 4u);
    EXPECT_TRUE(FormMU->BtnMUMetricsSave->isEnabled());
    deleteRow(4); // the place of the next vertex
    ASSERT_EQ(FormMU->Vertices.size(), 3u);
    deleteRow(1);
    EXPECT_EQ(FormMU->Vertices.size(), 3u) << "an area keeps three entries";
    EXPECT_TRUE(FormMU->BtnMUMetricsSave->isEnabled());

    // Saved clockwise: east, south, west.
    const std::vector<GeoPoint> drawn = FormMU->Vertices;
    Click(FormMU->BtnMUMetricsSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    ASSERT_EQ(FormMU->Vertices.size(), 3u);
    EXPECT_EQ(FormMU->Vertices[0], drawn[2]);
    EXPECT_EQ(FormMU->Vertices[2], drawn[0]);
}

class ManualUpdateMetricsTargetTest : public ManualUpdateMetricsTest {
protected:
    void TearDown() override
    {
        ResetTargetTable();
        ManualUpdateMetricsTest::TearDown();
    }
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    PseudoTerminal pty;
};

TEST_F(ManualUpdateMetricsTargetTest, TheMetricsPageTakesAClickOnAnAisTarget)
{
    constexpr std::uint32_t kMmsi = 257000003;
    ASSERT_TRUE(pty.IsValid());
    ASSERT_NO_FATAL_FAILURE(Start(pty.SlavePath()));
    if (IsSkipped())
        return; // no shared chart
    if (!Form1->AisBtn->isChecked())
        Click(Form1->AisBtn); // AIS targets shown and picked
    ASSERT_TRUE(Form1->AisBtn->isChecked());
    // The own ship lies still at the chart centre; a vessel lies still east of it, inside the window.
    const shipsim::ShipState own{kCentre.lon, kCentre.lat, 0.0, 0.0, 0.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([] { return TargetTable.TargetClock.ownPositionValid; }));
    const shipsim::ShipState vessel{kEast.lon, kEast.lat, 0.0, 0.0, 0.0};
    ASSERT_TRUE(pty.Write(shipsim::PositionReport(kMmsi, vessel)));
    const TPoint expected = ScreenOf(kEast);
    ASSERT_TRUE(TickUntil([&] {
        const int slot = FindAisVesselSlot(kMmsi);
        if (slot < 0)
            return false;
        ChartPicture(); // the live layer places the target on the screen
        const TPoint at = TargetTable[slot].screen;
        return std::abs(at.x - expected.x) <= 2 && std::abs(at.y - expected.y) <= 2;
    }));
    const int slot = FindAisVesselSlot(kMmsi);
    const TPoint target = TargetTable[slot].screen;

    // On the Metrics page the click places the buoy there; the target is not picked.
    ASSERT_NO_FATAL_FAILURE(AddNew("Lateral buoy"));
    AcknowledgeAlerts();
    const int shownBefore = TargetTable.ShownTarget;
    ClickChartAt(target);
    EXPECT_EQ(TargetTable.ShownTarget, shownBefore);
    ASSERT_EQ(ValidVertices(), 1);
    EXPECT_LE(std::abs(ScreenOfVertex(0).x - target.x), 1);
    EXPECT_LE(std::abs(ScreenOfVertex(0).y - target.y), 1);

    // Without the page the same click picks the target.
    Click(FormMU->BtnMUMetricsCancel);
    ASSERT_NE(FormMU->CurrentPage(), TFormMU::kPageMetrics);
    AcknowledgeAlerts();
    ClickChartAt(target);
    EXPECT_EQ(TargetTable.ShownTarget, slot);
}

} // namespace
