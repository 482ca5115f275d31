// Range rings, the anchor symbol, the search grid and the vertex marks drawn into pictures.
#include "overlays/RingsAndMarks.h"

#include "common/ScreenRedraw.h"
#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace overlaytest;

namespace {

constexpr double kRadiansPerDegree = M_PI / 180;

class RingsAndMarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTestColours();
        // Drawing marks its area here, so the rectangle must start unset for the isSet checks to
        // mean anything.
        PendingRedrawRect = {};
    }
};

// Gives the expected pixel independently of the ring code: the point at this bearing and distance
// is computed as a position, then projected with the view under test.
TPoint RingPoint(const OverlayContext& view, const GeoPoint& centre, double bearingDeg, double radius)
{
    GeoPoint g;
    DirPosComputation(&centre, &g, bearingDeg * kRadiansPerDegree, radius, 0);
    return view.Screen(g);
}

TEST_F(RingsAndMarksTest, RingRadiusAtScales)
{
    const TColor c = RgbColour(200, 0, 0);
    // Radius times scale gives rings of 100, 150, 120, 120 and 125 pixels, all below the 200 from
    // the picture's middle to its edge, so every ring fits whole.
    struct Case {
        double radius, pixelsPerNm;
    } cases[] = {{1.0, 100.0}, {0.5, 300.0}, {3.0, 40.0}, {12.0, 10.0}, {0.25, 500.0}};
    for (const Case& k : cases) {
        const OverlayContext view = MakeView(400, 400, k.pixelsPerNm);
        const GeoPoint centre = Deg(10.0, 0.0);
        QImage image = WhiteImage(400, 400);
        QPainter p(&image);
        p.setPen(QPen(ToQColor(c), 2));
        DrawGeoCircle(p, view, centre, 0, k.radius);
        p.end();
        const double expectedPx = k.radius * k.pixelsPerNm;
        for (double bearing : {0.0, 45.0, 90.0, 180.0, 270.0}) {
            const TPoint q = RingPoint(view, centre, bearing, k.radius);
            EXPECT_NEAR(std::hypot(q.x - 200, q.y - 200), expectedPx, expectedPx * 0.01 + 1);
            EXPECT_GT(CountNear(image, q.x, q.y, 1, c), 0) << k.radius << " NM at " << bearing;
        }
        EXPECT_EQ(CountNear(image, 200, 200, static_cast<int>(expectedPx / 2), c), 0) << "nothing inside";
        SavePicture(image, QString("ring_%1nm_%2").arg(k.radius).arg(k.pixelsPerNm));
    }
}

TEST_F(RingsAndMarksTest, RingAroundCentreOnChartIsClosed)
{
    const OverlayContext view = MakeView(400, 400, 60.0);
    const auto points = GeoCirclePoints(view, Deg(10.0, 0.0), 30.0, 2.0);
    // 73 points are 72 steps of 5 degrees, with the first point repeated at the end to close the
    // ring.
    ASSERT_EQ(points.size(), 73u);
    EXPECT_EQ(points.front(), points.back());
    // The first point lies opposite the start bearing (210 degrees from the centre).
    const TPoint first = RingPoint(view, Deg(10.0, 0.0), 210.0, 2.0);
    EXPECT_EQ(points.front(), first);
}

