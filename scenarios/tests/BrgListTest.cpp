// The bearing and range list of a started program: own ship and an AIS vessel from a pseudo-terminal,
// middle clicks of the bearing tool on the vessel adding lines from wherever the ship is, with bearings and
// distances that agree with GeographicLib; the list's buttons, notes, estimated position, export and
// import, and the list kept over a restart.
#include "scenarios/fixture/StartupFixture.h"

#include "chartengine/MapView.h"
#include "common/Colours.h"
#include "common/ScaleControls.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/AisSentences.h"
#include "devtools/shipsim/ShipSentences.h"
#include "devtools/testsupport/FileDialogAnswer.h"
#include "overlays/PaletteColours.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/DrawingColours.h"
#include "state/SharedTables.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"
#include "tools/BearingList.h"
#include "tools/BrgList.h"

#include <GeographicLib/Rhumb.hpp>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <ctime>
#include <functional>

namespace {

constexpr std::uint32_t kVesselMmsi = 257000003;

class BrgListTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotAis + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotAis + 1), 0);
    }
    void TearDown() override
    {
        cursorRows.CursorServiceHooks.addEventMark = nullptr;
        delete BrgList;
        CloseComPorts();
        ResetTargetTable();
        ResetCursorModes();
        StartupFixture::TearDown();
    }
    // The main window, then the list as the program creates its windows, then the start-up.
    static void StartUp()
    {
        Form1 = new TForm1();
        new TBrgList();
        startupState.FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        Form1->StopTimers();
        ASSERT_FALSE(startupState.FatalStop);
    }
    // The ship's sentences, and the chart settled on the position they give.
    void SailTo(const shipsim::ShipState& own)
    {
        ASSERT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
        const GeoPoint wanted{deg2nrm(own.lonDeg), deg2nrm(own.latDeg)};
        // The ship's reference point may lie a few metres from the antenna the sentences give.
        ASSERT_TRUE(TickUntil([&] {
            double nm = 1.0;
            GeoPoint ship = SharedTables.OwnShipPosition;
            InvPosComputation(&ship, &wanted, &nm, nullptr, 0);
            return TargetTable.TargetClock.ownPositionValid && g_map->HasOwnShip() && nm < 0.03;
        }));
        ASSERT_TRUE(WaitForSettledChart());
    }
    // A middle click on a chart point; the first may only acknowledge waiting alerts.
    static void MiddleClick(TPoint at)
    {
        const std::size_t before = BrgList->bearingListState.bearingList.size();
        for (int i = 0; i < 5 && BrgList->bearingListState.bearingList.size() == before; ++i) {
            QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
            QTest::mouseClick(Form1->MapBox, Qt::MiddleButton, {}, QPoint(at.x, at.y));
        }
    }
    static TPoint ScreenOf(GeoPoint g)
    {
        TPoint p;
        EXPECT_TRUE(g_map->GeoToPoint(&g, &p));
        return p;
    }
    static void ExpectRhumb(const TBearings& line)
    {
        double s12 = 0, azi = 0;
        GeographicLib::Rhumb::WGS84().Inverse(nrm2deg(line.from.lat), nrm2deg(line.from.lon), nrm2deg(line.to.lat),
                                              nrm2deg(line.to.lon), s12, azi);
        EXPECT_NEAR(line.distance, s12 / 1852.0, 1e-6);
        EXPECT_NEAR(line.bearing, azi < 0 ? azi + 360.0 : azi, 1e-6);
    }
    static QString Cell(int row, int column)
    {
        const QTableWidgetItem* item = BrgList->Grid->item(row, column);
        return item ? item->text() : QString();
    }
    static void Tick(int row)
    {
        QTableWidget* grid = BrgList->Grid;
        const QRect cell = grid->visualItemRect(grid->item(row, 0));
        const QPoint box = cell.topLeft() + QPoint(cell.width() / 2, cell.height() / 2);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box);
    }
    PseudoTerminal pty;
};

