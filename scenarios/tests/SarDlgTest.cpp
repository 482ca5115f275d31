// The search pattern window from the route bar's SAR button: each pattern laid out from the chart centre,
// previewed on the chart while the window is shown, and stored as a route or a mariner's line whose points
// follow the pattern's legs on the ellipsoid.
#include "scenarios/fixture/StartupFixture.h"

#include "common/ScaleControls.h"
#include "mainwindow/RouteEntryState.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/PaletteColours.h"
#include "routes/tests/SarPatternExpected.h"
#include "windows/routes/SarDlg.h"
#include "state/CursorModes.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "userdb/UserPointStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWheelEvent>

#include <string>
#include <vector>

namespace {

using sartest::LatLon;

LatLon Of(const GeoPoint& g)
{
    return {nrm2deg(g.lat), nrm2deg(g.lon)};
}

class SarDlgTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetRoutes();
        savedColour = cursorModes.LineChoice.colour;
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // Created after the main window, as the program creates its windows.
        new TSarDlg();
        ASSERT_TRUE(WaitForSettledChart());
        QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
        ASSERT_TRUE(Form1->RouteBar->isVisible());
        Form1->iTimers1Timer3(nullptr); // the route bar's buttons follow the state each second
        ASSERT_TRUE(Form1->btnSar->isEnabled());
    }
    void TearDown() override
    {
        delete SarDlg;
        ResetRoutes();
        cursorModes.LineChoice.colour = savedColour;
        StartupFixture::TearDown();
    }
    static void ResetRoutes()
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
        ResetCursorModes();
        ResetRouteEntryState();
    }
    static void OpenWindow()
    {
        QTest::mouseClick(Form1->btnSar, Qt::LeftButton);
        ASSERT_TRUE(SarDlg->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(SarDlg));
    }
    // A value typed into an edit as the operator types it over the shown one.
    static void Type(QLineEdit* edit, const char* text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    static void Choose(QRadioButton* item)
    {
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
    }
    static QImage Screen()
    {
        EXPECT_TRUE(WaitForSettledChart());
        Form1->RefreshChartScreen(false);
        return Form1->MapPanel->grab().toImage();
    }
    static TPoint ScreenOf(GeoPoint g)
    {
        TPoint p;
        EXPECT_TRUE(g_map->GeoToPoint(&g, &p));
        return p;
    }
    // Whether a pixel of this colour lies within a pixel of the point.
    static bool ColourNear(const QImage& picture, TPoint at, QColor colour)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (picture.pixelColor(at.x + dx, at.y + dy).rgb() == colour.rgb())
                    return true;
        return false;
    }
    static TPoint Middle(const GeoPoint& a, const GeoPoint& b)
    {
        const TPoint p = ScreenOf(a), q = ScreenOf(b);
        return {(p.x + q.x) / 2, (p.y + q.y) / 2};
    }
    // The stored points agree with the pattern built with GeographicLib to the database's resolution.
    static void ExpectPoints(const R_typ& route, const std::vector<LatLon>& want, const char* what)
    {
        ASSERT_EQ(route.count, static_cast<int>(want.size())) << what;
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_LT(sartest::Inverse(Of(route.wp[i].Position()), want[i]).nm * sartest::kMetresPerNm, 1.0)
                << what << " waypoint " << i;
    }
    static std::vector<sartest::Leg> Legs(const R_typ& route)
    {
        std::vector<sartest::Leg> legs;
        for (int i = 0; i + 1 < route.count; ++i)
            legs.push_back(sartest::Inverse(Of(route.wp[static_cast<std::size_t>(i)].Position()),
                                            Of(route.wp[static_cast<std::size_t>(i) + 1].Position())));
        return legs;
    }
    static R_typ Stored(std::int32_t id)
    {
        R_typ stored;
        EXPECT_TRUE(LoadStoredRoute(stored, id, nullptr)) << id;
        return stored;
    }

    int savedColour = 1;
};