TEST_F(RingsAndMarksTest, RingAroundCentreOffChartShowsItsVisibleArc)
{
    const TColor c = RgbColour(0, 90, 0);
    // Centre 5 NM west of the chart centre, chart 4 NM wide: the ring of 4 NM reaches into the chart.
    const OverlayContext view = MakeView(400, 400, 50.0);
    // Five minutes of longitude on the equator are 5 NM, 250 pixels here, so the centre falls at x
    // = -50. The ring's radius is 200 pixels, which puts its east point at x = 150, inside the
    // chart.
    const GeoPoint centre = Deg(10.0 - 5.0 / 60, 0.0);
    ASSERT_FALSE(view.InChartRect(view.Screen(centre).x, view.Screen(centre).y));
    const auto points = GeoCirclePoints(view, centre, 0, 4.0);
    ASSERT_GE(points.size(), 10u);
    EXPECT_LT(points.size(), 181u);
    QImage image = WhiteImage(400, 400);
    QPainter p(&image);
    p.setPen(QPen(ToQColor(c), 2));
    DrawGeoCircle(p, view, centre, 0, 4.0);
    p.end();
    const TPoint east = RingPoint(view, centre, 90.0, 4.0);
    ASSERT_TRUE(view.InChartRect(east.x, east.y));
    EXPECT_GT(CountNear(image, east.x, east.y, 1, c), 0);
    // About 151 degrees of the ring lie inside the picture, roughly 527 pixels of line, so this
    // limit asks for a long arc and not a fragment.
    EXPECT_GT(CountInk(image), 300);
    EXPECT_TRUE(PendingRedrawRect.isSet);
    SavePicture(image, "ring_off_chart");

    // A narrow visible sector is still cut in at least nine steps.
    const GeoPoint farCentre = Deg(10.0 - 60.0 / 60, 0.0);
    // Seen from 60 NM away, the chart's height of 8 NM covers only about 8 degrees of this ring.
    // Steps of 5 degrees would leave a point or two, so the minimum decides: nine steps make ten
    // points.
    const auto narrow = GeoCirclePoints(view, farCentre, 0, 59.0);
    EXPECT_GE(narrow.size(), 10u);
    EXPECT_LE(narrow.size(), 12u);

    // A ring wholly off the chart draws nothing.
    QImage empty = WhiteImage(400, 400);
    QPainter q(&empty);
    DrawGeoCircle(q, view, farCentre, 0, 1.0);
    q.end();
    EXPECT_EQ(CountInk(empty), 0);
}

TEST_F(RingsAndMarksTest, AnchorSymbolSizes)
{
    const TColor c = RgbColour(0, 0, 0);
    for (double ppm : {3780.0, 2500.0, 6000.0}) {
        const double s = ppm / 1000;
        QImage image = WhiteImage(120, 120);
        QPainter p(&image);
        p.setPen(ToQColor(c));
        // The red brush serves twice: it must come back after the call, and it must leave no red
        // pixel, since the symbol is drawn in outline.
        p.setBrush(Qt::red);
        DrawAnchorSymbol({60, 60}, ppm, p);
        EXPECT_EQ(p.brush().color(), QColor(Qt::red)) << "brush restored";
        EXPECT_EQ(p.pen().width(), 1) << "pen restored";
        p.end();
        // The expected sizes are worked out from s, the pixels per millimetre. For 3780 pixels per
        // metre s is 3.78, which gives ring 3, d 11, e 14 + 6 = 20, ay 54 and stockY 50, so the
        // arc's lowest point is at y = 74. At 2500 the ring would come out as 2, and the minimum
        // of 3 applies.
        const int ring = std::max(3, static_cast<int>(0.9 * s));
        const int d = static_cast<int>(3 * s);
        const int e = static_cast<int>(3.9 * s) + 2 * ring;
        const int ay = 60 - (ring + static_cast<int>(0.8 * s));
        const int stockY = 60 + static_cast<int>(0.9 * s) + 1 - ring - d;
        EXPECT_GT(CountNear(image, 60 + ring, 60, 1, c), 0) << "ring " << ppm;
        EXPECT_GT(CountNear(image, 60, 60 + ring + d / 2, 1, c), 0) << "shank " << ppm;
        EXPECT_GT(CountNear(image, 60, 60 - ring - d / 2, 1, c), 0) << "upper shank " << ppm;
        EXPECT_GT(CountNear(image, 60 + static_cast<int>(2.2 * s) - 1, stockY, 1, c), 0) << "stock " << ppm;
        EXPECT_GT(CountNear(image, 60, ay + e, 1, c), 0) << "arc bottom " << ppm;
        EXPECT_EQ(CountNear(image, 60, ay - e, 2, c), 0) << "only the lower arc " << ppm;
        EXPECT_EQ(CountIn(image, QRect(0, 0, 120, 120), RgbColour(255, 0, 0)), 0) << "no fill";
        SavePicture(image, QString("anchor_%1").arg(ppm));
    }
    QImage image = WhiteImage(60, 60);
    QPainter p(&image);
    p.setPen(QPen(ToQColor(c), 3));
    DrawGeometricEllipse(p, 10, 20, 50, 40);
    p.end();
    EXPECT_GT(CountNear(image, 30, 20, 1, c), 0);
    EXPECT_GT(CountNear(image, 10, 30, 1, c), 0);
    EXPECT_EQ(CountNear(image, 30, 30, 3, c), 0);
}

