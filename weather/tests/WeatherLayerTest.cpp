// The weather layer drawn through a projection turned like a course-up or head-up chart: wind barbs keep
// pointing where the wind comes from on the turned chart.
#include "devtools/testsupport/TestSupport.h"
#include "weather/GribReader.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherParams.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerPixel = 1e-5; // small enough that every symbol reads the same grid point

// A chart around a place with the screen's up direction at a true bearing.
WeatherProjection Turned(double lat, double lon, double upBearing, QSize size)
{
    WeatherProjection p;
    p.toGeo = [=](int x, int y, double& la, double& lo) {
        const double b = upBearing * kPi / 180.0;
        const double right = x - size.width() / 2.0, up = size.height() / 2.0 - y;
        const double east = right * std::cos(b) + up * std::sin(b);
        const double north = -right * std::sin(b) + up * std::cos(b);
        la = lat + north * kDegPerPixel;
        lo = lon + east * kDegPerPixel / std::cos(lat * kPi / 180.0);
        return true;
    };
    return p;
}

// Centre of the ink within a circle around a point, relative to that point.
QPointF InkCentre(const QImage& image, QPoint around, int radius)
{
    double sx = 0, sy = 0, weight = 0;
    for (int y = around.y() - radius; y <= around.y() + radius; ++y)
        for (int x = around.x() - radius; x <= around.x() + radius; ++x) {
            if (!image.valid(x, y) || std::hypot(x - around.x(), y - around.y()) > radius)
                continue;
            const double a = qAlpha(image.pixel(x, y));
            sx += a * (x + 0.5 - around.x());
            sy += a * (y + 0.5 - around.y());
            weight += a;
        }
    return weight > 0 ? QPointF(sx / weight, sy / weight) : QPointF();
}

TEST(WeatherLayer, WindBarbsTurnWithTheChart)
{
    CORVI_REQUIRE_SHARED(gfs, "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2");
    testsupport::TempProgramFolder folder;
    WeatherManager2 m;
    ASSERT_EQ(m.Init(nullptr), S_OK);
    ASSERT_EQ(m.LoadForecastFile(gfs), S_OK);
    // A grid point with a fresh breeze from a slanting direction, so a wrong turn shows.
    double lat = 0, lon = 0;
    {
        std::vector<WeatherGrid> grids;
        ASSERT_EQ(ReadGribFile(QFile::encodeName(gfs).toStdString(), grids), S_OK);
        const WeatherGrid* speed = FieldAt(grids, 4, 15, m.GetDisplayTime());
        const WeatherGrid* from = FieldAt(grids, 4, 14, m.GetDisplayTime());
        ASSERT_TRUE(speed && from);
        bool found = false;
        for (std::size_t i = 0; i < speed->value.size() && !found; ++i) {
            const double d = std::fmod(from->value[i], 90.0);
            if (std::abs(speed->lat[i]) < 50 && speed->value[i] > 12 && speed->value[i] < 20 && d > 25 &&
                d < 65) {
                lat = speed->lat[i];
                lon = speed->lon[i];
                found = true;
            }
        }
        ASSERT_TRUE(found);
    }
    for (int c = 1; c <= 17; ++c)
        m.SetParamActive(c, c == 4 ? 1 : 0);
    ASSERT_EQ(m.SetParamMetrics(4, kFormPoints), S_OK);
    ASSERT_EQ(m.SetParamPointSymbol(4, 2), S_OK);
    m.ShowOverlay();

    // The barb drawn at the first symbol place, by the turn of the chart.
    const QSize size(112, 160);
    const QPoint symbol(28, 28);
    const auto barb = [&](double upBearing) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        m.Draw(&p, size, Turned(lat, lon, upBearing, size));
        p.end();
        image.save(QDir(testsupport::TestOutputDir())
                       .filePath(QStringLiteral("weather_barb_up_%1.png").arg(upBearing)));
        return InkCentre(image, symbol, 24);
    };
    const QPointF northUp = barb(0);
    ASSERT_GT(std::hypot(northUp.x(), northUp.y()), 4.0) << "a barb with a staff";
    for (double up : {45.0, 90.0, 180.0, 270.0}) {
        SCOPED_TRACE(up);
        // The chart turned clockwise by the bearing of its up direction turns the barb the other way.
        const double a = -up * kPi / 180.0;
        const QPointF expected(northUp.x() * std::cos(a) - northUp.y() * std::sin(a),
                               northUp.x() * std::sin(a) + northUp.y() * std::cos(a));
        const QPointF got = barb(up);
        EXPECT_NEAR(got.x(), expected.x(), 1.5);
        EXPECT_NEAR(got.y(), expected.y(), 1.5);
    }
}

} // namespace