TEST_F(SarDlgTest, OpensWithItsDefaultsAndPreviewsThePatternOnTheChart)
{
    const QImage before = Screen();
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    EXPECT_TRUE(cursorModes.EditModeActive);
    EXPECT_EQ(SarDlg->windowTitle(), QStringLiteral("S. A. R."));
    EXPECT_TRUE(SarDlg->rgTypeItems[kSarSector]->isChecked());
    EXPECT_TRUE(SarDlg->rgStartItems[0]->isChecked());
    EXPECT_EQ(SarDlg->edCourse->text(), QStringLiteral(" 0 °"));
    EXPECT_EQ(SarDlg->edDistance->text(), QStringLiteral(" 0.5 NM"));
    EXPECT_EQ(SarDlg->edIterations->text(), QStringLiteral(" 2"));
    EXPECT_EQ(SarDlg->edWidth->text(), QStringLiteral(" 1.0 NM"));
    // A sector runs its rounds by itself; the field width is the parallel search's.
    EXPECT_FALSE(SarDlg->edIterations->isEnabled());
    EXPECT_FALSE(SarDlg->edWidth->isEnabled());
    EXPECT_FALSE(SarDlg->gbQrs->isEnabled());
    // The colour panels show the object colours, the chosen one beside them.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(SarDlg->colourPanels[static_cast<std::size_t>(i)]->palette().color(QPalette::Button),
                  ToQColor(ObjectColours[i + 1]))
            << i;
    EXPECT_EQ(SarDlg->pCol->palette().color(QPalette::Window),
              ToQColor(ObjectColours[cursorModes.LineChoice.colour]));

    Choose(SarDlg->rgStartItems[1]);
    const std::vector<GeoPoint> points = SarDlg->PatternPoints();
    ASSERT_EQ(points.size(), 15u);
    const QImage shown = Screen();
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const TPoint m = Middle(points[i], points[i + 1]);
        ASSERT_TRUE(QRect(QPoint(1, 1), shown.size() - QSize(2, 2)).contains(QPoint(m.x, m.y))) << i;
        EXPECT_TRUE(ColourNear(shown, m, grey)) << "leg " << i;
    }
    EXPECT_NE(shown, before);
    shown.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("sar_preview.png")));
    SarDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("sar_dlg.png")));

    // Cancel ends the SAR entry and the preview goes.
    QTest::mouseClick(SarDlg->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(SarDlg->isVisible());
    EXPECT_FALSE(cursorModes.EditModeActive);
    const QImage after = Screen();
    const TPoint m = Middle(points[0], points[1]);
    EXPECT_FALSE(ColourNear(after, m, grey) && !ColourNear(before, m, grey));
}

struct PatternCase {
    int type;
    const char *course, *leg, *iterations, *width; // as typed
    int c0;
    double l, w;
    int n;
    const char* picture;
};

// A pattern from the dialog's controls becomes a stored route whose legs are the pattern's, drawn on the
// chart.
class SarRouteTest : public SarDlgTest {
protected:
    void RunPattern(const PatternCase& c)
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        Choose(SarDlg->rgTypeItems[static_cast<std::size_t>(c.type)]);
        Choose(SarDlg->rgStartItems[1]);
        Type(SarDlg->edCourse, c.course);
        Type(SarDlg->edDistance, c.leg);
        if (*c.iterations)
            Type(SarDlg->edIterations, c.iterations);
        if (*c.width)
            Type(SarDlg->edWidth, c.width);
        EXPECT_EQ(SarDlg->udCourse->value(), c.c0);
        EXPECT_EQ(SarDlg->udDistanse->value(), static_cast<int>(std::lround(c.l * 10)));
        QTest::mouseClick(SarDlg->btnRoute, Qt::LeftButton);
        EXPECT_FALSE(SarDlg->isVisible());
        EXPECT_FALSE(cursorModes.EditModeActive);

