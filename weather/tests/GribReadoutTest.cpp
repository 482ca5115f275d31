// Values read from the shared forecast files at a position, compared with ecCodes' own grib_get at the
// nearest grid point: regular, reduced and Mercator grids; and files the reader refuses.
#include "devtools/testsupport/TestSupport.h"
#include "weather/GribReader.h"
#include "weather/WeatherManager2.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace {

// grib_get's value of a parameter at the grid point nearest to the position; NaN when it cannot run.
double GribGet(const QString& file, const char* shortName, double lat, double lon)
{
    // Runs ecCodes' command-line tool as the independent reference. The -w filter picks the
    // messages by short name, -F prints nine significant digits, and the trailing 1 in -l asks for
    // the nearest grid point alone instead of four.
    QProcess p;
    p.start(QStringLiteral("grib_get"),
            {QStringLiteral("-w"), QStringLiteral("shortName=%1").arg(QLatin1String(shortName)),
             QStringLiteral("-F"), QStringLiteral("%.9g"), QStringLiteral("-l"),
             QStringLiteral("%1,%2,1").arg(lat).arg(lon), file});
    // Waits without a time limit. A tool that fails to start and one that ends with an error both
    // give NaN, so a caller has one thing to check.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return std::nan("");
    bool ok = false;
    // The whole output must be one number. If several messages match the short name, the text
    // holds several values, the conversion fails and the result is NaN.
    const double v = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? v : std::nan("");
}

// Files read once for the whole suite (the Mercator grid has four and a half million points).
const std::vector<WeatherGrid>& Grids(const QString& file)
{
    // Callers keep pointers into these vectors across later calls. That works because a std::map
    // never moves its entries when others are added.
    static std::map<QString, std::vector<WeatherGrid>> read;
    auto it = read.find(file);
    if (it == read.end()) {
        std::vector<WeatherGrid> grids;
        // A fatal assertion cannot be used in a function that returns a value, so a failed read is
        // only reported here. Its result is cached like any other, and the file is not read a
        // second time.
        EXPECT_EQ(ReadGribFile(QFile::encodeName(file).toStdString(), grids), S_OK) << qPrintable(file);
        it = read.emplace(file, std::move(grids)).first;
    }
    return it->second;
}

// The first grid of that class and metric, whatever its time, or null when there is none. The
// pointer goes into the caller's vector, so it must not outlive it.
const WeatherGrid* Only(const std::vector<WeatherGrid>& grids, int c, int metric)
{
    for (const WeatherGrid& g : grids)
        if (g.paramClass == c && g.metric == metric)
            return &g;
    return nullptr;
}

// One position in one field, named twice: shortName is for grib_get, paramClass and metric are for
// the reader. Both must mean the same field, or the test compares unrelated values.
struct Case {
    const char* file;
    const char* shortName;
    int paramClass, metric;
    double lat, lon;
};

// Longitudes come both as negative degrees west and as values up to 360 (359.6), so the lookup has
// to accept either convention.
const Case kCases[] = {
    {"grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2", "prmsl", 1, 5, 60.3, 5.1},
    {"grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2", "prmsl", 1, 5, -47.9, 171.2},
    {"grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2", "2t", 3, 11, 12.6, -63.9},
    {"grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2", "prmsl", 1, 5, 89.4, -100.0},
    {"grib/pygrib/regular_latlon_surface.grib2", "2t", 3, 11, 41.1, 12.9},
    {"grib/cfgrib/regular_ll_msl.grib", "prmsl", 1, 5, -33.4, 359.6},
    {"grib/pygrib/reduced_latlon_surface.grib2", "swh", 10, 25, 45.2, -20.7},
    {"grib/pygrib/reduced_latlon_surface.grib2", "swh", 10, 25, -52.35, 101.17},
    {"grib/pygrib/reduced_latlon_surface.grib2", "swh", 10, 25, 70.9, 3.3},
    {"grib/cfgrib/ds.waveh.5.grib", "shww", 9, 25, 20.3, -140.7},
    {"grib/cfgrib/ds.waveh.5.grib", "shww", 9, 25, 40.13, 160.77},
};

