// A started program with a position sensor on a pseudo-terminal: the main cycle moves the own ship of
// the main view, and the chart window shows it with its heading line over the chart picture.
#include "StartupFixture.h"
#include "app/ChartViews.h"
#include "app/OwnShipUpdate.h"
#include "app/SetupParameters.h"
#include "chartengine/MapView.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/ShipSentences.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SerialPortTable.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <ctime>
#include <functional>

namespace {

// Order matters in this fixture: SetUp writes the demo home and names the pseudo-terminal as
// sensor port, and only then may StartUp create the main window, which starts with those settings.
// After that the test writes sentences to `pty` and TickUntil runs the cycle that reads them.
class OwnShipViewTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        OwnShipState = OwnShipSensorState{};
        for (int& age : SensorDataAge)
            age = 0;
        ResetOwnShipUpdate();
        std::string error;
        ASSERT_TRUE(demohome::Prepare(home.path(), QStringLiteral(CORVI_DEMO_CHARTS_DIR), &error)) << error;
        // Checked before the path is used, since the next step writes that path into the settings.
        ASSERT_TRUE(pty.IsValid());
        ASSERT_TRUE(demohome::ConfigurePositionSensor(home.path(), pty.SlavePath(), &error)) << error;
    }
    void TearDown() override
    {
        // Closed while `pty` still exists: fixture members are destroyed only after TearDown has
        // returned.
        CloseComPorts();
        StartupFixture::TearDown();
    }
    void StartUp()
    {
        Form1 = new TForm1();
        FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        // The test drives the main cycle itself.
        Form1->StopTimers();
    }
    // Runs main-cycle ticks until done holds.
    static bool TickUntil(const std::function<bool()>& done)
    {
        // The deadline turns a fix that never arrives into a false result, so the caller's
        // assertion can report the sensor state instead of hanging.
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            Form1->iTimers1Timer1(nullptr);
            if (done())
                return true;
            // Runs the event loop between ticks, so queued Qt events are handled and the bytes get
            // time to cross the terminal.
            QTest::qWait(10);
        }
        return false;
    }
    PseudoTerminal pty;
};

TEST_F(OwnShipViewTest, SensorFixesMoveTheOwnShipOfTheMainView)
{
    StartUp();
    ASSERT_FALSE(FatalStop);
    ASSERT_NE(g_map, nullptr);
    ASSERT_TRUE(g_map->IsInitialized());

    shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 12.0, 318.0};
    const std::time_t t0 = std::time(nullptr);
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0)));
    EXPECT_TRUE(ComPortHasHandle(1)) << "COM2 opened at start";
    // Any message box recorded so far fails the test and shows its text, but the test goes on.
    for (const RecordedBox& box : boxes)
        ADD_FAILURE() << box.text.toStdString();
    ASSERT_TRUE(TickUntil([] { return g_map->HasOwnShip(); }))
        << "talker " << OwnShipState.talkerIndex << " age " << SensorDataAge[kAgePosition1] << " lat "
        << OwnShipState.latitude << " selected " << SelectedPositionSensor << " port "
        << SetupParameters.sensor_port[0] << " id " << int(SetupParameters.sensor_id[0]);
    EXPECT_NEAR(nrm2deg(g_map->OwnShipPosition().lat), 58.9001333, 1e-3);
    EXPECT_NEAR(nrm2deg(g_map->OwnShipPosition().lon), 10.6617167, 1e-3);
    EXPECT_FLOAT_EQ(OwnShipState.heading, 318.0f);

    // Half a mile on, the view's own ship follows.
    ship = shipsim::Advance(ship, 150.0);
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t0 + 150)));
    // 150 s at 12 kn is 0.5 NM, about 0.0059 degree north. The tolerance of 0.0001 is far smaller,
    // so the position before the move cannot satisfy the wait.
    ASSERT_TRUE(
        TickUntil([&] { return std::fabs(nrm2deg(g_map->OwnShipPosition().lat) - ship.latDeg) < 1e-4; }));
    EXPECT_NEAR(nrm2deg(g_map->OwnShipPosition().lon), ship.lonDeg, 1e-3);

    // The chart window: the live layer over the engine picture around the ship's pixel.
    QImage picture;
    QDeadlineTimer deadline(120000);
    // The engine publishes its picture in its own time; comparing before the first one would say
    // nothing about marks drawn over a chart.
    while (!deadline.hasExpired() && g_map->PublishedCount() == 0)
        QTest::qWait(50);
    ASSERT_GT(g_map->PublishedCount(), 0);
    QTest::qWait(200);
    picture = Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The view painted alone, in the same size and format as the grabbed panel, so pixels that
    // differ come from what the window draws on top.
    QImage chartOnly(picture.size(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&chartOnly);
        g_map->Paint(&painter);
    }
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("own_ship_main_view.png")));
    TPoint at;
    const GeoPoint own = OwnShipPosition;
    ASSERT_TRUE(g_map->GeoToPoint(&own, &at));
    // Counts differing pixels in a square of 2d + 1 a side, 29 by 29 for d = 14. Positions outside
    // the picture are skipped, so a mark near the edge causes no invalid read.
    const auto changedNear = [&](int cx, int cy, int d) {
        int n = 0;
        for (int y = cy - d; y <= cy + d; ++y)
            for (int x = cx - d; x <= cx + d; ++x)
                if (picture.rect().contains(x, y) && picture.pixel(x, y) != chartOnly.pixel(x, y))
                    ++n;
        return n;
    };
    EXPECT_GT(changedNear(at.x, at.y, 14), 0) << "own-ship mark at its pixel";
    // The heading line, 150 pixels ahead along 318 degrees.
    const double h = 318.0 * M_PI / 180.0;
    // Screen y grows downward, so north is subtracted: 150 * sin 318° is about -100 and 150 * cos
    // 318° about 111, a point 100 pixels left of the ship and 111 above it. The 5 by 5 square
    // absorbs the rounding.
    EXPECT_GT(changedNear(at.x + static_cast<int>(150 * std::sin(h)),
                          at.y - static_cast<int>(150 * std::cos(h)), 2),
              0)
        << "heading line";
}

} // namespace