TEST_F(BrgListTest, LinesToAVesselFollowTheShipAndAgreeWithGeographicLib)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    SetupParameters.ais_btn_down = true;
    shipsim::ShipState own{demohome::kShipLon, demohome::kShipLat, 0.0, 12.0, 0.0};
    ASSERT_NO_FATAL_FAILURE(SailTo(own));
    const double pixelsPerNm =
        MakeOverlayContext(g_map, TRect{0, 0, Form1->MapPanel->width(), Form1->MapPanel->height()}).pixelsPerNm;
    ASSERT_GT(pixelsPerNm, 0.0);

    // A vessel some 150 pixels east-north-east of the own ship, lying still.
    shipsim::ShipState vessel = own;
    vessel.courseDeg = 70.0;
    vessel.speedKn = 150.0 / pixelsPerNm;
    vessel = shipsim::Advance(vessel, 3600.0);
    vessel.speedKn = 0.0;
    ASSERT_TRUE(pty.Write(shipsim::PositionReport(kVesselMmsi, vessel)));
    ASSERT_TRUE(TickUntil([] { return FindAisVesselSlot(kVesselMmsi) >= 0; }));
    const GeoPoint vesselAt{deg2nrm(vessel.lonDeg), deg2nrm(vessel.latDeg)};

    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    ASSERT_TRUE(cursorModes.ChartTools.bearingToolOn);
    ASSERT_FALSE(BrgList->isVisible());

    // Two lines on the vessel: from the ship where it is, then after it has sailed some 60 pixels north.
    const double pixel = 1.5 / pixelsPerNm; // what a click's pixel rounding may add, NM
    for (int leg = 0; leg < 2; ++leg) {
        SCOPED_TRACE(leg);
        if (leg == 1) {
            own = shipsim::Advance(own, 60.0 / pixelsPerNm / own.speedKn * 3600.0);
            ASSERT_NO_FATAL_FAILURE(SailTo(own));
        }
        MiddleClick(ScreenOf(vesselAt));
        ASSERT_EQ(BrgList->bearingListState.bearingList.size(), static_cast<std::size_t>(leg + 1));
        EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::MiddleBearing);
        const TBearings& line = BrgList->bearingListState.bearingList.back();
        EXPECT_EQ(line.type, 1);
        EXPECT_EQ(line.from, SharedTables.OwnShipPosition) << "from the ship at the click";
        EXPECT_EQ(line.to, CursorGeo);
        ExpectRhumb(line);
        double s12 = 0, azi = 0;
        GeographicLib::Rhumb::WGS84().Inverse(nrm2deg(SharedTables.OwnShipPosition.lat),
                                              nrm2deg(SharedTables.OwnShipPosition.lon), vessel.latDeg,
                                              vessel.lonDeg, s12, azi);
        EXPECT_NEAR(line.distance, s12 / 1852.0, pixel);
        EXPECT_NEAR(line.bearing, azi < 0 ? azi + 360.0 : azi, pixel / (s12 / 1852.0) * 57.3);
        // The window shows and lists the newest line on top.
        EXPECT_TRUE(BrgList->isVisible());
        EXPECT_EQ(BrgList->Grid->rowCount(), leg + 1);
        EXPECT_EQ(Cell(0, 3), QString::asprintf("%05.1f", line.bearing) + QChar(0xB0));
        EXPECT_EQ(BrgList->Grid->item(0, 0)->data(Qt::UserRole).toInt(), line.id);
    }
    EXPECT_GT(std::fabs(BrgList->bearingListState.bearingList[1].bearing -
                        BrgList->bearingListState.bearingList[0].bearing),
              5.0)
        << "the bearing changed with the ship";
    EXPECT_EQ(BrgList->height(), 122 + 25);

    // With the bearing tool off, the chart shows the list's lines in the navigator's colour.
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    ChartRedrawPending = true;
    // A third of the way along each line, the navigator's colour.
    auto drawn = [](const QImage& picture, const TBearings& line) {
        const TPoint f = ScreenOf(line.from), t = ScreenOf(line.to);
        const TPoint at{(f.x * 2 + t.x) / 3, (f.y * 2 + t.y) / 3};
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (picture.rect().contains(at.x + dx, at.y + dy) &&
                    picture.pixel(at.x + dx, at.y + dy) == ToQColor(DrawingColours.NINFO).rgb())
                    return true;
        return false;
    };
    QImage picture;
    EXPECT_TRUE(TickUntil([&] {
        picture = ChartPicture();
        return ChartSettled() && drawn(picture, BrgList->bearingListState.bearingList[0]) &&
               drawn(picture, BrgList->bearingListState.bearingList[1]);
    }));
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("bearing_list_chart.png")));
    BrgList->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("bearing_list.png")));

    // A right click on the bearing button hides the list, and another shows it again.
    QTest::mouseClick(Form1->BearingBtn, Qt::RightButton);
    EXPECT_FALSE(BrgList->isVisible());
    QTest::mouseClick(Form1->BearingBtn2, Qt::RightButton);
    EXPECT_TRUE(BrgList->isVisible());
}