TEST(GribReadout, NearestValueMatchesGribGet)
{
    if (QStandardPaths::findExecutable(QStringLiteral("grib_get")).isEmpty())
        GTEST_SKIP() << "grib_get not installed";
    if (testsupport::SharedDataDir().isEmpty())
        GTEST_SKIP() << "shared data not present";
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.shortName << " at " << c.lat << ", " << c.lon);
        // A shared file that is not there skips its own cases only; the other files are still
        // compared.
        const QString file = testsupport::SharedDataFile(QString::fromLatin1(c.file));
        if (file.isEmpty())
            continue;
        const WeatherGrid* g = Only(Grids(file), c.paramClass, c.metric);
        ASSERT_NE(g, nullptr);
        const double expected = GribGet(file, c.shortName, c.lat, c.lon);
        // NaN means that the reference could not be read. It has to stop the test here, or the
        // land branch below could not be told from a failed grib_get.
        ASSERT_FALSE(std::isnan(expected));
        const double got = g->ValueAt(c.lat, c.lon);
        // The reader marks a missing value with NaN, grib_get prints 9999. Elsewhere the tolerance
        // is relative, about 1 Pa at 101000 Pa, but never tighter than 1e-5, so that values near
        // zero do not demand more than the printed digits hold.
        if (expected == 9999) // grib_get's missing value: land of a wave field
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_NEAR(got, expected, 1e-5 * std::max(1.0, std::abs(expected)));
    }
}

TEST(GribReadout, WindSpeedAndDirectionFromTheComponents)
{
    CORVI_REQUIRE_SHARED(file, "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2");
    if (QStandardPaths::findExecutable(QStringLiteral("grib_get")).isEmpty())
        GTEST_SKIP() << "grib_get not installed";
    // The reference has only the two wind components under these names; speed (metric 15) and
    // direction (metric 14) are separate grids of class 4 on the reader's side.
    const WeatherGrid* speed = Only(Grids(file), 4, 15);
    const WeatherGrid* direction = Only(Grids(file), 4, 14);
    ASSERT_TRUE(speed && direction);
    for (auto [lat, lon] : {std::pair{60.3, 5.1}, std::pair{-40.2, -30.8}, std::pair{15.0, 120.4}}) {
        // u is the part of the wind towards the east, v the part towards the north. If grib_get
        // fails, the NaN makes both comparisons below fail, so no separate check is needed.
        const double u = GribGet(file, "10u", lat, lon), v = GribGet(file, "10v", lat, lon);
        EXPECT_NEAR(speed->ValueAt(lat, lon), std::hypot(u, v), 1e-4);
        // Where the wind comes from: a wind blowing towards the north-east comes from the south-west.
        double from = std::atan2(-u, -v) * 180.0 / 3.14159265358979323846;
        // atan2 gives -180 to 180 degrees, while directions count from 0 to 360. With u = v = 10
        // it returns -135, which becomes 225, the south-west.
        if (from < 0)
            from += 360.0;
        // The difference is taken on a straight line and not around the circle: 359.9995 and
        // 0.0005 would count as far apart. Positions added above should not have a wind from
        // almost due north.
        EXPECT_NEAR(direction->ValueAt(lat, lon), from, 1e-3);
    }
}

