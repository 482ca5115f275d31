// The camera control of a started program with the ship's sensors on one pseudo-terminal and the camera on
// a second: the "Camera control" box shows on the setup page because a camera port is configured; a click
// on the aim point in the chart window's corner lets it follow the cursor and a click on the chart fixes
// it there; the camera line runs from the aim to the ship, and the camera port receives the target's
// rhumb-line distance and relative bearing until the control is switched off.
#include "scenarios/fixture/StartupFixture.h"

#include "devtools/shipsim/ShipSentences.h"
#include "state/ChartCursor.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "sensors/MainOutput.h"
#include "sensors/SerialPortTable.h"
#include "targets/TargetTable.h"

#include <GeographicLib/Rhumb.hpp>

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

constexpr int kCameraCom = 5;
constexpr double kMetresPerNm = 1852.0;

class CameraLineTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(shipPty.IsValid() && cameraPty.IsValid());
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHomeWithSensor(shipPty.SlavePath()));
        // The camera on a port of its own: it takes the target bearing and sends nothing the sensors need.
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteString("Ports", "COM" + std::to_string(kCameraCom), cameraPty.SlavePath());
        ini.WriteBool("NmeaPort", "port_active_" + std::to_string(kCameraCom), true);
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kCameraPortSlot + 1), kCameraCom);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kCameraPortSlot + 1), kCameraTtmSentence);
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(shipPty.Write(shipsim::Sentences(ship, std::time(nullptr))));
        ASSERT_TRUE(TickUntil([] { return g_map->HasOwnShip(); }));
        ASSERT_TRUE(WaitForSettledChart());
    }
    void TearDown() override
    {
        CloseComPorts();
        StartupFixture::TearDown();
    }
    static TPoint ScreenOf(GeoPoint g)
    {
        TPoint p;
        EXPECT_TRUE(g_map->GeoToPoint(&g, &p));
        return p;
    }
    // Clicks on the chart at `at` until the aim's following changes; the first click may only acknowledge
    // waiting alerts.
    static void ClickAim(TPoint at)
    {
        const bool before = chartCursor.CameraAimFollows;
        for (int i = 0; i < 5 && chartCursor.CameraAimFollows == before; ++i) {
            QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
            QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(at.x, at.y));
        }
        ASSERT_NE(chartCursor.CameraAimFollows, before);
    }
    // The next whole camera sentence the main cycle sends, without its line end; empty when none came.
    std::string NextCameraSentence()
    {
        std::string found;
        TickUntil([&] {
            received += cameraPty.Read(4096, 10);
            const std::size_t at = received.find("$EITTM");
            const std::size_t end = at == std::string::npos ? at : received.find("\r\n", at);
            if (end == std::string::npos)
                return false;
            found = received.substr(at, end - at);
            received.erase(0, end + 2);
            return true;
        });
        return found;
    }

    shipsim::ShipState ship{10.6617167, 58.9001333, 318.0, 0.0, 318.0};
    PseudoTerminal shipPty;
    PseudoTerminal cameraPty;
    std::string received;
};

