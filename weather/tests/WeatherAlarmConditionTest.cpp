// The weather alarm conditions: stored set texts read and written, display texts, the alarm expression in
// native units, the parameters a forecast offers, and the expression evaluated over the shared GFS forecast.
#include "devtools/testsupport/TestSupport.h"
#include "platform/vcl/IniFile.h"
#include "weather/GribReader.h"
#include "weather/WeatherAlarmCondition.h"
#include "weather/WeatherAlarmExpression.h"
#include "weather/WeatherManager2.h"

#include <QFile>

#include <clocale>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// A stored text and what reading it should give. The enabled flag and the number of terms are
// compared only where ok is true.
struct SetCase {
    const char* stored;
    bool ok;
    bool enabled;
    std::size_t terms;
    const char* written; // Format after reading; null: same as stored
};

// A text is a switch followed by terms of class, metric, comparison, value and unit, each closed
// by a semicolon. Empty terms are passed over, an unknown comparison such as 9 is kept, and a
// switch of 2 reads as off and is written as 0. A class and metric that do not exist together,
// like 4,16, refuse the whole text.
const SetCase kSetCases[] = {
    {"1;4,15,1,25.000000,32;", true, true, 1, nullptr},
    // A comma inside the value makes a sixth field, which is ignored.
    {"1;4,15,1,25,5000000,32;", true, true, 1, "1;4,15,1,25.000000,5000000;"},
    {"0;;4,15,2,10.000000,128;;", true, false, 1, "0;4,15,2,10.000000,128;"},
    {"1;", true, true, 0, ""},
    {"2;4,15,1,1.000000,32;", true, false, 1, "0;4,15,1,1.000000,32;"},
    {"1;4,15,9,25.000000,32;", true, true, 1, nullptr},
    {"1;4,15,1,25.000000,32;10,25,1,4.000000,1024;", true, true, 2, nullptr},
    {"1;4,16,1,1.000000,32;", false, true, 0, nullptr},
    {"x;4,15,1,1.000000,32;", false, false, 0, nullptr},
    {"-1;4,15,1,1.000000,32;", false, false, 0, nullptr},
    {"1;4,15,1,abc,32;", false, true, 0, nullptr},
    {"1;4,15,1,1.0;", false, true, 0, nullptr},
    {"1;4,-1,1,1.0,32;", false, true, 0, nullptr},
};

TEST(WeatherAlarmCondition, StoredSetTextsReadAndWriteBack)
{
    TWAlarmCondition c;
    for (const SetCase& k : kSetCases) {
        SCOPED_TRACE(k.stored);
        TWAlarmSet set;
        // Terms get their names from the condition that owns the set, so the owner has to be there
        // before Parse.
        set.owner = &c;
        EXPECT_EQ(set.Parse(k.stored), k.ok);
        // A refused text leaves nothing worth comparing.
        if (!k.ok)
            continue;
        EXPECT_EQ(set.enabled, k.enabled);
        ASSERT_EQ(set.terms.size(), k.terms);
        EXPECT_EQ(set.Format(), k.written ? std::string(k.written) : std::string(k.stored));
        if (k.terms) {
            // Holds because every readable case with terms begins with class 4, metric 15; a new
            // case has to do the same.
            EXPECT_EQ(set.terms[0].name, "Wind Speed");
        }
    }
    // The same text is accepted above; only the owner is missing here.
    TWAlarmSet orphan;
    EXPECT_FALSE(orphan.Parse("1;4,15,1,25.000000,32;"));
    TWAlarmSet tooLong;
    tooLong.owner = &c;
    // Empty terms alone are no reason to refuse, as the cases above show, so it is the length of
    // 4102 characters that must be rejected.
    EXPECT_FALSE(tooLong.Parse("1;" + std::string(4100, ';')));
}

TEST(WeatherAlarmCondition, StoredTextsAreTheSameUnderACommaLocale)
{
    // Copied into a string because the pointer from setlocale may be overwritten by the next call.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // Changes the number format of the whole process. Under it the C library would read 2.5 as 2
    // and write a decimal comma, which the stored format takes for the next field.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    TWAlarmCondition c;
    TWAlarmSet set;
    set.owner = &c;
    // Not a fatal assertion: leaving here would keep the German format for all the tests that
    // follow.
    EXPECT_TRUE(set.Parse("1;4,15,1,2.500000,32;"));
    const std::string written = set.Format();
    // Restored before the comparison, so that a failure cannot carry the locale any further.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(written, "1;4,15,1,2.500000,32;");
}

