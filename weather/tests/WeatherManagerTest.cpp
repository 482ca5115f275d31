// The weather manager with real files: cyclone files, the time range of forecast and cyclones together,
// the display settings and their Weather.ini section.
#include "devtools/testsupport/TestSupport.h"
#include "platform/vcl/IniFile.h"
#include "weather/GribReader.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherTime.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// Gives every test its own temporary program folder, where the managers keep Weather.ini and the
// tests put their cyclone files. gtest builds a new fixture for each test, so no settings carry
// over from one to the next. Managers are locals of the test bodies and are therefore gone before
// the folder member is destroyed.
class WeatherManagerTest : public testing::Test {
protected:
    // Writes a file into the test's folder and returns its path. Writing the same name again
    // replaces the content, because WriteOnly truncates. The QFile closes as the function returns,
    // so the text is on disk before a manager opens the path.
    QString Write(const char* name, const QByteArray& text)
    {
        const QString path = folder.file(QString::fromLatin1(name));
        QFile f(path);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and does not compile in
        // a function returning QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // A cyclone file with one storm between two moments.
    QString Storm(const char* name, const char* from, const char* to)
    {
        // The two times go in with a single arg call, which fills both places in one pass. They
        // become the start and end of the cyclone time range.
        return Write(name, QStringLiteral("<Cyclones><Cyclone name=\"ALBA\">"
                                          "<Point time=\"%1\" lat=\"10\" lon=\"140\" category=\"3\"/>"
                                          "<Point time=\"%2\" lat=\"12\" lon=\"138\" category=\"3\"/>"
                                          "</Cyclone></Cyclones>")
                               .arg(QLatin1String(from), QLatin1String(to))
                               .toUtf8());
    }
    static QString Text(double t) { return WeatherTimeText(t); }

    testsupport::TempProgramFolder folder;
};

TEST_F(WeatherManagerTest, CycloneFilesAndTheirErrors)
{
    WeatherManager2 m;
    EXPECT_EQ(m.LoadCycloneFile(Write("a.xml", "<Cyclones/>")), E_ABORT) << "before Init";
    ASSERT_EQ(m.Init(nullptr), S_OK);
    struct Case {
        QByteArray text;
        HRESULT result;
        const char* error;
    };
    // Three kinds of outcome: a proper file without cyclones is S_FALSE with no error text; a
    // wrong root element or broken XML is a format error; readable XML with a latitude of 95 or a
    // time that does not parse is a point error.
    const Case cases[] = {
        {"<Cyclones/>", S_FALSE, ""},
        {"<Storms/>", kCycloneFormatWrong, "Wrong format of cyclones data."},
        {"<Cyclones><Cyclone>", kCycloneFormatWrong, "Wrong format of cyclones data."},
        {"<Cyclones><Cyclone name=\"A\"><Point time=\"2026-01-01T00:00:00Z\" lat=\"95\" "
         "lon=\"0\"/></Cyclone></Cyclones>",
         kCyclonePointsWrong, "Wrong point values in cyclones."},
        {"<Cyclones><Cyclone name=\"A\"><Point time=\"soon\" lat=\"5\" lon=\"0\"/></Cyclone></Cyclones>",
         kCyclonePointsWrong, "Wrong point values in cyclones."},
    };
    // One manager takes all the cases in turn, and after each it must hold neither data nor a file
    // name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.constData());
        EXPECT_EQ(m.LoadCycloneFile(Write("c.cyclones.xml", c.text)), c.result);
        EXPECT_EQ(m.GetCycloneError(), QString::fromLatin1(c.error));
        EXPECT_FALSE(m.IsDataLoaded());
        EXPECT_TRUE(m.GetCycloneFile().isEmpty());
    }
    EXPECT_EQ(m.LoadCycloneFile(Write("c.cyclones.xml", "<Cyclones/>")), S_FALSE);
    // Taking the flag also clears it, so the second call answers false without another load in
    // between.
    EXPECT_TRUE(m.TakeNoCyclonesFlag());
    EXPECT_FALSE(m.TakeNoCyclonesFlag()) << "told once";
    // A missing file has its own result and text, apart from the format and point errors.
    EXPECT_EQ(m.LoadCycloneFile(folder.file(QStringLiteral("missing.xml"))), kWeatherFileNotFound);
    EXPECT_EQ(m.GetCycloneError(), QStringLiteral("File is not found."));
}