// grib_get's values at the four grid points nearest to the position; empty when it cannot run.
std::vector<double> GribGetFour(const QString& file, const char* shortName, double lat, double lon)
{
    // The same call as in GribGet except for the trailing 4, which asks for the four surrounding
    // grid points.
    QProcess p;
    p.start(QStringLiteral("grib_get"),
            {QStringLiteral("-w"), QStringLiteral("shortName=%1").arg(QLatin1String(shortName)),
             QStringLiteral("-F"), QStringLiteral("%.9g"), QStringLiteral("-l"),
             QStringLiteral("%1,%2,4").arg(lat).arg(lon), file});
    std::vector<double> out;
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return out;
    // Line ends and runs of blanks are first folded into single blanks, so it does not matter how
    // the tool spreads the four values over lines.
    for (const QString& word : QString::fromLatin1(p.readAllStandardOutput())
                                   .simplified()
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back(word.toDouble());
    return out;
}

// Fills and lines take values between the grid points: inside the range of the four around the position,
// and the grid value itself on a grid point.
TEST(GribReadout, InterpolatedValueLiesBetweenTheFourGridPointsAround)
{
    if (QStandardPaths::findExecutable(QStringLiteral("grib_get")).isEmpty())
        GTEST_SKIP() << "grib_get is not installed";
    const Case cases[] = {
        {"grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2", "prmsl", 1, 5, 60.3, 5.1},
        {"grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2", "2t", 3, 11, 12.6, -63.9},
        {"grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2", "prmsl", 1, 5, -47.9, 178.9},
        {"grib/pygrib/regular_latlon_surface.grib2", "2t", 3, 11, 41.1, 12.9},
    };
    for (const Case& c : cases) {
        CORVI_REQUIRE_SHARED(file, c.file);
        const WeatherGrid* g = Only(Grids(file), c.paramClass, c.metric);
        ASSERT_NE(g, nullptr) << c.file;
        const std::vector<double> four = GribGetFour(file, c.shortName, c.lat, c.lon);
        // Anything but four values means a failed call or more than one matching message. Stopping
        // here also keeps the iterators below from pointing into an empty vector.
        ASSERT_EQ(four.size(), 4u) << c.file;
        const double v = g->Interpolated(c.lat, c.lon);
        // A weighted mean with weights between 0 and 1 cannot leave the range of its inputs. The
        // 1e-3 on each side only absorbs rounding.
        const auto [lo, hi] = std::minmax_element(four.begin(), four.end());
        EXPECT_GE(v, *lo - 1e-3) << c.shortName << " at " << c.lat << "," << c.lon;
        EXPECT_LE(v, *hi + 1e-3) << c.shortName << " at " << c.lat << "," << c.lon;
        // Nearest gives an index into lat, lon and value, or a negative number when the grid does
        // not cover the position. It must be checked before it is used as an index.
        const long at = g->Nearest(c.lat, c.lon);
        ASSERT_GE(at, 0);
        // Asked at the exact coordinates of a grid point, the neighbours must have no weight left,
        // hence the comparison to within a few units in the last place.
        EXPECT_DOUBLE_EQ(g->Interpolated(g->lat[at], g->lon[at]), g->value[at]);
    }
    // Where the nearest point of a wave field has no value (land), the fill leaves a hole.
    CORVI_REQUIRE_SHARED(waves, "grib/pygrib/reduced_latlon_surface.grib2");
    // Two places in one field: a point on land must stay NaN and not be filled from the sea around
    // it, while the open Atlantic must have a value.
    const WeatherGrid* swh = Only(Grids(waves), 10, 25);
    ASSERT_NE(swh, nullptr);
    EXPECT_TRUE(std::isnan(swh->Interpolated(48.0, 2.0))) << "inland France";
    EXPECT_FALSE(std::isnan(swh->Interpolated(45.2, -20.7)));
}

// A regional grid has values only over its own area and about one grid step around it; a global grid has
// them everywhere, across its seam at the zero meridian and at the poles.
TEST(GribReadout, ValuesOnlyWithinTheGridsArea)
{
    const struct {
        const char* file;
        int paramClass, metric;
        double lat, lon;
        // Whether the grid should answer at all. With a 2 degree step and an upper edge at 60 N,
        // 61.0 is half a step outside and still covered, but 64.0 is two steps outside and is not.
        bool covered;
    } cases[] = {
        // 2 degree grid over 0..30 E, 0..60 N.
        {"grib/pygrib/regular_latlon_surface.grib2", 3, 11, 41.1, 12.9, true},
        {"grib/pygrib/regular_latlon_surface.grib2", 3, 11, 59.0, 29.0, true},
        {"grib/pygrib/regular_latlon_surface.grib2", 3, 11, 61.0, 15.0, true},
        {"grib/pygrib/regular_latlon_surface.grib2", 3, 11, 64.0, 15.0, false},
        {"grib/pygrib/regular_latlon_surface.grib2", 3, 11, 30.0, 34.0, false},
        {"grib/pygrib/regular_latlon_surface.grib2", 3, 11, -5.0, 15.0, false},
        {"grib/pygrib/regular_latlon_surface.grib2", 3, 11, 30.0, -150.0, false},
        // Mercator grid from 129.9 E eastwards over the date line to 10.7 E, 30.4 S to 80 N.
        {"grib/cfgrib/ds.waveh.5.grib", 9, 25, 20.3, -140.7, true},
        {"grib/cfgrib/ds.waveh.5.grib", 9, 25, 40.0, 100.0, false},
        {"grib/cfgrib/ds.waveh.5.grib", 9, 25, -45.0, -140.0, false},
        // Global grids.
        {"grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2", 1, 5, 1.2, 358.9, true},
        {"grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2", 1, 5, -1.2, -0.4, true},
        {"grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2", 1, 5, 89.9, 100.0, true},
        {"grib/cfgrib/regular_ll_msl.grib", 1, 5, -89.8, 179.7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " at " << c.lat << ", " << c.lon);
        CORVI_REQUIRE_SHARED(file, c.file);
        const WeatherGrid* g = Only(Grids(file), c.paramClass, c.metric);
        ASSERT_NE(g, nullptr);
        // All three lookups must agree about the border: a negative index from Nearest goes with
        // NaN from ValueAt and from Interpolated. Land in a wave field is NaN too, so a covered
        // position there has to be at sea.
        EXPECT_EQ(g->Nearest(c.lat, c.lon) >= 0, c.covered);
        EXPECT_EQ(std::isnan(g->ValueAt(c.lat, c.lon)), !c.covered);
        EXPECT_EQ(std::isnan(g->Interpolated(c.lat, c.lon)), !c.covered);
    }
}

TEST(GribReadout, ManagerReadsOutInDisplayUnits)
{
    CORVI_REQUIRE_SHARED(file, "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2");
    testsupport::TempProgramFolder folder;
    WeatherManager2 m;
    ASSERT_EQ(m.Init(nullptr), S_OK);
    ASSERT_EQ(m.LoadForecastFile(file), S_OK);
    EXPECT_TRUE(m.IsDataLoaded());
    // The value in Pa straight from the reader is the reference; the manager's texts are then
    // checked for unit and rounding alone.
    const double pa = Only(Grids(file), 1, 5)->ValueAt(60.3, 5.1);
    std::vector<TWValue> values;
    ASSERT_EQ(m.GetCycloneInfo(60.3, 5.1, &values), S_OK);
    // Keyed by class, so the last value of a class wins. A class that is absent yields an empty
    // text, which fails the comparison instead of crashing.
    std::map<int, QString> byClass;
    for (const TWValue& v : values)
        byClass[v.paramClass] = v.text;
    // For example 101300 Pa is shown as "1013.0 hPa", always with one decimal.
    EXPECT_EQ(byClass[1], QStringLiteral("%1 hPa").arg(pa / 100.0, 0, 'f', 1));
    EXPECT_TRUE(byClass[4].endsWith(QStringLiteral("\u00B0"))) << "wind with its direction: " << qPrintable(byClass[4]);
    ASSERT_EQ(m.SetParamUnits(1, 2), S_OK); // mmHg
    ASSERT_EQ(m.GetCycloneInfo(60.3, 5.1, &values), S_OK);
    // Takes the first pressure entry. The vector still held the hPa texts before the second call,
    // so this also requires GetCycloneInfo to replace the contents and not append to them.
    const auto pressure = std::find_if(values.begin(), values.end(), [](const TWValue& v) { return v.paramClass == 1; });
    ASSERT_NE(pressure, values.end());
    // 101300 Pa times 0.00750062 is 759.81, shown as "759.8 mmHg".
    EXPECT_EQ(pressure->valueText, QStringLiteral("%1 mmHg").arg(pa * 0.00750062, 0, 'f', 1));
}

TEST(GribReadout, DamagedAndForeignFilesAreRefused)
{
    testsupport::TempProgramFolder folder;
    const QString text = folder.file(QStringLiteral("notes.grb"));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("not a forecast at all\n");
    t.close();
    const QString empty = folder.file(QStringLiteral("empty.grib2"));
    // Opening for writing creates the file with no bytes in it, and the temporary QFile closes it
    // at the end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    struct Bad {
        QString path;
        HRESULT code;
    };
    // A file that does not exist has its own code, so that the user can be told apart a wrong path
    // and a file that is there but unreadable.
    std::vector<Bad> bad = {{folder.file(QStringLiteral("missing.grib2")), kWeatherFileNotFound},
                            {text, kWeatherFileCorrupt},
                            {empty, kWeatherFileCorrupt}};
    const QString good =
        testsupport::SharedDataFile(QStringLiteral("grib/pygrib/regular_latlon_surface.grib2"));
    // The damaged copies are made from a real forecast. Without the shared data the three files
    // above are still tested.
    if (!good.isEmpty()) {
        QFile g(good);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        const QByteArray bytes = g.readAll();
        const QString cut = folder.file(QStringLiteral("cut.grib2"));
        QFile c(cut);
        ASSERT_TRUE(c.open(QIODevice::WriteOnly));
        // The first half keeps a genuine beginning, so the reader has to notice that the data ends
        // too early.
        c.write(bytes.left(bytes.size() / 2));
        c.close();
        const QString flipped = folder.file(QStringLiteral("flipped.grib2"));
        // The bytes are shared until the first write through f, which then gets its own copy; the
        // original stays unchanged.
        QByteArray f = bytes;
        f[8] = 'X'; // GRIB edition byte
        QFile fl(flipped);
        ASSERT_TRUE(fl.open(QIODevice::WriteOnly));
        fl.write(f);
        fl.close();
        bad.push_back({cut, kWeatherFileCorrupt});
        bad.push_back({flipped, kWeatherFileCorrupt});
    }
    // One manager takes all the bad files in turn, so each refusal must leave it as empty as it
    // was before.
    WeatherManager2 m;
    ASSERT_EQ(m.Init(nullptr), S_OK);
    for (const Bad& b : bad) {
        SCOPED_TRACE(qPrintable(b.path));
        std::vector<WeatherGrid> grids;
        EXPECT_EQ(ReadGribFile(QFile::encodeName(b.path).toStdString(), grids), b.code);
        // A refused file must not leave behind grids that were read before the damage was met.
        EXPECT_TRUE(grids.empty());
        EXPECT_EQ(m.LoadForecastFile(b.path), b.code);
        // The manager passes on the reader's code and keeps the matching text, but neither data
        // nor a file name.
        EXPECT_EQ(m.GetForecastError(), QString::fromLatin1(WeatherLoadErrorText(b.code)));
        EXPECT_FALSE(m.IsDataLoaded());
        EXPECT_TRUE(m.GetForecastFile().isEmpty());
    }
}

} // namespace
