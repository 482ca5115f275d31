// The weather layer drawn through a projection turned like a course-up or head-up chart: wind barbs keep
// pointing where the wind comes from on the turned chart; the alarm zone drawn in the forms its display
// settings choose.
#include "devtools/testsupport/TestSupport.h"
#include "platform/vcl/IniFile.h"
#include "weather/GribReader.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherParams.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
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

// The whole world between 80N and 80S at half a degree a pixel.
WeatherProjection Flat()
{
    WeatherProjection p;
    p.toGeo = [](int x, int y, double& la, double& lo) {
        la = 80.0 - y * 0.5;
        lo = -180.0 + x * 0.5;
        return true;
    };
    p.toScreen = [](double la, double lo, double& x, double& y) {
        x = (lo - -180.0) / 0.5;
        y = (80.0 - la) / 0.5;
        return true;
    };
    return p;
}

int InkNear(const QImage& image, QPoint at, int d)
{
    int n = 0;
    for (int y = at.y() - d; y <= at.y() + d; ++y)
        for (int x = at.x() - d; x <= at.x() + d; ++x)
            n += image.valid(x, y) && qAlpha(image.pixel(x, y)) > 0;
    return n;
}

// Wind speed above 10 m/s over the GFS forecast: grid places whose neighbours within three degrees all
// have more than 11 m/s are inside the zone, those with less than 9 m/s all round outside; a symbol place
// is inside when its nearest grid point has more than 10 m/s.
TEST(WeatherLayer, AlarmZoneDrawnInTheFormsOfItsDisplaySettings)
{
    CORVI_REQUIRE_SHARED(gfs, "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2");
    testsupport::TempProgramFolder folder;
    {
        IniFile ini(folder.file(QStringLiteral("Weather.ini")));
        ini.WriteString("Alarm Conditions", "NumSets", "1");
        ini.WriteString("Alarm Conditions", "Set0", "1;4,15,1,10.000000,128;");
    }
    WeatherManager2 m;
    ASSERT_EQ(m.Init(nullptr), S_OK);
    ASSERT_EQ(m.LoadForecastFile(gfs), S_OK);
    ASSERT_EQ(m.GetAlarmZoneText(), "4,15,>,10.000000");
    m.ShowOverlay();
    std::vector<WeatherGrid> grids;
    ASSERT_EQ(ReadGribFile(QFile::encodeName(gfs).toStdString(), grids), S_OK);
    const WeatherGrid* speed = FieldAt(grids, 4, 15, m.GetDisplayTime());
    ASSERT_NE(speed, nullptr);

    const QSize size(720, 320);
    const WeatherProjection flat = Flat();
    const QRect legend(0, size.height() - 40, 250, 40);
    struct Place {
        QPoint at;
        bool inside;
    };
    std::vector<Place> places, symbols;
    for (std::size_t i = 0; i < speed->value.size(); ++i) {
        bool above = true, below = true;
        for (std::size_t j = 0; j < speed->value.size(); ++j)
            if (std::abs(speed->lat[j] - speed->lat[i]) <= 3 &&
                std::abs(std::remainder(double(speed->lon[j]) - speed->lon[i], 360.0)) <= 3) {
                above = above && speed->value[j] > 11.0;
                below = below && speed->value[j] < 9.0;
            }
        double x = 0, y = 0;
        flat.toScreen(speed->lat[i], std::remainder(double(speed->lon[i]), 360.0), x, y);
        const QPoint at(int(std::lround(x)), int(std::lround(y)));
        if ((above || below) && QRect(QPoint(4, 4), size - QSize(8, 8)).contains(at) && !legend.contains(at))
            places.push_back({at, above});
    }
    for (int y = 28; y < size.height(); y += 56)
        for (int x = 28; x < size.width(); x += 56) {
            double la = 0, lo = 0;
            flat.toGeo(x, y, la, lo);
            std::size_t nearest = 0;
            double best = 1e9;
            for (std::size_t j = 0; j < speed->value.size(); ++j) {
                const double c = std::sin(la * kPi / 180) * std::sin(speed->lat[j] * kPi / 180) +
                                 std::cos(la * kPi / 180) * std::cos(speed->lat[j] * kPi / 180) *
                                     std::cos((lo - speed->lon[j]) * kPi / 180);
                const double d = std::acos(std::clamp(c, -1.0, 1.0));
                if (d < best) {
                    best = d;
                    nearest = j;
                }
            }
            if (!legend.contains(QPoint(x, y)))
                symbols.push_back({QPoint(x, y), speed->value[nearest] > 10.0});
        }
    ASSERT_GT(std::count_if(places.begin(), places.end(), [](const Place& p) { return p.inside; }), 3);
    ASSERT_GT(std::count_if(places.begin(), places.end(), [](const Place& p) { return !p.inside; }), 3);
    ASSERT_GT(std::count_if(symbols.begin(), symbols.end(), [](const Place& p) { return p.inside; }), 0);

    struct Case {
        const char* what;
        int active, metrics;
        bool area, points;
    } cases[] = {
        {"area fill", 1, kFormArea, true, false},
        {"point symbols", 1, kFormPoints, false, true},
        {"lines are no form of the zone", 1, kFormLines, false, false},
        {"switched off", 0, kFormArea | kFormPoints, false, false},
    };
    for (int c = 1; c <= 17; ++c)
        m.SetParamActive(c, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.SetParamActive(15, c.active);
        ASSERT_EQ(m.SetParamMetrics(15, c.metrics), S_OK);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        m.Draw(&p, size, flat);
        p.end();
        image.save(QDir(testsupport::TestOutputDir())
                       .filePath(QStringLiteral("weather_alarm_zone_%1.png").arg(c.metrics + 8 * c.active)));
        if (!c.points) {
            for (const Place& place : places)
                EXPECT_EQ(qAlpha(image.pixel(place.at)) > 0, c.area && place.inside)
                    << place.at.x() << "," << place.at.y();
        }
        if (!c.area) {
            for (const Place& s : symbols)
                EXPECT_EQ(InkNear(image, s.at, 9) > 20, c.points && s.inside) << s.at.x() << "," << s.at.y();
        }
    }
}

} // namespace