        // The route in the slot, stored, and read back as the program reads a stored route.
        const R_typ& route = *CurrentRoute;
        EXPECT_EQ(route.mode, kRouteReady);
        const auto id = static_cast<std::int32_t>(route.id);
        ASSERT_NE(id, 0);
        const LatLon start = Of(SarDlg->start);
        GeoPoint centre;
        TPoint middle = ChartRedraw.ChartCentre;
        ASSERT_TRUE(g_map->PointToGeo(&middle, &centre));
        EXPECT_LT(sartest::Inverse(start, Of(centre)).nm, 0.01) << "starts at the chart centre";
        std::vector<LatLon> want;
        if (c.type == kSarSector)
            want = sartest::Sector(start, c.c0, c.l, c.n);
        else if (c.type == kSarExpandingSquare)
            want = sartest::Square(start, c.c0, c.l, c.n);
        else
            want = sartest::Parallel(start, c.c0, c.l, c.w, c.n);
        ExpectPoints(route, want, "in the slot");
        UserObjectRecord object{};
        ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &object));
        EXPECT_STREQ(object.name, "S.A.R.") << "the stored pattern's name";
        stored = Stored(id);
        ExpectPoints(stored, want, "stored");
        legs = Legs(stored);

        // Drawn on the chart as the route, usable by the route commands: its legs are computed.
        const QImage picture = Screen();
        EXPECT_GT(route.wp[0].legDist, 0.0f);
        const TPoint m = Middle(route.wp[0].Position(), route.wp[1].Position());
        EXPECT_FALSE(
            ColourNear(picture, m, QApplication::palette().color(QPalette::Disabled, QPalette::Text)));
        picture.save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(c.picture)));
    }

    R_typ stored;
    std::vector<sartest::Leg> legs;
};

// Legs L, L, 2L, L, 2L, L, L twice, starboard turns of 120 degrees, the second round turned 30 further;
// from 350 it goes on at 20.
TEST_F(SarRouteTest, SectorTurnsAboutTheDatumTwice)
{
    ASSERT_NO_FATAL_FAILURE(
        RunPattern({kSarSector, "350", "1.0", "", "", 350, 1.0, 0.0, 2, "sar_route_sector.png"}));
    EXPECT_EQ(SarDlg->udIterations->value(), 2);
    const double lengths[] = {1, 1, 2, 1, 2, 1, 1, 1, 1, 2, 1, 2, 1, 1};
    ASSERT_EQ(legs.size(), 14u);
    for (std::size_t i = 0; i < legs.size(); ++i)
        EXPECT_NEAR(legs[i].nm, lengths[i], 0.002) << i;
    for (std::size_t i = 1; i < legs.size(); ++i)
        EXPECT_NEAR(sartest::Turn(legs[i - 1].azimuth, legs[i].azimuth), i == 7 ? 30.0 : 120.0, 0.2) << i;
    EXPECT_NEAR(legs[7].azimuth, 20.0, 0.1);
}

// Legs L, L, 2L, 2L ... with a right turn of 90 degrees after each.
TEST_F(SarRouteTest, ExpandingSquareGrowsEverySecondLeg)
{
    ASSERT_NO_FATAL_FAILURE(
        RunPattern({kSarExpandingSquare, "45", "0,7", "2", "", 45, 0.7, 0.0, 2, "sar_route_square.png"}));
    ASSERT_EQ(legs.size(), 8u);
    for (std::size_t i = 0; i < legs.size(); ++i)
        EXPECT_NEAR(legs[i].nm, 0.7 * static_cast<double>(i / 2 + 1), 0.002) << i;
    EXPECT_NEAR(legs[0].azimuth, 45.0, 0.1);
    for (std::size_t i = 1; i < legs.size(); ++i)
        EXPECT_NEAR(sartest::Turn(legs[i - 1].azimuth, legs[i].azimuth), 90.0, 0.2) << i;
}

// Half the width to port, then alternately one track spacing along the course and the width across.
TEST_F(SarRouteTest, ParallelTracksLieOneLegApart)
{
    ASSERT_NO_FATAL_FAILURE(
        RunPattern({kSarParallel, "90", "0.8", "3", "2,4", 90, 0.8, 2.4, 3, "sar_route_parallel.png"}));
    ASSERT_EQ(legs.size(), 7u);
    EXPECT_NEAR(legs[0].nm, 1.2, 0.002);
    EXPECT_NEAR(sartest::Turn(90.0, legs[0].azimuth), -90.0, 0.2);
    for (std::size_t i = 1; i < legs.size(); ++i) {
        EXPECT_NEAR(legs[i].nm, i % 2 ? 0.8 : 2.4, 0.002) << i;
        EXPECT_NEAR(sartest::Turn(90.0, legs[i].azimuth), i % 2 ? 0.0 : (i % 4 == 2 ? 90.0 : -90.0), 0.2)
            << i;
    }
    // The tracks across the field, waypoints 2-3, 4-5 and 6-7, are one leg apart on both sides.
    for (std::size_t i = 2; i + 3 < static_cast<std::size_t>(stored.count); i += 2)
        EXPECT_NEAR(sartest::Inverse(Of(stored.wp[i].Position()), Of(stored.wp[i + 3].Position())).nm, 0.8,
                    0.002)
            << i;
}