TEST(WeatherAlarmCondition, LoadStopsAtTheFirstUnreadableSetAndSaveCountsEverySet)
{
    testsupport::TempProgramFolder folder;
    const QString ini = folder.file(QStringLiteral("Weather.ini"));
    {
        IniFile f(ini);
        f.WriteString("Alarm Conditions", "NumSets", "3");
        f.WriteString("Alarm Conditions", "Set0", "1;4,15,1,25.000000,32;");
        // Class 4 has no metric 16, so this set cannot be read. The one after it is in order,
        // which shows that loading stops here and does not merely skip.
        f.WriteString("Alarm Conditions", "Set1", "1;4,16,1,1.000000,32;");
        f.WriteString("Alarm Conditions", "Set2", "1;1,5,2,990.000000,1;");
        f.WriteString("Weather Params", "Keep", "1");
    }
    TWAlarmCondition c;
    EXPECT_EQ(c.Load(ini), S_OK);
    // One set out of three, and Load still reports success.
    ASSERT_EQ(c.sets.size(), 1u);
    EXPECT_TRUE(c.sets[0].enabled) << "nothing is switched off before a forecast is loaded";
    // Without a forecast no parameter is known to be available, so the set is incomplete, yet it
    // keeps its switch.
    EXPECT_FALSE(c.sets[0].complete);
    c.AddSet(); // a set without terms: counted, not written
    EXPECT_EQ(c.Save(ini), S_OK);
    const IniFile f(ini);
    // The count is now 2 and no longer the 3 that the file began with.
    EXPECT_EQ(f.ReadString("Alarm Conditions", "NumSets", ""), "2");
    EXPECT_EQ(f.ReadString("Alarm Conditions", "Set0", ""), "1;4,15,1,25.000000,32;");
    // Saving must leave the other sections of the shared settings file alone.
    EXPECT_EQ(f.ReadString("Weather Params", "Keep", ""), "1");

    // No section: the sets in memory stay.
    TWAlarmCondition other;
    other.AddSet();
    EXPECT_EQ(other.Load(folder.file(QStringLiteral("none.ini"))), S_OK);
    EXPECT_EQ(other.sets.size(), 1u);
}