TEST_F(RingsAndMarksTest, SearchGridLinesAndNumbers)
{
    const OverlayContext view = MakeView(600, 600, 30.0);
    const GeoPoint origin = Deg(10.0 + 5.0 / 60, -9.0 / 60);
    const TPoint o = view.Screen(origin);
    // The origin is 5 NM east and 9 NM south of the view's centre: 300 + 150 and 300 + 270. The
    // unturned grid grows north and west from this corner, and all of it fits into the picture.
    ASSERT_EQ(o, (TPoint{450, 570}));
    QImage image = WhiteImage(600, 600);
    QPainter p(&image);
    DrawSearchGrid(p, view, SearchAreaRecord{origin, 10, 0.0}); // 1 NM cells, north
    p.end();
    SavePicture(image, "search_grid");
    const TColor c = DrawingColours.NINFO;
    // Twelve lines from x = 450 down to 120 bound 11 columns, and the 17 lines across bound 16
    // rows, which makes the 176 cells. The probe offsets of 100 and 165 pixels fall between the
    // lines of the other direction, so those cannot supply the ink.
    for (int i = 0; i < 12; ++i)
        EXPECT_GT(CountNear(image, o.x - 30 * i, o.y - 100, 1, c), 0) << "line along " << i;
    EXPECT_EQ(CountNear(image, o.x - 30 * 12, o.y - 100, 2, c), 0);
    for (int i = 0; i < 17; ++i)
        EXPECT_GT(CountNear(image, o.x - 165, o.y - 30 * i, 1, c), 0) << "line across " << i;
    EXPECT_EQ(CountNear(image, o.x - 165, o.y - 30 * 17, 2, c), 0);
    // Numbers inside the cells, clear of the lines: cell 1 at the origin corner, cell 176 in the far one.
    EXPECT_GT(CountIn(image, QRect(o.x - 28, o.y - 28, 26, 26), c), 0);
    EXPECT_GT(CountIn(image, QRect(122, 96, 26, 20), c), 0);
    EXPECT_EQ(CountIn(image, QRect(o.x - 58, o.y - 28, 26, 26), c) > 0, true) << "cell 2";

    // Rotated grid: lines along the orientation.
    QImage turned = WhiteImage(600, 600);
    QPainter q(&turned);
    DrawSearchGrid(q, view, SearchAreaRecord{origin, 10, 90.0});
    q.end();
    EXPECT_GT(CountNear(turned, o.x + 50, o.y - 30 * 5, 1, c), 0);
    SavePicture(turned, "search_grid_90");

    // A cell size of 0 puts everything on the origin.
    QImage stacked = WhiteImage(600, 600);
    QPainter r(&stacked);
    DrawSearchGrid(r, view, SearchAreaRecord{origin, 0, 30.0});
    r.end();
    // With no spacing, lines and numbers alike must stay near the origin at y = 570, so the top
    // 500 rows remain white.
    EXPECT_EQ(CountIn(stacked, QRect(0, 0, 600, 500), c), 0);
    EXPECT_GT(CountNear(stacked, o.x, o.y, 2, c), 0);
}