TEST_F(BrgListTest, ButtonsNotesEstimatedPositionAndFiles)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(WaitForSettledChart());
    QTest::mouseClick(Form1->BearingBtn, Qt::RightButton);
    ASSERT_TRUE(BrgList->isVisible());
    // An empty list: one empty row, only the import.
    EXPECT_EQ(BrgList->Grid->rowCount(), 1);
    EXPECT_EQ(BrgList->btnExport->text(), "Import");
    EXPECT_TRUE(BrgList->btnExport->isEnabled());
    for (QPushButton* b : {BrgList->btnAll, BrgList->btnNone, BrgList->btnDelete, BrgList->btnSaveEP,
                           BrgList->btnPrint, BrgList->btnReAnchor})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // Three lines across the chart centre from points around it.
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    const int cx = Form1->MapBox->width() / 2, cy = Form1->MapBox->height() / 2;
    const TPoint ends[] = {{cx + 120, cy}, {cx, cy - 120}, {cx - 90, cy + 90}};
    for (const TPoint& at : ends)
        MiddleClick(at);
    ASSERT_EQ(BrgList->bearingListState.bearingList.size(), 3u);
    // The lines run from the own ship; give them starts across the centre so that they cross there.
    const TPoint starts[] = {{cx - 120, cy}, {cx, cy + 120}, {cx + 90, cy - 90}};
    for (int i = 0; i < 3; ++i) {
        TPoint s = starts[i];
        ASSERT_TRUE(
            g_map->PointToGeo(&s, &BrgList->bearingListState.bearingList[static_cast<std::size_t>(i)].from));
        MeasureBearing(BrgList->bearingListState.bearingList[static_cast<std::size_t>(i)]);
    }
    BrgList->RefreshGrid();

    const struct {
        int ticked;
        bool all, del, saveEp, exportOn, reAnchor;
    } states[] = {
        {0, true, false, false, false, true},
        {1, true, true, true, true, true},
        {3, true, true, true, true, true},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.ticked);
        QTest::mouseClick(BrgList->btnNone, Qt::LeftButton);
        for (int r = 0; r < s.ticked; ++r)
            Tick(r);
        EXPECT_EQ(BrgList->btnAll->isEnabled(), s.all);
        EXPECT_EQ(BrgList->btnDelete->isEnabled(), s.del);
        EXPECT_EQ(BrgList->btnPrint->isEnabled(), s.del);
        EXPECT_EQ(BrgList->btnSaveEP->isEnabled(), s.saveEp);
        EXPECT_EQ(BrgList->btnExport->isEnabled(), s.exportOn);
        EXPECT_EQ(BrgList->btnReAnchor->isEnabled(), s.reAnchor);
    }

    // Save EP from the three ticked lines: the symbol 54 in colour 4 where they cross.
    std::vector<std::array<int, 4>> marks;
    cursorRows.CursorServiceHooks.addEventMark = [&](int lon, int lat, int symbol, int colour) {
        marks.push_back({lon, lat, symbol, colour});
    };
    QTest::mouseClick(BrgList->btnSaveEP, Qt::LeftButton);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0][2], 54);
    EXPECT_EQ(marks[0][3], 4);
    const TPoint ep = ScreenOf(GeoPoint{marks[0][0], marks[0][1]});
    EXPECT_LE(std::abs(ep.x - cx), 2);
    EXPECT_LE(std::abs(ep.y - cy), 2);
    EXPECT_TRUE(Form1->SymbolBtn->isChecked());

    // A note typed as "range " makes a bearing line a range line; cleared, it is a bearing line again.
    QTableWidget* grid = BrgList->Grid;
    grid->setCurrentCell(0, 1);
    grid->editItem(grid->item(0, 1));
    auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("NoteEditor"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("range "));
    const TBearings& newest = BrgList->bearingListState.bearingList.back();
    EXPECT_EQ(newest.type, 4);
    EXPECT_EQ(newest.note, RangeNote(newest.distance));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(0, 1) == QString::fromStdString(newest.note); }));
    grid->setCurrentCell(0, 1);
    grid->editItem(grid->item(0, 1));
    editor = grid->findChild<QLineEdit*>(QStringLiteral("NoteEditor"));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(newest.type, 1);
    EXPECT_EQ(newest.note, "");

    // Export the ticked lines, delete them, import them back.
    QTest::mouseClick(BrgList->btnAll, Qt::LeftButton);
    const QString exported = home.file(QStringLiteral("Log/export.csv"));
    {
        testsupport::FileDialogAnswer answer(exported);
        QTest::mouseClick(BrgList->btnExport, Qt::LeftButton);
        EXPECT_EQ(answer.shown().nameFilters, QStringList{QStringLiteral("Excel CSV file (*.csv)")});
    }
    ASSERT_TRUE(QFile::exists(exported));
    QTest::mouseClick(BrgList->btnDelete, Qt::LeftButton);
    EXPECT_TRUE(BrgList->bearingListState.bearingList.empty());
    EXPECT_EQ(BrgList->btnExport->text(), "Import");
    {
        testsupport::FileDialogAnswer answer(exported);
        QTest::mouseClick(BrgList->btnExport, Qt::LeftButton);
        EXPECT_EQ(QDir(answer.shown().folder), QDir(home.file(QStringLiteral("Log"))));
    }
    ASSERT_EQ(BrgList->bearingListState.bearingList.size(), 3u);
    EXPECT_EQ(BrgList->btnExport->text(), "Export");
    EXPECT_EQ(BrgList->Grid->rowCount(), 3);
    EXPECT_EQ(BrgList->height(), 122 + 2 * 25);

    // A file with another heading is refused with a message and leaves the list empty.
    QTest::mouseClick(BrgList->btnAll, Qt::LeftButton);
    QTest::mouseClick(BrgList->btnDelete, Qt::LeftButton);
    QFile other(home.file(QStringLiteral("Log/other.csv")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("Lat;Lon\r\n1;2\r\n");
    other.close();
    boxes.clear();
    testsupport::FileDialogAnswer answer(other.fileName());
    QTest::mouseClick(BrgList->btnExport, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error in bearing list file format, unable to load the file");
    EXPECT_EQ(boxes[0].caption, "Skarvon");
    EXPECT_TRUE(BrgList->bearingListState.bearingList.empty());
}

TEST_F(BrgListTest, ReAnchoringMovesALineOntoAChartPoint)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(WaitForSettledChart());
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    const int cx = Form1->MapBox->width() / 2, cy = Form1->MapBox->height() / 2;
    MiddleClick(TPoint{cx + 100, cy - 60});
    ASSERT_EQ(BrgList->bearingListState.bearingList.size(), 1u);
    const TBearings before = BrgList->bearingListState.bearingList[0];

    // "ReAnchor" switches the bearing tool off; a click on the line's end picks it, the next places it.
    QTest::mouseClick(BrgList->btnReAnchor, Qt::LeftButton);
    EXPECT_FALSE(cursorModes.ChartTools.bearingToolOn);
    ASSERT_TRUE(cursorModes.ChartTools.bearingListReAnchor);
    const TPoint end = ScreenOf(before.to);
    auto click = [](TPoint at) {
        QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(at.x, at.y));
    };
    click(TPoint{end.x + 30, end.y}); // too far from every end: nothing picked
    EXPECT_EQ(BrgList->anchorLine, -1);
    const TPoint target{cx - 80, cy + 40};
    // The picture around a point in the navigator colour, the cursor resting at the target.
    const auto drawnNear = [&target](TPoint at) {
        QTest::mouseMove(Form1->MapBox, QPoint(target.x, target.y));
        Form1->RefreshChartScreen(false);
        const QImage picture = Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb navigator = ToQColor(DrawingColours.NINFO).rgb() & 0xFFFFFF;
        int n = 0;
        for (int y = at.y - 6; y <= at.y + 6; ++y)
            for (int x = at.x - 6; x <= at.x + 6; ++x)
                n += picture.rect().contains(x, y) && (picture.pixel(x, y) & 0xFFFFFF) == navigator;
        return n;
    };
    EXPECT_EQ(drawnNear(target), 0);
    click(TPoint{end.x + 5, end.y - 5});
    EXPECT_EQ(BrgList->anchorLine, 0);
    // While it is picked the chart shows where it would go: a circle at the cursor and a dotted line back.
    EXPECT_GT(drawnNear(target), 0);
    const TPoint from = ScreenOf(ReAnchored(before, CursorGeo).from);
    EXPECT_GT(drawnNear(TPoint{(from.x + target.x) / 2, (from.y + target.y) / 2}), 0);
    Form1->MapPanel->grab().save(
        QDir(testsupport::TestOutputDir()).filePath("bearing_list_reanchor_preview.png"));
    click(target);
    EXPECT_EQ(BrgList->anchorLine, -1);
    const TBearings& after = BrgList->bearingListState.bearingList[0];
    EXPECT_TRUE(after.anchored);
    EXPECT_EQ(after.to, CursorGeo);
    EXPECT_EQ(after.bearing, before.bearing);
    EXPECT_EQ(Cell(0, 4), "  X");
    // A right click on the chart releases the button.
    click(target);
    QTest::mouseClick(Form1->MapBox, Qt::RightButton, {}, QPoint(target.x, target.y));
    EXPECT_FALSE(BrgList->btnReAnchor->isChecked());
    EXPECT_FALSE(cursorModes.ChartTools.bearingListReAnchor);
}