TEST_F(SarDlgTest, LineStoresThePatternAsAMarinersLineInTheChosenColour)
{
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    Choose(SarDlg->rgTypeItems[kSarExpandingSquare]);
    Choose(SarDlg->rgStartItems[1]);
    Type(SarDlg->edIterations, "3");
    QTest::mouseClick(SarDlg->colourPanels[2], Qt::LeftButton); // green
    EXPECT_EQ(cursorModes.LineChoice.colour, 3);
    QTest::mouseClick(SarDlg->btnLine, Qt::LeftButton);
    EXPECT_FALSE(SarDlg->isVisible());
    EXPECT_EQ(CurrentRoute->id, 0u) << "no route";
    ASSERT_NE(cursorModes.objectEntry.EditedLineId, 0);
    UserObjectRecord line{};
    ASSERT_TRUE(DbObj.ReadObject(kObjLine, cursorModes.objectEntry.EditedLineId, &line));
    const std::uint16_t colour = line.type;
    EXPECT_EQ(colour, 3);
    EXPECT_STREQ(line.name, "S.A.R.");
    const std::vector<ObjectPointRecord> points = ReadUserPoints(cursorModes.objectEntry.EditedLineId);
    const std::vector<LatLon> want = sartest::Square(Of(SarDlg->start), 0, 0.5, 3);
    ASSERT_EQ(points.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const LatLon got{points[i].lat / 600000.0, points[i].lon / 600000.0};
        EXPECT_LT(sartest::Inverse(got, want[i]).nm * sartest::kMetresPerNm, 1.0) << i;
    }
    EXPECT_TRUE(Form1->SymbolBtn->isChecked());
    EXPECT_FALSE(cursorModes.EditModeActive);
}

// The colour panels press the line tools' colour button; a pattern stored as a line ends the line entry and
// the data page offers lines again (the mariner's objects are shown now).
TEST_F(SarDlgTest, ColourPanelsPressTheLineColourAndALineRefreshesTheDataPage)
{
    const std::int32_t savedPage = SetupParameters.data_page;
    SetupParameters.data_page = 0; // copy out, of the objects shown
    Form1->rbDataShown->setChecked(true);
    Form1->SymbolBtn->setChecked(false);
    Form1->UpdateDataPage();
    QListWidgetItem* lines = Form1->cklDataCopy->item(3);
    ASSERT_FALSE(lines->flags() & Qt::ItemIsEnabled);
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    auto* blue = Form1->findChild<QAbstractButton*>(QStringLiteral("btnLiBlue"));
    ASSERT_NE(blue, nullptr);
    ASSERT_FALSE(blue->isChecked());
    QTest::mouseClick(SarDlg->colourPanels[1], Qt::LeftButton);
    EXPECT_TRUE(blue->isChecked());
    EXPECT_EQ(cursorModes.LineChoice.colour, 2);
    QTest::mouseClick(SarDlg->btnLine, Qt::LeftButton);
    ASSERT_NE(cursorModes.objectEntry.EditedLineId, 0);
    EXPECT_TRUE(Form1->SymbolBtn->isChecked());
    EXPECT_TRUE(lines->flags() & Qt::ItemIsEnabled);
    SetupParameters.data_page = savedPage;
}