TEST_F(RingsAndMarksTest, ManualUpdateVertexMarks)
{
    OverlayContext view = MakeView(400, 400, 60.0);
    view.screenPixelsPerMm = 4.0; // r 8, R 10, widths 3 (vertex and side) and 4 (selected)
    ManualUpdateVertexList edit;
    edit.vertices = {Deg(10.0, 0.5 / 60), Deg(10.0, 0.0), Deg(10.0 + 1.0 / 60, 0.5 / 60),
                     Deg(10.0 + 1.0 / 60, -1.0 / 60)};
    edit.geometryKind = 2;
    edit.selected = 1; // the third vertex: the one on latitude 0 does not count
    QImage image = WhiteImage(400, 400);
    QPainter p(&image);
    p.setPen(QPen(Qt::blue, 7, Qt::DashLine));
    DrawManualUpdateVertices(p, view, &edit, 5, -3);
    EXPECT_EQ(p.pen().width(), 7) << "pen restored";
    EXPECT_EQ(p.pen().style(), Qt::DashLine);
    p.end();
    SavePicture(image, "manual_update_vertices");
    const TColor c = DrawingColours.NINFO;
    // Before the offset the points are a (200, 170), b (260, 170), d (260, 260) and the skipped
    // vertex (200, 200). The helper below adds the same (5, -3) that the call was given.
    const TPoint a = view.Screen(edit.vertices[0]), b = view.Screen(edit.vertices[2]),
                 d = view.Screen(edit.vertices[3]), zero = view.Screen(edit.vertices[1]);
    auto at = [](TPoint q) { return TPoint{q.x + 5, q.y - 3}; };
    EXPECT_GT(CountNear(image, at(a).x - 8, at(a).y, 1, c), 0);
    // A circle of radius 8 drawn 3 wide ends about 9.5 pixels out, and one of radius 10 drawn 4
    // wide reaches 12. The pixel 11 out is therefore white for an unselected vertex and inked for
    // the selected one.
    EXPECT_EQ(CountNear(image, at(a).x - 11, at(a).y, 0, c), 0) << "unselected radius 8";
    EXPECT_GT(CountNear(image, at(b).x + 11, at(b).y, 0, c), 0) << "selected radius 10";
    EXPECT_EQ(CountNear(image, at(zero).x, at(zero).y + 8, 1, c), 0) << "vertex on latitude 0 unmarked";
    // Sides a-b, b-d and the closing side d-a.
    auto mid = [&](TPoint u, TPoint v) { return TPoint{(at(u).x + at(v).x) / 2, (at(u).y + at(v).y) / 2}; };
    EXPECT_GT(CountNear(image, mid(a, b).x, mid(a, b).y, 1, c), 0);
    EXPECT_GT(CountNear(image, mid(b, d).x, mid(b, d).y, 1, c), 0);
    EXPECT_GT(CountNear(image, mid(d, a).x, mid(d, a).y, 1, c), 0);
    EXPECT_TRUE(PendingRedrawRect.isSet);

    // Kind 1 joins without closing; kind 0 marks only.
    for (int kind : {1, 0}) {
        edit.geometryKind = kind;
        QImage open = WhiteImage(400, 400);
        QPainter q(&open);
        DrawManualUpdateVertices(q, view, &edit, 5, -3);
        q.end();
        EXPECT_EQ(CountNear(open, mid(d, a).x, mid(d, a).y, 1, c), 0) << kind;
        // Comparing two truth values covers both kinds: side a-b must be there for kind 1 and
        // missing for kind 0.
        EXPECT_EQ(CountNear(open, mid(a, b).x, mid(a, b).y, 1, c) > 0, kind == 1) << kind;
    }

    QImage none = WhiteImage(100, 100);
    QPainter q(&none);
    // A null list and a list without vertices are both accepted and draw nothing.
    DrawManualUpdateVertices(q, view, nullptr, 0, 0);
    ManualUpdateVertexList empty;
    DrawManualUpdateVertices(q, view, &empty, 0, 0);
    q.end();
    EXPECT_EQ(CountInk(none), 0);
}

} // namespace
