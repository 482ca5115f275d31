// How the file list shows a downloaded data set: its age by start date (or send time), the darker odd
// rows, and the kind of file by its extension.
#include "weatherdl/WeatherFileList.h"

#include "senc/SdkVersions.h"
#include "weather/WeatherRequestFiles.h"

#include <gtest/gtest.h>

namespace {

// Checks the pure display rules of the file list, without touching files: age from a date and a
// period, row colour from the row number, and kind from the extension. With a start of 1000 and a
// period of 10, a set is Current up to 1005, Ageing up to 1010 and Expired after that. Only the
// test of kinds depends on shared state, the global chart kit version.
TEST(WeatherFileList, AgeFollowsHalfAndWholePeriod)
{
    struct Case {
        double start, sent;
        int period;
        double now;
        WeatherFileAge age;
    };
    // The last row was sent at day 1 and would be long expired by that date, so the start date
    // must win. Its age of 1.6 days lies between 1.5 and 3.
    const Case cases[] = {
        {1000, 999, 10, 1004, WeatherFileAge::Current},
        {1000, 999, 10, 1005, WeatherFileAge::Current}, // half the period exactly: not yet ageing
        {1000, 999, 10, 1006, WeatherFileAge::Ageing},
        {1000, 999, 10, 1010, WeatherFileAge::Ageing},
        {1000, 999, 10, 1011, WeatherFileAge::Expired},
        {-1.0, 1000, 10, 1006, WeatherFileAge::Ageing}, // no start date: aged by the send time
        {-1.0, 1000, 10, 1004, WeatherFileAge::Current},
        {1000, 1, 3, 1001.6, WeatherFileAge::Ageing},    // an odd period halves to 1.5 days
    };
    for (const Case& c : cases) {
        WeatherFileInfo f;
        f.StartDate = c.start;
        f.SendTime = c.sent;
        f.Period = c.period;
        EXPECT_EQ(WeatherFileAgeAt(f, c.now), c.age) << c.start << " " << c.now;
    }
    // StartDate keeps its unset value of -1 at first, so the send time is shown until a start date
    // is given.
    WeatherFileInfo unknown;
    unknown.SendTime = 1000;
    EXPECT_EQ(WeatherFileListDate(unknown), 1000);
    unknown.StartDate = 1002;
    EXPECT_EQ(WeatherFileListDate(unknown), 1002);
}

TEST(WeatherFileList, OddRowsAreDarkerWithChannelsFlooredAtZero)
{
    EXPECT_EQ(WeatherFileRowBrush(QColor(100, 50, 20), 2), QColor(100, 50, 20));
    // Odd rows lose 13 in each channel: 100, 50, 20 become 87, 37, 7. In the next check 10 - 13
    // would be negative and is held at 0.
    EXPECT_EQ(WeatherFileRowBrush(QColor(100, 50, 20), 1), QColor(87, 37, 7));
    EXPECT_EQ(WeatherFileRowBrush(QColor(10, 13, 255), 3), QColor(0, 0, 242));
}

TEST(WeatherFileList, KindByExtensionAndChartKit)
{
    struct Case {
        const char* path;
        WeatherFileKindOf kind;
    };
    const Case cases[] = {
        {"/w/2008-10-18_12-00-00_North Sea.prognosis.grb", WeatherFileKindOf::Forecast},
        {"C:\\w\\a.GRB", WeatherFileKindOf::Forecast},
        {"/w/a.cyclones.xml", WeatherFileKindOf::Cyclones},
        {"/w/a.grb2", WeatherFileKindOf::Forecast},
        {"/w/a.GRIB2", WeatherFileKindOf::Forecast},
        {"/w/a.grib.txt", WeatherFileKindOf::Other},
        {"/w/a.prognosis.grb.old", WeatherFileKindOf::Other},
        {"/w.grb/folder", WeatherFileKindOf::Other},
        {"/w/REQ-1", WeatherFileKindOf::Other},
    };
    // The version is global, so it is put back after the loop. The checks inside are EXPECTs,
    // which do not leave the test early and skip that.
    const int saved = sdkVersions.ChartKitVersion;
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(WeatherFileKind(path), c.kind) << c.path;
        sdkVersions.ChartKitVersion = 402;
        EXPECT_EQ(IsForecastToLoad(path), c.kind == WeatherFileKindOf::Forecast) << c.path;
        sdkVersions.ChartKitVersion = kDatabaseChartKitVersion;
        // From the database version on, every path counts as a forecast to load, even a cyclone
        // file or one of kind Other. With 402 only the kind Forecast does.
        EXPECT_TRUE(IsForecastToLoad(path)) << c.path;
    }
    sdkVersions.ChartKitVersion = saved;
}

} // namespace