// QRS keeps frames instead of a pattern: each frame its own course and leg, edited while it is active.
TEST_F(SarDlgTest, QrsFramesKeepTheirOwnCourseAndLeg)
{
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    Choose(SarDlg->rgTypeItems[kSarQrs]);
    EXPECT_TRUE(SarDlg->rgStartItems[1]->isChecked());
    EXPECT_EQ(SarDlg->udCourse->value(), 180);
    EXPECT_EQ(SarDlg->udDistanse->value(), 10);
    EXPECT_EQ(SarDlg->udWidth->value(), 110);
    EXPECT_EQ(SarDlg->udIterations->value(), 16);
    EXPECT_TRUE(SarDlg->ckQrs[0]->isChecked());
    EXPECT_EQ(SarDlg->activeQrs, 1);
    EXPECT_EQ(SarDlg->btnCancel->text(), QStringLiteral("OK"));
    EXPECT_FALSE(SarDlg->btnRoute->isEnabled());
    EXPECT_TRUE(SarDlg->PatternPoints().empty());
    // The ticked frame's grid on the chart: its first line runs south from the frame's origin.
    const QImage grid = Screen();
    const TPoint o = ScreenOf(SarDlg->qrsFrames[0].position);
    const QColor ninfo = ToQColor(DrawingColours.NINFO);
    EXPECT_TRUE(ColourNear(grid, {o.x, o.y + 12}, ninfo));
    EXPECT_TRUE(ColourNear(grid, {o.x, o.y + 40}, ninfo));
    EXPECT_FALSE(ColourNear(grid, {o.x - 12, o.y + 40}, ninfo)) << "the cells lie to the frame's port side";
    grid.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("sar_qrs_grid.png")));

    // Frame 1 turned by the arrows to 200, then frame 2 made active and turned to 170.
    SarDlg->udCourse->stepBy(2);
    EXPECT_EQ(SarDlg->edCourse->text(), QStringLiteral(" 200 °"));
    EXPECT_DOUBLE_EQ(SarDlg->qrsFrames[0].course, 200.0);
    ClickBox(SarDlg->ckQrs[1]);
    EXPECT_EQ(SarDlg->activeQrs, 2);
    EXPECT_DOUBLE_EQ(SarDlg->qrsFrames[1].course, 180.0);
    SarDlg->udCourse->stepBy(-1);
    SarDlg->udDistanse->stepBy(10);
    EXPECT_DOUBLE_EQ(SarDlg->qrsFrames[1].course, 170.0);
    EXPECT_EQ(SarDlg->qrsFrames[1].legTenths, 20);
    EXPECT_DOUBLE_EQ(SarDlg->qrsFrames[0].course, 200.0);
    EXPECT_EQ(SarDlg->qrsFrames[0].legTenths, 10);

    // Back to a pattern type: the close button is Cancel again.
    Choose(SarDlg->rgTypeItems[kSarSector]);
    EXPECT_EQ(SarDlg->activeQrs, 0);
    EXPECT_EQ(SarDlg->btnCancel->text(), QStringLiteral("Cancel"));
}

// Typed values reach the pattern once they read as numbers; a trailing separator waits for its digit.
TEST_F(SarDlgTest, TypedValuesWaitForTheDigitAfterTheSeparator)
{
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    Type(SarDlg->edDistance, "1,");
    EXPECT_EQ(SarDlg->udDistanse->value(), 10);
    QTest::keyClicks(SarDlg->edDistance, QStringLiteral("5"));
    EXPECT_EQ(SarDlg->udDistanse->value(), 15);
    Type(SarDlg->edCourse, "44.6");
    EXPECT_EQ(SarDlg->udCourse->value(), 45);
    Type(SarDlg->edCourse, "x");
    EXPECT_EQ(SarDlg->udCourse->value(), 45);
    // Once the typing has paused, the one-second tick shows the values taken.
    for (int second = 0; second < 2; ++second)
        Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(SarDlg->edCourse->text(), QStringLiteral(" 45 °"));
    EXPECT_EQ(SarDlg->edDistance->text(), QStringLiteral(" 1.5 NM"));

    // The wheel turns the up-down of the edit that has the focus, one step a notch.
    const auto wheel = [](QWidget* target, int notches) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    SarDlg->edDistance->setFocus();
    wheel(SarDlg->edDistance, 1);
    EXPECT_EQ(SarDlg->udDistanse->value(), 16);
    SarDlg->edCourse->setFocus();
    wheel(SarDlg->edCourse, -1);
    EXPECT_EQ(SarDlg->udCourse->value(), 35);
    EXPECT_EQ(SarDlg->udDistanse->value(), 16);
}
} // namespace