TEST_F(BrgListTest, TheListIsKeptOverARestart)
{
    ASSERT_NO_FATAL_FAILURE(RecordShipMmsi()); // without one the exit saves nothing
    QDir(home.path()).mkpath(QStringLiteral("Log"));
    QFile file(home.file(QStringLiteral("Log/bearings.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kBearingCsvHeading) + "\r\n" +
               "58.900000;010.640000;58.950000;010.700000;2026-05-06;07:08:09;0;1;035.2;6200;\"first\"\r\n" +
               "58.900000;010.640000;58.880000;010.600000;2026-05-06;07:18:09;1;4;222.0;2500;\"Range 1.35 NM\"\r\n");
    file.close();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_EQ(BrgList->bearingListState.bearingList.size(), 2u);
    EXPECT_EQ(BrgList->bearingListState.bearingList[0].note, "first");
    EXPECT_FALSE(BrgList->isVisible()) << "lines are loaded, the window stays hidden";
    QTest::mouseClick(Form1->BearingBtn, Qt::RightButton);
    ASSERT_TRUE(BrgList->isVisible());
    EXPECT_EQ(Cell(0, 1), "Range 1.35 NM");
    EXPECT_EQ(Cell(0, 2), "06/05 07:18");
    EXPECT_EQ(Cell(1, 1), "first");
    EXPECT_EQ(Cell(0, 4), "  X");

    // The program's exit writes the list back as it then stands.
    BrgList->bearingListState.bearingList[0].note = "changed";
    Form1->close(); // as the window's close button does
    std::vector<TBearings> back;
    ASSERT_EQ(ReadBearingCsv(home.file(QStringLiteral("Log/bearings.csv")), true, back), BearingCsvRead::Read);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].note, "changed");
    EXPECT_EQ(back[1].type, 4);
}

} // namespace
