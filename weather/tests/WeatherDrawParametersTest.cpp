// The drawing parameter list the weather layer is drawn from: the display time first, then the drawing
// forms of each shown layer in layer order, the alarm zone last.
#include "devtools/testsupport/TestSupport.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherParams.h"

#include <QString>

#include <vector>

#include <gtest/gtest.h>

namespace {

// An entry of the drawing list cut down to what the tests compare. The defaulted comparison lets a
// whole list be checked in one EXPECT_EQ, so a missing, extra or misplaced entry fails alike.
struct Entry {
    std::int32_t id;
    int value; // the class of a forms entry, 0 for the others
    bool operator==(const Entry&) const = default;
};

// gtest finds this through argument-dependent lookup, so it has to stay in the same namespace as
// Entry; without it a failed comparison shows raw bytes.
void PrintTo(const Entry& e, std::ostream* os)
{
    *os << e.id << "(" << e.value << ")";
}

std::vector<Entry> Entries(const WeatherDrawParameters& list)
{
    // Goes by count and not by the size of the vectors, because values may be longer than the part
    // in use.
    std::vector<Entry> out;
    for (std::int32_t i = 0; i < list.count; ++i) {
        const Variant& v = list.values[static_cast<std::size_t>(i)];
        // The variant type tells the entries apart: a forms entry carries its class as VT_UI2,
        // while the time (VT_DATE) and the zone text (VT_BSTR) come out as 0.
        out.push_back({list.ids[static_cast<std::size_t>(i)], v.vt == VT_UI2 ? v.uiVal : 0});
    }
    return out;
}

TEST(WeatherDrawParameters, NothingLoadedLeavesTheListEmpty)
{
    testsupport::TempProgramFolder folder;
    WeatherManager2 m;
    ASSERT_EQ(m.Init(nullptr), S_OK);
    // Building without data succeeds and adds nothing, not even the display time that otherwise
    // comes first.
    EXPECT_EQ(m.BuildDrawParameters(), S_OK);
    const WeatherDrawParameters list = m.GetDrawParameters();
    EXPECT_EQ(list.count, 0);
    EXPECT_TRUE(list.values.empty() && list.ids.empty());
    // Starts at -1 so that the 0 below must have been written by the call.
    std::int32_t n = -1;
    EXPECT_EQ(m.CountDrawEntries(&n), S_OK);
    EXPECT_EQ(n, 0);
}

TEST(WeatherDrawParameters, ShownLayersInLayerOrderThenTheAlarmZone)
{
    CORVI_REQUIRE_SHARED(gfs, "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2");
    testsupport::TempProgramFolder folder;
    {
        IniFile ini(ProgramPath("Weather.ini"));
        ini.WriteString("Alarm Conditions", "NumSets", "1");
        ini.WriteString("Alarm Conditions", "Set0", "1;4,15,1,10.000000,128;");
    }
    WeatherManager2 m;
    ASSERT_EQ(m.Init(nullptr), S_OK);
    ASSERT_EQ(m.LoadForecastFile(gfs), S_OK);
    // Read once before the loop, since the last entry must carry this same text whether the zone
    // is shown or not.
    const std::string zone = m.GetAlarmZoneText();
    ASSERT_FALSE(zone.empty());
    for (int c = 1; c <= kWeatherClassCount; ++c)
        m.SetParamActive(c, 0);
    m.SetParamActive(1, 1);
    m.SetParamMetrics(1, kFormLines | kFormArea);
    m.SetParamActive(4, 1);
    m.SetParamMetrics(4, kFormPoints | kFormArea);
    m.SetParamActive(3, 0); // switched off: no entry whatever its forms
    m.SetParamMetrics(3, kFormPoints | kFormLines | kFormArea);
    m.SetParamMetrics(15, kFormPoints | kFormLines | kFormArea);

    // Both passes use one manager, so the second also shows that building again replaces the list
    // instead of adding to it.
    for (const bool zoneShown : {true, false}) {
        SCOPED_TRACE(zoneShown);
        m.SetParamActive(15, zoneShown ? 1 : 0);
        std::vector<Entry> expected{{kDrawTimeId, 0}};
        // The expected list follows the manager's own layer order, so the test fixes how layers
        // map to entries but not where each layer stands. Each form set gives one entry, in the
        // order points, lines, area: class 1 with lines and area gives two.
        for (int i = 0; i < m.GetLayerCount(); ++i) {
            std::int32_t c = 0;
            ASSERT_EQ(m.GetLayerParam(i, &c), S_OK);
            if (c == 1)
                expected.insert(expected.end(), {{kDrawLinesId, 1}, {kDrawAreaId, 1}});
            if (c == 4)
                expected.insert(expected.end(), {{kDrawPointsId, 4}, {kDrawAreaId, 4}});
            if (c == 15 && zoneShown) // the zone as a layer of the forecast
                expected.insert(expected.end(), {{kDrawPointsId, 15}, {kDrawLinesId, 15}, {kDrawAreaId, 15}});
        }
        if (zoneShown) // the alarm zone's points and area, never its lines
            expected.insert(expected.end(), {{kDrawPointsId, 15}, {kDrawAreaId, 15}});
        // Expected in both passes: switching class 15 off removes its forms but not the zone text.
        expected.push_back({kDrawAlarmZoneId, 0});

        EXPECT_EQ(m.BuildDrawParameters(), S_OK);
        const WeatherDrawParameters list = m.GetDrawParameters();
        EXPECT_EQ(Entries(list), expected);
        // Guards the first and last element accesses below.
        ASSERT_GE(list.count, 2);
        EXPECT_EQ(list.values[0].vt, VT_DATE);
        EXPECT_EQ(list.values[0].date, m.GetDisplayTime());
        EXPECT_EQ(m.GetDisplayVariantTime(), m.GetDisplayTime());
        const Variant& text = list.values[static_cast<std::size_t>(list.count - 1)];
        ASSERT_EQ(text.vt, VT_BSTR);
        EXPECT_EQ(QString::fromStdU16String(text.bstrVal).toStdString(), zone);
        EXPECT_EQ(list.reserved, 0);
        EXPECT_GE(list.values.size(), static_cast<std::size_t>(list.count));
    }
    m.FreeDrawParameters();
    EXPECT_EQ(m.GetDrawParameters().count, 0);
    EXPECT_TRUE(m.GetDrawParameters().values.empty());
}

} // namespace