TEST_F(WeatherManagerTest, TimeRangeOfForecastAndCyclones)
{
    CORVI_REQUIRE_SHARED(gfs, "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2"); // valid 2011-01-15 12:00
    struct Case {
        const char* from;
        const char* to;
        const char* start;
        const char* end;
    };
    // The forecast holds a single moment, 2011-01-15 12:00. In the first case it lies inside the
    // cyclone times, so the joint range equals theirs. Ranges that do not meet are not joined
    // across the gap: the later one wins, which in the last case gives a start equal to the end.
    const Case cases[] = {
        // Overlapping: both together.
        {"2011-01-15T00:00:00Z", "2011-01-16T00:00:00Z", "2011-01-15 00:00 UTC", "2011-01-16 00:00 UTC"},
        // Cyclones after the forecast: the later range.
        {"2011-01-17T00:00:00Z", "2011-01-18T00:00:00Z", "2011-01-17 00:00 UTC", "2011-01-18 00:00 UTC"},
        // Cyclones before it: the forecast's.
        {"2011-01-10T00:00:00Z", "2011-01-11T00:00:00Z", "2011-01-15 12:00 UTC", "2011-01-15 12:00 UTC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // A new manager for each case, so no range or display time is left from the one before.
        WeatherManager2 m;
        ASSERT_EQ(m.Init(nullptr), S_OK);
        ASSERT_EQ(m.LoadForecastFile(gfs), S_OK);
        ASSERT_EQ(m.LoadCycloneFile(Storm("s.cyclones.xml", c.from, c.to)), S_OK);
        double start = 0, end = 0;
        m.GetTimeRange(&start, &end);
        // Compared as text to the minute, not as fractions of a day.
        EXPECT_EQ(Text(start), QLatin1String(c.start));
        EXPECT_EQ(Text(end), QLatin1String(c.end));
        // Pressure, temperature, rain, cloud, ice and wind, the pressure's highs and lows right after it, the
        // alarm zone after the fields, then the two cyclone layers.
        std::vector<std::int32_t> classes(static_cast<std::size_t>(m.GetLayerCount()));
        for (int i = 0; i < m.GetLayerCount(); ++i)
            ASSERT_EQ(m.GetLayerParam(i, &classes[static_cast<std::size_t>(i)]), S_OK);
        // Six fields, the highs and lows, the alarm zone and two cyclone layers make ten. The
        // order among the fields is left open; only class 2 right after class 1 and the last three
        // places are fixed.
        ASSERT_EQ(classes.size(), 10u);
        const auto pressure = std::find(classes.begin(), classes.end(), 1);
        ASSERT_NE(pressure, classes.end());
        EXPECT_EQ(*(pressure + 1), 2);
        EXPECT_EQ(std::vector<std::int32_t>(classes.end() - 3, classes.end()),
                  (std::vector<std::int32_t>{15, 16, 17}));
        // The display time stays inside the range: the ends are taken, a second beyond them is refused.
        const double second = 1.0 / 86400.0;
        ASSERT_EQ(m.SetDisplayTime(end, false), S_OK);
        EXPECT_EQ(m.GetDisplayTime(), end);
        // The start is set last because the check after the two refused times expects to find it
        // still in place.
        ASSERT_EQ(m.SetDisplayTime(start, false), S_OK);
        EXPECT_EQ(m.GetDisplayTime(), start);
        EXPECT_EQ(m.SetDisplayTime(start - second, false), E_INVALIDARG);
        EXPECT_EQ(m.SetDisplayTime(end + second, false), E_INVALIDARG);
        EXPECT_EQ(m.GetDisplayTime(), start) << "a refused time changes nothing";
    }
}

TEST_F(WeatherManagerTest, CycloneDetailsTheFileDoesNotGiveHaveNoLine)
{
    WeatherManager2 m;
    ASSERT_EQ(m.Init(nullptr), S_OK);
    // Only the position and the time: no category, course or winds.
    ASSERT_EQ(m.LoadCycloneFile(Write("bare.cyclones.xml",
                                      "<Cyclones><Cyclone name=\"\">"
                                      "<Point time=\"2026-03-01T00:00:00Z\" lat=\"10\" lon=\"140\"/>"
                                      "<Point time=\"2026-03-02T00:00:00Z\" lat=\"12\" lon=\"138\" "
                                      "course=\"315\"/></Cyclone></Cyclones>")),
              S_OK);
    // At the start of the range the storm stands exactly on its first point, 10 N 140 E, which is
    // the place asked for below. That point has no course; the 315 belongs to the second one and
    // must not show up here.
    double start = 0, end = 0;
    m.GetTimeRange(&start, &end);
    ASSERT_EQ(m.SetDisplayTime(start, false), S_OK);
    std::vector<TWValue> values;
    ASSERT_EQ(m.GetCycloneInfo(10.0, 140.0, &values), S_OK);
    ASSERT_EQ(values.size(), 1u);
    const QString& text = values[0].text;
    EXPECT_TRUE(text.startsWith(QLatin1Char('\n'))) << "neither category nor name: an empty first line";
    EXPECT_TRUE(text.contains(QStringLiteral("Date: ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Course:"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Speed"))) << qPrintable(text);
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
}

// There are two views of time. The GetDisplayTime that fills a pointer, the range start and end
// getters and SetDisplayTime work on the offset clock; the GetDisplayTime that returns a value
// gives the forecast moment, which a change of offset leaves alone.
TEST_F(WeatherManagerTest, TimeOffsetMovesTheTimeControlsViewAndKeepsTheForecastMoment)
{
    WeatherManager2 m;
    EXPECT_EQ(m.SetTimeOffset(0.5, false), E_ABORT) << "before Init";
    ASSERT_EQ(m.Init(nullptr), S_OK);
    double t = 0, start = 0, end = 0;
    EXPECT_EQ(m.GetDisplayTime(&t), E_ABORT) << "nothing loaded";
    EXPECT_EQ(m.GetTimeRangeStart(&t), E_ABORT);
    EXPECT_EQ(m.GetTimeRangeEnd(&t), E_ABORT);
    // With nothing loaded the answer is E_ABORT; E_INVALIDARG is for a time outside a loaded range
    // or a null pointer.
    EXPECT_EQ(m.SetDisplayTime(46000.0, false), E_ABORT);
    ASSERT_EQ(m.LoadCycloneFile(Storm("s.cyclones.xml", "2026-03-01T00:00:00Z", "2026-03-05T12:00:00Z")),
              S_OK);
    EXPECT_EQ(m.GetDisplayTime(nullptr), E_INVALIDARG);
    EXPECT_EQ(m.GetTimeRangeEnd(nullptr), E_INVALIDARG);
    m.GetTimeRange(&start, &end);
    // One day into a range of four and a half, so moving the clock by an hour comes nowhere near
    // either end.
    ASSERT_EQ(m.SetDisplayTime(start + 1.0, false), S_OK);

    const double hour = 1.0 / 24.0;
    ASSERT_EQ(m.SetTimeOffset(hour, false), S_OK);
    EXPECT_EQ(m.GetTimeOffset(), hour);
    ASSERT_EQ(m.GetDisplayTime(&t), S_OK);
    // Compared with a tolerance because the offset is added in floating point; the forecast moment
    // on the next line must match exactly.
    EXPECT_NEAR(t, start + 1.0 + hour, 1e-9) << "one hour later on the offset clock";
    EXPECT_EQ(m.GetDisplayTime(), start + 1.0) << "the same forecast moment";
    ASSERT_EQ(m.GetTimeRangeStart(&t), S_OK);
    EXPECT_NEAR(t, start + hour, 1e-9);
    ASSERT_EQ(m.GetTimeRangeEnd(&t), S_OK);
    EXPECT_NEAR(t, end + hour, 1e-9);
    // Times are given on the offset clock: its range end is taken, a second beyond it is refused.
    ASSERT_EQ(m.SetDisplayTime(end + hour, false), S_OK);
    // Exact on purpose: adding the hour and taking it off again may round, yet the moment must
    // land on the range end itself and not just beside it.
    EXPECT_EQ(m.GetDisplayTime(), end);
    EXPECT_EQ(m.SetDisplayTime(end + hour + 1.0 / 86400.0, false), E_INVALIDARG);
    // Taking the offset back at the range end keeps the last moment; it does not fall an hour short.
    ASSERT_EQ(m.SetTimeOffset(0.0, false), S_OK);
    ASSERT_EQ(m.GetDisplayTime(&t), S_OK);
    EXPECT_EQ(t, end);
    // NaN compares false with everything, so a plain range check can miss it. The refusal must
    // also leave the earlier offset of 0 in place.
    EXPECT_EQ(m.SetTimeOffset(std::nan(""), false), E_INVALIDARG);
    EXPECT_EQ(m.GetTimeOffset(), 0.0);
}

TEST_F(WeatherManagerTest, SettingsSurviveWeatherIni)
{
    {
        // Lives in its own block so that it is gone before the file is inspected; what the second
        // manager knows can then only come from Weather.ini.
        WeatherManager2 m;
        ASSERT_EQ(m.Init(nullptr), S_OK);
        EXPECT_EQ(m.IsParamActive(4), 0) << "a fresh table shows nothing";
        m.SetParamActive(4, 1);
        m.SetParamMetrics(4, 5);
        m.SetParamUnits(4, 32);
        m.SetWindInKnots(true);
    } // saved as it goes
    IniFile ini(folder.file(QStringLiteral("Weather.ini")));
    // One group of keys for each of the 17 classes, numbered from 0, so class 4 is found under the
    // suffix 3.
    EXPECT_EQ(ini.ReadInteger("Weather Params", "NumParams", 0), 17);
    EXPECT_EQ(ini.ReadInteger("Weather Params", "Class3", 0), 4);
    EXPECT_EQ(ini.ReadInteger("Weather Params", "Units3", 0), 32);
    // A group naming no class is dropped; groups past NumParams are not read.
    ini.WriteInteger("Weather Params", "Active4", 1);
    ini.WriteInteger("Weather Params", "NumParams", 4);
    ini.WriteInteger("Weather Params", "NumParams", 4);
    // Group 1 now names a class that does not exist. Its metrics of 3 must go with it and not turn
    // up under class 1, which is checked below.
    ini.WriteInteger("Weather Params", "Class1", 99);
    ini.WriteInteger("Weather Params", "Metrics1", 3);
    WeatherManager2 again;
    // The ini object is still open here, so the test relies on its writes having reached the file
    // already.
    ASSERT_EQ(again.Init(nullptr), S_OK);
    std::int32_t forms = 0, units = 0, metrics1 = 0;
    again.GetParamMetrics(4, &forms);
    again.GetParamUnits(4, &units);
    again.GetParamMetrics(1, &metrics1);
    EXPECT_EQ(forms, 5);
    EXPECT_EQ(units, 32);
    EXPECT_EQ(metrics1, 0);
    EXPECT_TRUE(again.GetWindInKnots());
    EXPECT_EQ(again.IsParamActive(5), 0) << "the fifth group lies past NumParams";
}

} // namespace
