// The scale status panel's captions, hints and looks.
#include "mainwindow/ScaleStatus.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleStatus, CaptionShowsMillionsAsWholeMillions)
{
    struct Case {
        int scale;
        const char* caption;
    };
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

TEST(ScaleStatus, OverscaleAndCompilationColoursDifferInEveryScheme)
{
    for (int scheme = 0; scheme <= 2; ++scheme) {
        const ScaleStatusColours c = ScaleStatusColoursOf(scheme);
        EXPECT_NE(c.overscaleBack, c.compilationBack) << scheme;
        EXPECT_NE(c.overscaleBack, c.overscaleText) << scheme;
        EXPECT_NE(c.compilationBack, c.compilationText) << scheme;
    }
    EXPECT_NE(ScaleStatusColoursOf(0).overscaleBack, ScaleStatusColoursOf(2).overscaleBack)
        << "night is not day";
}

} // namespace
