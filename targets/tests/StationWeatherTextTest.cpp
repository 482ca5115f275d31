// The weather grid's rows of a station report: which values are shown, in which words and units, in the
// older and the newer format, and when the report counts as old.
#include "targets/StationWeatherText.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A report with nothing available but its time: each case sets one value.
MetHydroData Empty(bool newer)
{
    // Zero is a real reading in nearly every field, which the label list test below relies on, so
    // zeroing alone would not give an empty report. Each field therefore gets a value that
    // StationWeatherRows turns into no row.
    MetHydroData d{};
    // Shows as "3. 07:05": hour and minute are padded to two digits, the day is not.
    d.day = 3;
    d.hour = 7;
    d.minute = 5;
    d.averageWind = d.windGust = 127;
    d.windDirection = d.gustDirection = 360;
    d.airTemperature = newer ? 1024 : 2047;
    d.humidity = 101;
    d.dewPoint = newer ? 501 : 1023;
    d.airPressure = 511;
    d.pressureTendency = 3;
    // The formats differ in their values for "not available": 127 means no visibility in the newer
    // one but an ordinary 12.7 NM in the older.
    d.visibility = newer ? 127 : 255;
    d.waterLevel = newer ? 4001 : 511;
    d.waterLevelTrend = 3;
    d.surfaceCurrentSpeed = d.current2Speed = d.current3Speed = 255;
    d.surfaceCurrentDirection = d.current2Direction = d.current3Direction = 360;
    d.current2Level = d.current3Level = 31;
    d.waveHeight = d.swellHeight = 255;
    d.wavePeriod = d.swellPeriod = 63;
    d.waveDirection = d.swellDirection = 360;
    d.seaState = 13;
    d.waterTemperature = newer ? 501 : 1023;
    d.precipitation = 7;
    d.salinity = 510;
    d.ice = 3;
    // StationWeatherRows gets nothing but the record, so this letter has to carry the choice of
    // format.
    d.format = newer ? 'A' + 20 : 'A';
    return d;
}

// One change to an otherwise empty report and the single row expected from it. The setter runs on
// a fresh report, so no case depends on another.
struct Case {
    bool newer;
    std::function<void(MetHydroData&)> set;
    const char* label;
    const char* value; // null: no row
};

TEST(StationWeatherTextTest, EachValueShowsInItsWordsOrNotAtAll)
{
    // The numbers pin down offsets and scales. Newer temperatures are signed tenths: 2000 of 11
    // bits is 2000 - 2048 = -48, so -4.8. Older ones have an offset: air (550 - 600) / 10 = -5.0,
    // dew point (350 - 200) / 10 = 15.0, water (250 - 100) / 10 = 15.0. Pressure is 799 + 214 =
    // 1013 in the newer format, 800 + 213 in the older. Newer water levels are (1250 - 1000) / 100
    // = 2.50 m, older ones (80 - 100) / 10 = -2.0 m. Adding 128 to a newer visibility means "or
    // greater".
    const Case cases[] = {
        {true, [](MetHydroData& d) { d.averageWind = 126; }, "Avg. wind speed", "126 kt or greater"},
        {true, [](MetHydroData& d) { d.windGust = 31; }, "Wind gust", "31 kt"},
        {true, [](MetHydroData& d) { d.windDirection = 359; }, "Wind direction", "359 \u00B0"},
        {true, [](MetHydroData& d) { d.airTemperature = 215; }, "Air temperature", "21.5 \u00B0C"},
        {true, [](MetHydroData& d) { d.airTemperature = 2000; }, "Air temperature", "-4.8 \u00B0C"},
        {true, [](MetHydroData& d) { d.airTemperature = 700; }, "Air temperature", nullptr},
        {false, [](MetHydroData& d) { d.airTemperature = 550; }, "Air temperature", "-5.0 \u00B0C"},
        {true, [](MetHydroData& d) { d.humidity = 100; }, "Rel. humidity", "100 %"},
        {true, [](MetHydroData& d) { d.dewPoint = 1000; }, "Dewpoint", "-2.4 \u00B0C"},
        {false, [](MetHydroData& d) { d.dewPoint = 350; }, "Dewpoint", "15.0 \u00B0C"},
        {true, [](MetHydroData& d) { d.airPressure = 0; }, "Air pressure", "799 hPa or less"},
        {true, [](MetHydroData& d) { d.airPressure = 402; }, "Air pressure", "1201 hPa or greater"},
        {true, [](MetHydroData& d) { d.airPressure = 214; }, "Air pressure", "1013 hPa"},
        {true, [](MetHydroData& d) { d.airPressure = 403; }, "Air pressure", nullptr},
        {false, [](MetHydroData& d) { d.airPressure = 213; }, "Air pressure", "1013 hPa"},
        {true, [](MetHydroData& d) { d.pressureTendency = 2; }, "Pressure trend", " increasing"},
        {true, [](MetHydroData& d) { d.visibility = 128 + 100; }, "Visibility", "10.0 NM or greater"},
        {true, [](MetHydroData& d) { d.visibility = 55; }, "Visibility", "5.5 NM"},
        {false, [](MetHydroData& d) { d.visibility = 127; }, "Visibility", "12.7 NM"},
        {true, [](MetHydroData& d) { d.waterLevel = 1250; }, "Water level (incl.tide)", "+2.50 m from chart"},
        {true, [](MetHydroData& d) { d.waterLevel = 950; }, "Water level (incl.tide)", "-0.50 m from chart"},
        {false, [](MetHydroData& d) { d.waterLevel = 80; }, "Water level (incl.tide)", "-2.0 m from chart"},
        {true, [](MetHydroData& d) { d.waterLevelTrend = 1; }, "Water level trend", "decreasing"},
        {true, [](MetHydroData& d) { d.surfaceCurrentSpeed = 251; }, "Surface current", "25.1 kt or greater"},
        {true, [](MetHydroData& d) { d.current2Level = 12; }, "Cur.2 level", "12 m below surface"},
        {true, [](MetHydroData& d) { d.current3Direction = 90; }, "Current 3 dir.", "90 \u00B0"},
        {true, [](MetHydroData& d) { d.waveHeight = 25; }, "Wave height", "2.5 m"},
        {true, [](MetHydroData& d) { d.swellPeriod = 61; }, "Swell period", nullptr},
        {true, [](MetHydroData& d) { d.seaState = 12; }, "Sea state", "12 B"},
        {true, [](MetHydroData& d) { d.waterTemperature = 1000; }, "Water temp.", "-2.4 \u00B0C"},
        {false, [](MetHydroData& d) { d.waterTemperature = 250; }, "Water temp.", "15.0 \u00B0C"},
        {true, [](MetHydroData& d) { d.precipitation = 0; }, "Precipitation", nullptr},
        {true, [](MetHydroData& d) { d.precipitation = 5; }, "Precipitation", "snow"},
        {false, [](MetHydroData& d) { d.precipitation = 0; }, "Precipitation", "liquid"},
        {true, [](MetHydroData& d) { d.salinity = 501; }, "Salinity", "50.1 \u00B0/oo or greater"},
        {true, [](MetHydroData& d) { d.ice = 1; }, "Ice", "Yes"},
    };
    for (const Case& c : cases) {
        MetHydroData d = Empty(c.newer);
        // Checked before the setter runs, so that a second row found later can only come from the
        // one value set.
        ASSERT_EQ(StationWeatherRows(d).size(), 1u) << "only the time of an empty report";
        c.set(d);
        const std::vector<StationWeatherRow> rows = StationWeatherRows(d);
        EXPECT_EQ(rows.front().first, QStringLiteral("Date and time UTC"));
        EXPECT_EQ(rows.front().second, QStringLiteral("3. 07:05"));
        const QString label = QString::fromLatin1(c.label);
        // A case without a value must leave the time row alone; there is no rows[1] to look at
        // then.
        if (c.value == nullptr) {
            EXPECT_EQ(rows.size(), 1u) << c.label;
            continue;
        }
        // ASSERT rather than EXPECT: it leaves the test before rows[1] is read from a list that is
        // too short.
        ASSERT_EQ(rows.size(), 2u) << c.label;
        EXPECT_EQ(rows[1].first, label);
        // The expected values hold the degree sign, which takes more than one byte in UTF-8; the
        // labels are plain ASCII, so Latin-1 will do for them.
        EXPECT_EQ(rows[1].second, QString::fromUtf8(c.value)) << c.label;
    }
}

