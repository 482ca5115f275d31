// What the routing service's answers put on the chart, through the started program: opening the routing
// window over an answered route draws the legs over the wind or wave limits into the chart picture and
// marks the routes' positions at the time of the selected leg-table row; the other route's mark is greyed
// while the window works on one; closing the window takes all of it away again.
#include "scenarios/fixture/RouteBarFixture.h"
#include "state/UiColours.h"
#include "common/Colours.h"
#include "devtools/testsupport/TestSupport.h"
#include "overlays/PaletteColours.h"
#include "overlays/RoutingServiceMarks.h"
#include "routes/WpDlg.h"
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"
#include "routing/tests/RoutingAnswerText.h"
#include "userdb/StoredRouteLoad.h"

#include <QFile>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

using routing_test::Leg;
using Values = std::map<std::string, double>;

// Legs east along a parallel near the ship; the wind is over the limit on the second leg only.
std::vector<Leg> Passage(double lat)
{
    const auto weather = [](double wind) {
        return Values{{"WindSpeed", wind}, {"WindDir", 250}, {"TotalSignWaveHeight", 2.0}, {"AirPressure", 1010}};
    };
    const Values speed{{"Speed", 10.0}};
    return {
        {lat, 10.56, "2026-03-01T00:00:00", speed, weather(20.0)},
        {lat, 10.60, "2026-03-01T06:00:00", speed, weather(45.0)},
        {lat, 10.64, "2026-03-01T12:00:00", speed, weather(22.0)},
        {lat, 10.68, "2026-03-01T18:00:00", std::nullopt, std::nullopt},
    };
}

class RoutingServiceMarksTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        ASSERT_NO_FATAL_FAILURE(PlaceShip(10.62, 58.90));
        IniFile ini(home.file(QStringLiteral("SWRouting.ini")));
        ini.WriteBool("Settings", "Enabled", true);
        ini.WriteString("Settings", "BrenvikDir", home.file(QStringLiteral("exchange")).toStdString());
        ASSERT_NO_FATAL_FAILURE(StartUp());
        new TSWRoutingDlg(); // after the main window, as the program creates its windows
        ASSERT_TRUE(SWRoutingDlg && RoutingManager());
        ASSERT_TRUE(SWRoutingDlg->IsEnabled());
    }
    void TearDown() override
    {
        delete SWRoutingDlg;
        RouteBarFixture::TearDown();
    }
    // A stored route taken as the primary or secondary route, as the route selection list does.
    static void SelectRoute(R_typ& route, const char* name, const std::vector<LatLon>& points)
    {
        const std::int32_t id = StoreRoute(name, points);
        std::strncpy(route.name, name, sizeof route.name - 1);
        RequestStoredRoute(route, id, false, name);
        ASSERT_TRUE(TickUntil([&route, &points] {
            return route.count == static_cast<int>(points.size()) && !route.loadRequest;
        }));
    }
    static void ReceiveAnswer(const std::string& id, int slot, const std::vector<Leg>& legs)
    {
        const QString base = ReceivedAnswersFolder() + QString::fromStdString(id);
        Write(base + QStringLiteral(".rsp"), routing_test::AnswerDocument(id, "EvaluateRoute", "Passage", legs));
        Write(base + QStringLiteral(".prc"), routing_test::RequestDocument(id, "EvaluateRoute"));
        ASSERT_TRUE(RoutingManager()->LoadRoutingFiles(base + QStringLiteral(".rsp"), slot))
            << RoutingManager()->GetLastError();
    }
    static void Write(const QString& path, const std::string& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(text.c_str());
    }
    // The chart window after the main cycle has taken up the redraw the change asked for.
    static QImage Settled()
    {
        EXPECT_TRUE(TickUntil([] { return !mainWindowState.ChartRedrawRequest && !ChartRedrawPending; }));
        EXPECT_TRUE(WaitForSettledChart());
        return ChartPicture();
    }
    // Pixels of the colour within `reach` of the point.
    static int Count(const QImage& picture, TPoint at, TColor colour, int reach)
    {
        const QRgb want = ToQColor(colour).rgb();
        int n = 0;
        for (int y = at.y - reach; y <= at.y + reach; ++y)
            for (int x = at.x - reach; x <= at.x + reach; ++x)
                n += picture.valid(x, y) && picture.pixel(x, y) == want ? 1 : 0;
        return n;
    }
    static TPoint Middle(LatLon a, LatLon b) { return ScreenOf({(a.lat + b.lat) / 2, (a.lon + b.lon) / 2}); }
    static void SelectLegRow(int row)
    {
        QTableWidget* grid = SWRoutingDlg->sgRouteTab;
        const QRect cell = grid->visualItemRect(grid->item(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(grid->currentRow(), row);
    }
};

TEST(RoutePositionMarkColourTest, TheRouteTheRoutingWindowWorksOnKeepsItsColour)
{
    const struct {
        int slot;
        bool shown;
        int active, colour;
    } cases[] = {
        {1, false, 2, 6}, {2, false, 1, 6}, // window hidden: both as they are
        {1, true, 1, 6},  {2, true, 1, 7},  // working on the primary route
        {1, true, 2, 7},  {2, true, 2, 6},  // working on the secondary route
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoutePositionMarkColour(c.slot, c.shown, c.active), c.colour)
            << "slot " << c.slot << " shown " << c.shown << " active " << c.active;
}

TEST_F(RoutingServiceMarksTest, LegsOverTheLimitsAndPositionsAtTheSelectedTimeOnTheChart)
{
    TForm1& f = *Form1;
    // Primary: the answer along 58.89 N; secondary: another answer along 58.87 N (the stored routes lie
    // apart from their answers, so that their lines cover nothing looked at).
    const double north = 58.89, south = 58.87;
    ASSERT_NO_FATAL_FAILURE(SelectRoute(PrimaryRoute, "Inner", {{58.91, 10.56}, {58.91, 10.68}}));
    if (!f.RouteBar->isVisible())
        Click(f.RouteBtn);
    Click(f.btnR2);
    ASSERT_EQ(CurrentRoute, &SecondaryRoute);
    ASSERT_NO_FATAL_FAILURE(SelectRoute(SecondaryRoute, "Outer", {{58.92, 10.56}, {58.92, 10.68}}));
    Click(f.btnR1);
    ASSERT_EQ(CurrentRoute, &PrimaryRoute);
    ASSERT_NO_FATAL_FAILURE(ReceiveAnswer("71", 1, Passage(north)));
    ASSERT_NO_FATAL_FAILURE(ReceiveAnswer("72", 2, Passage(south)));
    ASSERT_TRUE(RoutingManager()->SetActiveSlot(1));
    ASSERT_NO_FATAL_FAILURE(ShowChartAt({58.88, 10.62}));
    const TColor over = UiColours.UserColours[1];
    const QImage before = Settled();
    const TPoint overLeg = Middle({north, 10.60}, {north, 10.64});
    const TPoint clearLeg = Middle({north, 10.56}, {north, 10.60});
    ASSERT_TRUE(before.rect().contains(overLeg.x, overLeg.y) && before.rect().contains(clearLeg.x, clearLeg.y));
    EXPECT_EQ(Count(before, overLeg, over, 1), 0) << "nothing while the routing window is closed";

    // The routing button opens the answer's tables; the first row marks the routes at the first time.
    Click(f.btnSWRouting);
    ASSERT_TRUE(SWRoutingDlg->isVisible());
    ASSERT_EQ(SWRoutingDlg->PageControlMain->currentWidget(), SWRoutingDlg->TabSheetTable);
    ASSERT_TRUE(WpDlg->positionAtTimeValid[0] && WpDlg->positionAtTimeValid[1]);
    QImage shown = Settled();
    EXPECT_GE(Count(shown, overLeg, over, 1), 3) << "the leg over the wind limit";
    EXPECT_GE(Count(shown, Middle({south, 10.60}, {south, 10.64}), over, 1), 3)
        << "and the one on the secondary route's answer";
    EXPECT_EQ(Count(shown, clearLeg, over, 2), 0) << "a leg within the limits stays unmarked";
    // Marks: the ring's right edge 10 pixels from the position; black for the primary route worked on, the
    // routing colour of the other route for the secondary.
    const TPoint primaryAt = ScreenOf({north, 10.56}), secondaryAt = ScreenOf({south, 10.56});
    EXPECT_GE(Count(shown, {primaryAt.x + 10, primaryAt.y}, UiColours.UserColours[6], 1), 2);
    EXPECT_GE(Count(shown, {secondaryAt.x + 10, secondaryAt.y}, DrawingColours.SYTRK, 1), 2);
    SavePicture(f.MapPanel, "routing-service-marks.png");

    // The third row: the marks move to the third waypoint's time.
    ASSERT_NO_FATAL_FAILURE(SelectLegRow(3));
    shown = ChartPicture();
    const TPoint thirdAt = ScreenOf({north, 10.64});
    EXPECT_GE(Count(shown, {thirdAt.x - 10, thirdAt.y}, UiColours.UserColours[6], 1), 2);
    EXPECT_EQ(Count(shown, {primaryAt.x + 10, primaryAt.y}, UiColours.UserColours[6], 1),
              Count(before, {primaryAt.x + 10, primaryAt.y}, UiColours.UserColours[6], 1))
        << "the first position is left";

    // A route that is gone takes its mark with it.
    SecondaryRoute.id = 0;
    shown = ChartPicture();
    EXPECT_FALSE(WpDlg->positionAtTimeValid[1]);
    EXPECT_TRUE(WpDlg->positionAtTimeValid[0]);

    // Closing the window clears the marks and, with the next redraw, the legs.
    Click(f.btnSWRouting);
    ASSERT_FALSE(SWRoutingDlg->isVisible());
    EXPECT_FALSE(WpDlg->positionAtTimeValid[0]);
    shown = Settled();
    EXPECT_EQ(Count(shown, overLeg, over, 1), 0);
}

} // namespace