TEST(WeatherAlarmCondition, DisplayTextsAndExpression)
{
    TWAlarmCondition c;
    // Class 10 is left out on purpose: the last case then shows how a term looks when the forecast
    // lacks its parameter.
    c.SetAvailableClasses({1, 4, 3});
    struct Case {
        std::int32_t type, metric, comparison;
        double value;
        std::int32_t unit;
        const char* display;
        const char* expression;
    };
    const Case cases[] = {
        {4, 15, 1, 25, 32, "Wind Speed above 25 kn", "4,15,>,12.869748"},
        {4, 15, 1, 6, 256, "Wind Speed above 6 bft", "4,15,>,13.850000"},
        {4, 15, 2, 6, 256, "Wind Speed below 6 bft", "4,15,<,10.750000"},
        {3, 11, 2, 0, 4, "Temperature below 0 \u00b0C", "3,11,<,273.150000"},
        {3, 11, 2, 50, 8, "Temperature below 50 \u00b0F", "3,11,<,283.150000"},
        {1, 5, 2, 1013.25, 1, "Pressure below 1013.25 hPa", "1,5,<,101325.000000"},
        {1, 5, 1, 2.50001, 1, "Pressure above 2.5 hPa", "1,5,>,250.001000"},
        {1, 5, 1, 1234567, 0, "Pressure above 1234567 ", "1,5,>,1234567.000000"},
        {4, 15, 7, 25, 32, "Wind Speed  25 kn", "4,15,,12.869748"},
        {10, 25, 1, 4, 1024, "Total Waves Height (MISSING) above 4 m", "10,25,>,4.000000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.display);
        TWAlarmSet& s = c.AddSet();
        TWAlarmTerm& t = c.AddTerm(s);
        t.type = k.type;
        t.metric = k.metric;
        t.name = c.Find(k.type, k.metric)->name;
        t.comparison = k.comparison;
        t.value = k.value;
        t.unit = k.unit;
        // The mark for a missing parameter comes from this check, so it has to run before the
        // display text is taken.
        t.CheckAvailable();
        EXPECT_EQ(t.GetDisplayText(), QString::fromUtf8(k.display));
        EXPECT_EQ(t.GetExpression(), k.expression);
    }

    // Only sets both enabled and complete make the expression.
    TWAlarmCondition e;
    TWAlarmSet& a = e.AddSet();
    for (auto [type, metric, unit, value] : {std::tuple{4, 15, 32, 25.0}, {10, 25, 1024, 4.0}}) {
        TWAlarmTerm& t = e.AddTerm(a);
        t.type = type, t.metric = metric, t.unit = unit, t.value = value, t.comparison = 1;
        t.name = e.Find(type, metric)->name;
    }
    // The first set is finished before the second is added, and from here on the sets are reached
    // by index, so nothing depends on a reference surviving the growth of the list.
    TWAlarmSet& b = e.AddSet();
    TWAlarmTerm& p = e.AddTerm(b);
    p.type = 1, p.metric = 5, p.unit = 1, p.value = 990, p.comparison = 2, p.name = "Pressure";
    e.sets[0].enabled = e.sets[1].enabled = true;
    e.CheckAvailable();
    EXPECT_EQ(e.GetExpression(), "") << "no forecast: every set with terms is incomplete";
    // The classes alone do not complete the sets; CheckAvailable has to run again after them.
    e.SetAvailableClasses({1, 4, 10});
    EXPECT_TRUE(e.CheckAvailable());
    // Terms of a set are joined by & and sets by |, in the order in which they were added. 990 hPa
    // appears as 99000 Pa.
    EXPECT_EQ(e.GetExpression(), "4,15,>,12.869748&10,25,>,4.000000|1,5,<,99000.000000");
    EXPECT_EQ(e.sets[0].GetDisplayText(), QStringLiteral("Wind Speed above 25 kn  AND  Total Waves Height above 4 m"));
    // A set that is switched off disappears together with its separator.
    e.sets[1].enabled = false;
    EXPECT_EQ(e.GetExpression(), "4,15,>,12.869748&10,25,>,4.000000");
}

TEST(WeatherAlarmCondition, AForecastWithoutAParameterSwitchesItsSetOffOnce)
{
    TWAlarmCondition c;
    TWAlarmSet set;
    set.owner = &c;
    ASSERT_TRUE(set.Parse("1;10,25,1,4.000000,1024;"));
    c.sets.push_back(set);
    // The check fails for want of a forecast, but that alone must not switch anything off.
    EXPECT_FALSE(c.CheckAvailable());
    EXPECT_TRUE(c.sets[0].enabled) << "no forecast loaded";
    c.SetAvailableClasses({1, 4});
    // A class can offer more than one parameter: two classes give three here.
    ASSERT_EQ(c.availableParams.size(), 3u);
    EXPECT_FALSE(c.CheckAvailable());
    // Now a forecast is known and has no class 10, so the set is switched off.
    EXPECT_FALSE(c.sets[0].enabled);
    // Asking also clears the notice: the first call reports that a set was switched off, the
    // second has nothing new to tell.
    EXPECT_FALSE(c.CheckNoneDisabled());
    EXPECT_TRUE(c.CheckNoneDisabled());
    c.SetAvailableClasses({10});
    c.CheckAvailable();
    EXPECT_FALSE(c.sets[0].enabled) << "the mariner switches it on again";
}

TEST(WeatherAlarmCondition, ValuesAreLimitedByTheirMetric)
{
    // Metric 14 goes round the circle: -370 becomes 350 and 725 becomes 5. That has its limits, as
    // -3300 gives 0 and not 300. Metrics 24 and 32 stop at 359.9 and 100, metrics 25 and 21 at 0
    // from below, while 11 and 35 may be negative.
    const struct {
        std::int32_t metric;
        double in, out;
    } cases[] = {{14, -370, 350}, {14, 725, 5}, {24, 3600, 359.9}, {14, -3300, 0}, {32, 120, 100},
                 {25, -5, 0},     {11, -5, -5}, {21, -1, 0},        {35, -2, -2}};
    for (const auto& k : cases)
        EXPECT_NEAR(LimitAlarmValue(k.metric, k.in), k.out, 1e-9) << k.metric << " " << k.in;
}

TEST(WeatherAlarmExpression, ParsesAndRefuses)
{
    std::vector<AlarmSetExpr> sets;
    ASSERT_TRUE(ParseAlarmExpression("4,15,>,12.869748&10,25,>,4.000000|1,5,<,99000.000000", sets));
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_EQ(sets[0].size(), 2u);
    EXPECT_EQ(sets[1][0].sign, "<");
    EXPECT_DOUBLE_EQ(sets[1][0].limit, 99000.0);
    // An empty text is valid and means no sets. The vector still holds the two from above, so it
    // must be cleared.
    ASSERT_TRUE(ParseAlarmExpression("", sets));
    EXPECT_TRUE(sets.empty());
    // In turn: a field too few, a limit that is no number, a class that is no number, a field too
    // many, and NaN, which would make every comparison false.
    for (const char* bad : {"4,15,>", "4,15,>,x", "a,15,>,1", "4,15,>,1,2", "4,15,>,nan"})
        EXPECT_FALSE(ParseAlarmExpression(bad, sets)) << bad;
}

TEST(WeatherAlarmExpression, TrackPointsFollowTheLegsAtTheShipsSpeed)
{
    // Two legs of 60 NM north and 60 NM east on the equator at 10 kn, in pieces of at most 30 NM.
    const auto points = TrackWatchPoints(0.0, 0.0, {{1.0, 0.0}, {1.0, 1.0}}, 100.0, 10.0);
    // The start and two points for each leg, so index 2 is the turn and index 4 the end.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_DOUBLE_EQ(points[2].lat, 1.0);
    // Times are in days: 60 NM at 10 kn take 6 hours, a quarter of a day.
    EXPECT_NEAR(points[2].time, 100.0 + 6.0 / 24.0, 1e-9);
    EXPECT_NEAR(points[4].lon, 1.0, 1e-9);
    // Looser than above because one degree of longitude at 1 N is only about 59.99 NM, so the ship
    // arrives some three seconds before the full 12 hours.
    EXPECT_NEAR(points[4].time, 100.0 + 12.0 / 24.0, 1e-3);
    // At speed 0 no later point would ever be reached, so only the start remains.
    EXPECT_EQ(TrackWatchPoints(0, 0, {{1.0, 0.0}}, 0, 0).size(), 1u) << "a ship that does not move";
}

// The alarm state at a place: met, clear where a value was there to judge by, unknown where none was.
TEST(WeatherAlarmExpression, StateAtAPlaceIsMetClearOrUnknown)
{
    // A wind field of two points at noon of day 100: 20 m/s at (10, 10), none (NaN) at (10, 20).
    WeatherGrid wind;
    wind.paramClass = 4;
    wind.metric = 15;
    wind.time = 100.5;
    wind.lat = {10.0f, 10.0f};
    wind.lon = {10.0f, 20.0f};
    wind.value = {20.0f, std::nanf("")};
    // Comes after the coordinates and values are filled in and before the field is copied into the
    // list.
    wind.BuildIndex();
    const std::vector<WeatherGrid> grids{wind};
    std::vector<AlarmSetExpr> above15, above25, noTerms, waves;
    ASSERT_TRUE(ParseAlarmExpression("4,15,>,15.000000", above15));
    ASSERT_TRUE(ParseAlarmExpression("4,15,>,25.000000", above25));
    ASSERT_TRUE(ParseAlarmExpression("", noTerms));
    ASSERT_TRUE(ParseAlarmExpression("10,25,>,4.000000", waves));
    // The latitude is 10 in each case; longitude 10 has a wind and longitude 20 has none. Times
    // are in days, so 2.9 / 24 is just within the three hours and 3.1 / 24 just beyond. Clear
    // needs a value that was looked at, even with no conditions set; without one the answer is
    // unknown.
    const struct {
        const char* what;
        const std::vector<AlarmSetExpr>& sets;
        double lon, time;
        std::int32_t state;
    } cases[] = {
        {"wind above the limit", above15, 10.0, 100.5, kAlarmStateMet},
        {"wind below the limit", above25, 10.0, 100.5, kAlarmStateClear},
        {"within three hours of the field", above15, 10.0, 100.5 + 2.9 / 24, kAlarmStateMet},
        {"after the forecast's time", above15, 10.0, 100.5 + 3.1 / 24, kAlarmStateUnknown},
        {"no value at the place", above25, 20.0, 100.5, kAlarmStateUnknown},
        {"a parameter the forecast lacks", waves, 10.0, 100.5, kAlarmStateUnknown},
        {"no conditions, a value there", noTerms, 10.0, 100.5, kAlarmStateClear},
        {"no conditions, no value there", noTerms, 20.0, 100.5, kAlarmStateUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlarmStateAt(c.sets, grids, 10.0, c.lon, c.time), c.state) << c.what;
}

// The shared GFS forecast (wind and pressure, no waves) against conditions built as the editor builds them.
TEST(WeatherAlarmExpression, SharedGfsForecastMeetsOneConditionAndNotTheOther)
{
    CORVI_REQUIRE_SHARED(gfs, "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2");
    testsupport::TempProgramFolder folder;
    WeatherManager2 manager;
    ASSERT_EQ(manager.Init(nullptr), S_OK);
    // The manager's own condition, so what is added here takes part when the forecast is loaded.
    TWAlarmCondition& c = *manager.GetAlarmCondition();
    TWAlarmSet set;
    set.owner = &c;
    // Wind above 30 kn and total waves above 4 m; pressure below 990 hPa; pressure below 900 hPa.
    ASSERT_TRUE(set.Parse("1;4,15,1,30.000000,32;10,25,1,4.000000,1024;"));
    // A copy goes into the list, and the same variable then reads the next text, with Parse
    // replacing the terms of the one before.
    c.sets.push_back(set);
    ASSERT_TRUE(set.Parse("1;4,15,1,30.000000,32;"));
    c.sets.push_back(set);
    ASSERT_TRUE(set.Parse("1;1,5,2,900.000000,1;"));
    c.sets.push_back(set);
    // The sets have to be in place by now: loading checks them against the forecast's parameters
    // and switches off the one with waves.
    ASSERT_EQ(manager.LoadForecastFile(gfs), S_OK);
    EXPECT_FALSE(c.sets[0].enabled) << "the forecast has no waves";
    EXPECT_FALSE(c.CheckNoneDisabled());
    // Two of the three sets are left, so positions in this text are one lower than in c.sets.
    EXPECT_EQ(manager.GetAlarmZoneText(), c.sets[1].GetExpression() + "|" + c.sets[2].GetExpression());

    double t0 = 0, t1 = 0;
    manager.GetTimeRange(&t0, &t1);
    // The strongest wind of the forecast, and a calm place.
    std::vector<WeatherGrid> grids;
    // Points into grids, which therefore has to live as long as it is used.
    const WeatherGrid* wind = nullptr;
    ASSERT_EQ(ReadGribFile(QFile::encodeName(gfs).toStdString(), grids), S_OK);
    for (const WeatherGrid& g : grids)
        if (g.paramClass == 4 && g.metric == 15)
            wind = &g;
    ASSERT_NE(wind, nullptr);
    std::size_t strongest = 0, calm = 0;
    for (std::size_t i = 0; i < wind->value.size(); ++i) {
        if (wind->value[i] > wind->value[strongest])
            strongest = i;
        if (wind->value[i] < wind->value[calm])
            calm = i;
    }
    // 15.433 m/s is 30 kn. Without such a wind in the file the checks below would have nothing to
    // find.
    ASSERT_GT(wind->value[strongest], 15.433) << "the file has a gale somewhere";
    // The wind set is the first of the expression: the wave set is off.
    EXPECT_EQ(manager.AlarmSetAt(wind->lat[strongest], wind->lon[strongest], t0), 0);
    // -1 means that no set is met.
    EXPECT_EQ(manager.AlarmSetAt(wind->lat[calm], wind->lon[calm], t0), -1);
    // A whole day later no field is near enough in time, so even the gale's place meets nothing.
    EXPECT_EQ(manager.AlarmSetAt(wind->lat[strongest], wind->lon[strongest], t0 + 1.0), -1) << "beyond the forecast";
    // Along a track from the calm place to the gale, the gale's point is found.
    const auto points = TrackWatchPoints(wind->lat[calm], wind->lon[calm], {{wind->lat[strongest], wind->lon[strongest]}},
                                         t0, 100000.0, 30.0);
    // The 100000 kn keep the track inside the forecast's time: even 10800 NM, half way round the
    // globe, take only about six and a half minutes.
    const int first = manager.FirstAlarmPoint(points);
    // Rules out both no find and the start itself, which is the calm place, before the result is
    // used as an index.
    ASSERT_GT(first, 0);
    EXPECT_EQ(manager.AlarmSetAt(points[first].lat, points[first].lon, points[first].time), 0);
}

} // namespace
