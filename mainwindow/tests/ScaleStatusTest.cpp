// The scale status panel's captions, hints and looks.
#include "mainwindow/ScaleStatus.h"

#include "state/UiColours.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleStatus, CaptionShowsMillionsAsWholeMillions)
{
    struct Case {
        int scale;
        const char* caption;
    };
    // From one million on, the scale is divided by a million and the rest cut, so 1999999 still
    // shows 1M. Below that every digit is written.
    const Case cases[] = {{0, "1:0"},        {30000, "1:30000"}, {999999, "1:999999"}, {1000000, "1:1M"},
                          {1999999, "1:1M"}, {2500000, "1:2M"},  {100000000, "1:100M"}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleCaption(c.scale), c.caption) << c.scale;
}

TEST(ScaleStatus, ButtonHintTellsTheOverscaleAndTheScaleAClickSets)
{
    struct Case {
        int current, reference;
        const char* where;
        const char* hint;
    };
    // The factor is reference over current scale, with at most two decimals and at least one:
    // 50000 / 47620 shows 1.05, 50000 / 45454 shows 1.1 and an exact double shows 2.0. It appears
    // only when the current scale number is the smaller one. A current scale of 0 gives no factor,
    // and a reference of 0 gives an empty hint because there is no scale to set.
    const Case cases[] = {
        {25000, 50000, "at centre", "Overscale x2.0 at centre. Click to set to compilation scale 1:50000"},
        {47620, 50000, "at own ship",
         "Overscale x1.05 at own ship. Click to set to compilation scale 1:50000"},
        {45454, 50000, "at centre", "Overscale x1.1 at centre. Click to set to compilation scale 1:50000"},
        {100000, 50000, "at centre", "Click to set to compilation scale at centre 1:50000"},
        {50001, 50000, "at own ship", "Click to set to compilation scale at own ship 1:50000"},
        {0, 50000, "at centre", "Click to set to compilation scale at centre 1:50000"},
        {25000, 0, "at centre", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleButtonHint(c.current, c.reference, c.where), c.hint)
            << c.current << "/" << c.reference;
}

TEST(ScaleStatus, LookByChartAndOverscaleState)
{
    struct Case {
        bool chartKnown;
        int state;
        ScaleLook look;
        const char* hint;
    };
    // State 1 gives the overscale look with or without a known chart, while state 0 gives the
    // compilation look only with one. States outside -1..1 answer Unchanged with an empty hint.
    // The %s stays in the text, since this is a format to be filled in later.
    const Case cases[] = {
        {false, -1, ScaleLook::Plain, "No chart %s"},
        {false, 0, ScaleLook::Plain, "No chart %s"},
        {false, 1, ScaleLook::Overscale, "No chart %s. Overscaled chart on screen"},
        {true, -1, ScaleLook::Plain, "Chart in compilation scale %s"},
        {true, 0, ScaleLook::Compilation, "Chart in compilation scale %s"},
        {true, 1, ScaleLook::Overscale, "Chart in compilation scale %s. Overscaled chart on screen"},
        {true, 2, ScaleLook::Unchanged, ""},
        {false, -2, ScaleLook::Unchanged, ""},
    };
    for (const Case& c : cases) {
        const ScaleStatusLook look = ScaleStatusOf(c.chartKnown, c.state);
        EXPECT_EQ(look.look, c.look) << c.chartKnown << " " << c.state;
        EXPECT_EQ(look.hintFormat, c.hint) << c.chartKnown << " " << c.state;
    }
}

// The panels take the scheme's interface colours: whatever the scheme made of the pairs.
TEST(ScaleStatus, ColoursAreTheSchemesInterfacePairs)
{
    // UiColours is global, so its values are saved here and put back at the end. The checks
    // between use EXPECT, which carries on after a failure; an ASSERT would return early and leave
    // the test colours to later tests.
    const ColourPair yellow = UiColours.PlainYellowPair, green = UiColours.PlainGreenPair;
    const TColor text = UiColours.GreenText;
    // All five colours differ, so a swapped pair or a text colour used as background would show.
    // In a pair the first colour is the text and the second the background.
    UiColours.PlainYellowPair = {RgbColour(1, 2, 3), RgbColour(4, 5, 6)};
    UiColours.PlainGreenPair = {RgbColour(7, 8, 9), RgbColour(10, 11, 12)};
    UiColours.GreenText = RgbColour(13, 14, 15);
    const ScaleStatusColours c = CurrentScaleStatusColours();
    EXPECT_EQ(c.overscaleText, RgbColour(1, 2, 3));
    EXPECT_EQ(c.overscaleBack, RgbColour(4, 5, 6));
    EXPECT_EQ(c.compilationText, RgbColour(7, 8, 9));
    EXPECT_EQ(c.compilationBack, RgbColour(10, 11, 12));
    EXPECT_EQ(c.buttonText, RgbColour(13, 14, 15));
    UiColours.PlainYellowPair = yellow;
    UiColours.PlainGreenPair = green;
    UiColours.GreenText = text;
}

} // namespace