TEST(StationWeatherTextTest, RowsKeepTheirOrder)
{
    MetHydroData d = Empty(true);
    // Zero is a reading here and gives a row; 3 is the value that gives none.
    d.ice = 0;
    d.averageWind = 10;
    d.seaState = 3;
    const std::vector<StationWeatherRow> rows = StationWeatherRows(d);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].first, QStringLiteral("Avg. wind speed"));
    EXPECT_EQ(rows[2].first, QStringLiteral("Sea state"));
    EXPECT_EQ(rows[3].first, QStringLiteral("Ice"));
}

// The language tables name every row the grid can show, in the grid's order: a report with every value
// lists them all.
TEST(StationWeatherTextTest, TheLabelListHasEveryRowInOrder)
{
    // Not Empty(): the zeros are wanted here, as readings that show their rows.
    MetHydroData d{};
    d.format = 'A' + 20;
    d.pressureTendency = d.waterLevelTrend = 1;
    // In the newer format precipitation 0 gives no row, as the case table above shows, so another
    // value is needed to get this one.
    d.precipitation = 1;
    d.waterLevel = 1000;
    QStringList shown;
    for (const StationWeatherRow& row : StationWeatherRows(d))
        shown << row.first;
    QStringList listed;
    for (const char* label : StationWeatherRowLabels())
        listed << QString::fromLatin1(label);
    // Comparing the whole lists catches a missing label, an extra one and two that are swapped.
    EXPECT_EQ(shown, listed);
}

TEST(StationWeatherTextTest, AReportSevenHoursOldIsOld)
{
    MetHydroData d{};
    d.day = 14;
    d.hour = 20;
    // Only day and hour count, and the limit lies between six and seven hours. From day 14, 20 h,
    // hour 26 is 6 hours later and still current, 27 is 7 and old. Across midnight the result is
    // the same: day 15, 2 h is 24 + 2 - 20 = 6, and 3 h is 7.
    const struct {
        int day, hour;
        bool old;
    } cases[] = {{14, 20, false}, {14, 26, false}, {14, 27, true}, {15, 2, false}, {15, 3, true}};
    for (const auto& c : cases)
        EXPECT_EQ(StationReportIsOld(d, c.day, c.hour), c.old) << c.day << " " << c.hour;
}

} // namespace
