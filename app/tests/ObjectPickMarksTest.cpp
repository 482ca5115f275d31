// Choosing a stored route on the chart: while the route bar's pick button waits for the choice, the route
// under the cursor shows its points and its name beside the cursor; hovering chooses nothing.
#include "RouteBarFixture.h"
#include "overlays/ChartComposition.h"
#include "userdb/DbObjDlg.h"
#include "userdb/UserObjectDrawing.h"

#include <QImage>

namespace {

class ObjectPickMarksTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartUp());
        new TDbObjDlg(); // after the main window, as the program creates its windows
    }
    void TearDown() override
    {
        delete DbObjDlg;
        RouteBarFixture::TearDown();
    }
    // The live picture after a refresh with new data, the mouse resting at `at`.
    static QImage HoveredPicture(TPoint at)
    {
        QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
        Form1->RefreshChartScreen(true);
        return MainChartComposition().ScreenBitmap().convertToFormat(QImage::Format_RGB32);
    }
    static int Count(const QImage& picture, QRgb colour, QRect where)
    {
        int n = 0;
        where = where.intersected(picture.rect());
        for (int y = where.top(); y <= where.bottom(); ++y)
            for (int x = where.left(); x <= where.right(); ++x)
                n += picture.pixel(x, y) == colour ? 1 : 0;
        return n;
    }
    const LatLon start{demohome::kShipLat, demohome::kShipLon};
};

TEST_F(ObjectPickMarksTest, RouteUnderTheCursorShowsItsPointsAndNameWhileARouteIsChosen)
{
    const std::int32_t bravo = StoreRoute("Bravo", {Along(start, 0.0, 0.3), Along(start, 90.0, 0.6),
                                                    Along(start, 135.0, 0.9)});
    ASSERT_NO_FATAL_FAILURE(ShowChartAt(start));
    const TPoint onRoute = ScreenOf(Along(start, 90.0, 0.6));
    const TPoint away{Form1->MapPanel->width() - 30, 30};
    const QRgb highlight = ToQColor(CurrentUserObjectColours().highlight).rgb();
    const QRgb window = ToQColor(clWindow).rgb();
    const QRect label(onRoute.x + 6, onRoute.y - 10, 60, 18);
    const QRect wide(0, 0, Form1->MapPanel->width(), Form1->MapPanel->height());

    // Not choosing: the route under the cursor is only drawn as it always is.
    const QImage idle = HoveredPicture(onRoute);
    const int plain = Count(idle, highlight, wide);

    TForm1& f = *Form1;
    if (!f.RouteBar->isVisible())
        Click(f.RouteBtn);
    Click(f.btnPickRt);
    ASSERT_EQ(EditedObjectKind, 2);
    const QImage hovered = HoveredPicture(onRoute);
    hovered.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("route_pick_hover.png")));
    EXPECT_GT(Count(hovered, highlight, wide), plain + 40) << "the route's points drawn over it";
    EXPECT_GT(Count(hovered, window, label), Count(idle, window, label) + 60) << "the name's box";
    EXPECT_EQ(CurrentRoute->id, 0u) << "hovering chooses no route";
    EXPECT_EQ(EditedObjectKind, 2);
    EXPECT_FALSE(UserPick.objectPicked) << "the click's pick state is left as it was";

    // Away from the route nothing is named; a repaint without new data draws no marks.
    EXPECT_LE(Count(HoveredPicture(away), highlight, wide), plain + 5);
    QTest::mouseMove(Form1->MapBox, QPoint(onRoute.x, onRoute.y));
    Form1->RefreshChartScreen(false);
    EXPECT_LE(Count(MainChartComposition().ScreenBitmap().convertToFormat(QImage::Format_RGB32), highlight, wide),
              plain + 5);

    // The click chooses it.
    ClickChart(onRoute);
    EXPECT_EQ(CurrentRoute->id, static_cast<std::uint32_t>(bravo));
    EXPECT_EQ(EditedObjectKind, 0);
}

} // namespace