TEST_F(CameraLineTest, TheCameraLineAndTheTargetBearingFollowTheAim)
{
    TForm1& f = *Form1;
    QTabBar* tabs = f.ToolDlg->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(f.ToolDlg->indexOf(f.TabSetup)).center());
    ASSERT_TRUE(f.ckCamera->isVisible()) << "a camera port shows the camera control";
    const QImage before = ChartPicture();
    ClickBox(f.ckCamera);
    ASSERT_TRUE(f.ckCamera->isChecked());
    EXPECT_EQ(f.CameraControlState, 2);
    f.ToolDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("camera_control.png")));

    // The unplaced aim waits in the chart window's corner; there it is picked up, then put down 1 NM
    // north-east of the ship.
    ASSERT_NO_FATAL_FAILURE(ClickAim({2, 2}));
    double lat = 0, lon = 0;
    GeographicLib::Rhumb::WGS84().Direct(ship.latDeg, ship.lonDeg, 45.0, kMetresPerNm, lat, lon);
    const TPoint aim = ScreenOf(GeoPoint{deg2nrm(lon), deg2nrm(lat)});
    ASSERT_NO_FATAL_FAILURE(ClickAim(aim));
    EXPECT_LE(std::abs(chartCursor.CameraAimPoint.x - aim.x) + std::abs(chartCursor.CameraAimPoint.y - aim.y),
              1);

    // The dash-dotted line from the aim to the ship: the picture changes along the middle of it.
    const QImage after = ChartPicture();
    after.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("camera_line.png")));
    const TPoint own = ScreenOf(SharedTables.OwnShipPosition);
    int changed = 0, sampled = 0;
    for (double t = 0.3; t <= 0.7; t += 0.01, ++sampled) {
        const int x = static_cast<int>(std::lround(aim.x + t * (own.x - aim.x)));
        const int y = static_cast<int>(std::lround(aim.y + t * (own.y - aim.y)));
        bool differs = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                differs = differs || before.pixel(x + dx, y + dy) != after.pixel(x + dx, y + dy);
        changed += differs ? 1 : 0;
    }
    EXPECT_GT(changed, sampled / 2) << changed << " of " << sampled;

    // The camera port gets the aim's rhumb-line distance and its bearing relative to the heading.
    const std::string ttm = NextCameraSentence();
    ASSERT_FALSE(ttm.empty());
    double distance = -1, relative = -1;
    ASSERT_EQ(std::sscanf(ttm.c_str(), "$EITTM,00,%lf,%lf,R,,,,,,,FLIR,T,,,", &distance, &relative), 2) << ttm;
    double metres = 0, azimuth = 0;
    GeographicLib::Rhumb::WGS84().Inverse(
        nrm2deg(SharedTables.OwnShipPosition.lat), nrm2deg(SharedTables.OwnShipPosition.lon),
        nrm2deg(chartCursor.CameraAimGeo.lat),
                                          nrm2deg(chartCursor.CameraAimGeo.lon), metres, azimuth);
    const double expectedRelative = std::fmod(azimuth - ship.headingDeg + 720.0, 360.0);
    EXPECT_NEAR(distance, metres / kMetresPerNm, 0.011) << ttm;
    EXPECT_NEAR(relative, expectedRelative, 0.15) << ttm;
    EXPECT_NEAR(relative, 360.0 + 45.0 - 318.0, 1.0) << ttm;

    // Switched off, the camera gets nothing more and the line goes.
    ClickBox(f.ckCamera);
    ASSERT_FALSE(f.ckCamera->isChecked());
    EXPECT_EQ(f.CameraControlState, 0);
    for (int i = 0; i < 3; ++i)
        f.iTimers1Timer1(nullptr);
    cameraPty.Read(4096, 10);
    received.clear();
    for (int i = 0; i < 10; ++i) {
        f.iTimers1Timer1(nullptr);
        received += cameraPty.Read(4096, 10);
    }
    EXPECT_EQ(received.find("$EITTM"), std::string::npos) << received;
    const QImage off = ChartPicture();
    const int midX = (aim.x + own.x) / 2, midY = (aim.y + own.y) / 2;
    EXPECT_EQ(off.copy(midX - 10, midY - 10, 21, 21), before.copy(midX - 10, midY - 10, 21, 21));
}

} // namespace

// While the aim follows the cursor, a click on a target gives the camera that target; a click on the
// camera's target gives it up and the aim follows the cursor again.
TEST_F(CameraLineTest, AClickedTargetBecomesTheCamerasTargetAndASecondClickGivesItUp)
{
    TForm1& f = *Form1;
    f.ckCamera->setChecked(true);
    f.ckCameraClick(f.ckCamera);
    ASSERT_EQ(f.CameraControlState, 2);
    if (!f.AisBtn->isChecked())
        QTest::mouseClick(f.AisBtn, Qt::LeftButton);
    ASSERT_TRUE(f.AisBtn->isChecked());
    ASSERT_NO_FATAL_FAILURE(ClickAim({2, 2}));
    ASSERT_TRUE(chartCursor.CameraAimFollows);

    // An AIS target 1 NM north of the ship.
    double lat = 0, lon = 0;
    GeographicLib::Rhumb::WGS84().Direct(ship.latDeg, ship.lonDeg, 0.0, kMetresPerNm, lat, lon);
    const GeoPoint there{deg2nrm(lon), deg2nrm(lat)};
    constexpr int kSlot = 7;
    Arpa_typ& t = TargetTable[kSlot];
    t.id = 257000111;
    t.mmsi = 257000111;
    t.kind = kKindAisVessel;
    t.active = true;
    t.pos = there;
    t.screen = ScreenOf(there);
    const QPoint at(t.screen.x, t.screen.y);
    QTest::mouseMove(f.MapBox, at);
    QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, at);
    EXPECT_EQ(chartCursor.CameraTargetSlot, kSlot);
    EXPECT_FALSE(chartCursor.CameraAimFollows);
    EXPECT_EQ(TargetTable.ShownTarget, kSlot);
    // The camera port is given the target's bearing: dead ahead of a ship heading 318, 42 degrees to port.
    std::string ttm;
    for (int i = 0; i < 3; ++i)
        ttm = NextCameraSentence();
    double distance = -1, relative = -1;
    ASSERT_EQ(std::sscanf(ttm.c_str(), "$EITTM,00,%lf,%lf,R,,,,,,,FLIR,T,,,", &distance, &relative), 2) << ttm;
    EXPECT_NEAR(distance, 1.0, 0.02) << ttm;
    EXPECT_NEAR(relative, 42.0, 1.0) << ttm;

    TickUntil([&] { return TargetTable[kSlot].screen.x == at.x() && TargetTable[kSlot].screen.y == at.y(); });
    QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, at);
    EXPECT_EQ(chartCursor.CameraTargetSlot, -1);
    EXPECT_TRUE(chartCursor.CameraAimFollows);
    t.id = -1;
}
