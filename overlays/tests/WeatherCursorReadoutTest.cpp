// The weather read-out's text at the cursor for each cursor-information mode.
#include "overlays/WeatherCursorReadout.h"

#include "weather/WeatherManager2.h"

#include <gtest/gtest.h>

namespace {

// The strings are read as Latin-1, where the byte B0 is the degree sign; read as UTF-8, that byte
// alone would be invalid.
TWValue Entry(int cls, const char* name, const char* value, bool active, const char* text = "")
{
    TWValue v;
    v.paramClass = cls;
    v.shortName = QString::fromLatin1(name);
    v.valueText = QString::fromLatin1(value);
    v.text = QString::fromLatin1(text);
    v.active = active;
    return v;
}

TEST(WeatherCursorReadoutTest, TextForEachModeAndState)
{
    const std::vector<TWValue> cyclone{Entry(17, "Cyclone", "ALPHA", true, "ALPHA\nStatus: storm")};
    // The three entries differ in what the modes test. Waves is inactive, so mode 2 leaves it out
    // and mode 3 shows it. Mode 4 puts its longer text in place of the value, while Wind has no
    // such text and keeps its value. Pressure has an empty value and ends at the colon, with no
    // trailing space.
    const std::vector<TWValue> fields{Entry(4, "Wind", "25.0 kn, 250\xB0", true),
                                      Entry(10, "Waves", "3.5 m", false, "3.5 m\nperiod 8 s"),
                                      Entry(1, "Pressure", "", true)};
    const struct {
        const std::vector<TWValue>* entries;
        int mode;
        bool routeTime, loaded;
        const char* text;
    } cases[] = {
        {&cyclone, 0, false, true, ""}, // off
        {&cyclone, 1, false, true, "ALPHA\nStatus: storm"},
        {&cyclone, 3, true, false, "ALPHA\nStatus: storm"}, // a lone cyclone in every state
        {&fields, 1, false, true, ""},                       // cyclones only
        {&fields, 2, false, true, "Wind: 25.0 kn, 250\xB0\nPressure:"},
        {&fields, 3, false, true, "Wind: 25.0 kn, 250\xB0\nWaves: 3.5 m\nPressure:"},
        {&fields, 4, false, true, "Wind: 25.0 kn, 250\xB0\nWaves: 3.5 m\nperiod 8 s\nPressure:"},
        {&fields, 3, true, true, ""},  // while the route times are set
        {&fields, 3, false, false, ""}, // no data loaded
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeatherReadoutText(*c.entries, c.mode, c.routeTime, c.loaded), QString::fromLatin1(c.text))
            << "mode " << c.mode << " route time " << c.routeTime << " loaded " << c.loaded;
    // With no entries the text is empty, even in a mode and state that would show fields.
    EXPECT_TRUE(WeatherReadoutText({}, 3, false, true).isEmpty());
}

} // namespace
