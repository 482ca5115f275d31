// The colour arithmetic, the colour set's derivations per scheme and presentation, and the glyph
// recolouring.
#include "state/UiColours.h"
#include "overlays/PaletteColours.h"
#include "overlays/UiPalette.h"
#include "platform/vcl/ImageList.h"
#include "state/SetupParameters.h"
#include "state/SystemColours.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr TColor Rgb(int r, int g, int b)
{
    return RgbColour(r, g, b);
}

// Comparing texts instead of packed numbers makes a failed check print the three channels.
std::string ColourText(TColor c)
{
    return "(" + std::to_string(RedOf(c)) + ", " + std::to_string(GreenOf(c)) + ", " +
           std::to_string(BlueOf(c)) + ")";
}

TEST(ColourMathTest, ScaleColorTruncatesAndLimits)
{
    // Products are cut, not rounded: 0.9f lies slightly below 0.9, so 200 gives 179, and 100 x
    // 0.999 gives 99. Results are held to 0 to 255: 100 x 3 ends at 255, and a negative factor
    // ends at 0.
    struct Case {
        TColor colour;
        float r, g, b;
        TColor expected;
    } cases[] = {
        {Rgb(200, 200, 200), 0.9f, 0.9f, 0.9f, Rgb(179, 179, 179)},
        {Rgb(200, 200, 200), 1.15f, 1.15f, 1.15f, Rgb(229, 229, 229)},
        {Rgb(255, 255, 255), 1.15f, 1.15f, 1.15f, Rgb(255, 255, 255)},
        {Rgb(10, 20, 30), 0.0f, 1.0f, 0.0f, Rgb(0, 20, 0)},
        {Rgb(100, 100, 100), 3.0f, 2.56f, 1.0f, Rgb(255, 255, 100)},
        {Rgb(100, 100, 100), -1.0f, 0.5f, 0.999f, Rgb(0, 50, 99)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourText(ScaleColor(c.colour, c.r, c.g, c.b)), ColourText(c.expected))
            << ColourText(c.colour) << " x (" << c.r << ", " << c.g << ", " << c.b << ")";
    EXPECT_EQ(ScaleColor(Rgb(200, 100, 50), 0.5f), Rgb(100, 50, 25));
}

TEST(ColourMathTest, BlendColorsWeightsTheFirstColour)
{
    // The expected values take a as 255 times the weight, cut to a whole number, and give the
    // first colour a + 1 parts in 256 and the second 256 - a. Weight 0.3 gives a = 76, so a second
    // red of 255 contributes 180 x 255 / 256 = 179. Weights 1 and 0 return the first and the
    // second colour exactly.
    struct Case {
        TColor first;
        float weight;
        TColor second;
        TColor expected;
    } cases[] = {
        {Rgb(255, 0, 0), 0.5f, Rgb(0, 0, 0), Rgb(127, 0, 0)},
        {Rgb(255, 0, 0), 1.0f, Rgb(0, 0, 0), Rgb(255, 0, 0)},
        {Rgb(12, 200, 99), 1.0f, Rgb(255, 255, 255), Rgb(12, 200, 99)},
        {Rgb(255, 0, 0), 0.0f, Rgb(0, 0, 0), Rgb(0, 0, 0)},
        {Rgb(255, 255, 255), 0.0f, Rgb(7, 8, 9), Rgb(7, 8, 9)},
        // a = 76, 191 and 216 for the weights the derivations use.
        {Rgb(0, 0, 0), 0.3f, Rgb(256 - 1, 0, 0), Rgb((180 * 255) / 256, 0, 0)},
        {Rgb(255, 0, 0), 0.75f, Rgb(0, 0, 0), Rgb((192 * 255) / 256, 0, 0)},
        {Rgb(255, 0, 0), 0.85f, Rgb(0, 0, 0), Rgb((217 * 255) / 256, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourText(BlendColors(c.first, c.weight, c.second)), ColourText(c.expected))
            << ColourText(c.first) << " " << c.weight << " " << ColourText(c.second);
}

// A palette whose colours all differ, so that every derived colour shows where it came from.
UiChartColours DistinctChart(int shift = 0)
{
    UiChartColours c;
    TColor* colours[] = {&c.CHBLK, &c.CHWHT, &c.CHRED, &c.CHGRN, &c.CHYLW, &c.CHGRD,
                         &c.CHGRF, &c.CHMGD, &c.NODTA, &c.OUTLW, &c.RESBL, &c.DEPVS,
                         &c.DEPDW, &c.DEPMS, &c.UINFD, &c.NINFO, &c.ARPAT};
    int i = 0;
    // Each step moves red up by 11, green up by 7 and blue down by 9, so CHRED, at i = 2, is (62,
    // 104, 182). With the shifts used here, 0 and 37, no channel wraps: red peaks at 40 + 176 + 37
    // = 253. A shift of 37 therefore changes every listed colour.
    for (TColor* colour : colours) {
        *colour = Rgb((40 + 11 * i + shift) % 256, (90 + 7 * i + shift) % 256, (200 - 9 * i + shift) % 256);
        ++i;
    }
    return c;
}

// Flattens the colour pairs and the signal colours into one list in a fixed order, so two
// derivations compare with a single vector check. Glyph and object colours stay out because they
// follow other rules: one glyph colour differs between dusk and night, and under INT-1 both sets
// ignore the palette.
struct SetSnapshot {
    std::vector<TColor> values;
    static SetSnapshot Take()
    {
        SetSnapshot s;
        for (const ColourPair* p :
             {&UiColours.AlarmPair, &UiColours.AlarmPairDim, &UiColours.WarningPair,
              &UiColours.WarningPairDim, &UiColours.CautionPair, &UiColours.GreenPair, &UiColours.BluePair,
              &UiColours.PlainYellowPair, &UiColours.PlainGreenPair, &UiColours.AlarmOnNeutral,
              &UiColours.WarningOnNeutral, &UiColours.CautionOnNeutral}) {
            s.values.push_back(p->text);
            s.values.push_back(p->background);
        }
        for (TColor c : {UiColours.AlarmText, UiColours.WarningText, UiColours.CautionText,
                         UiColours.GreenText, UiColours.BlueText, UiColours.WindArrowColour,
                         UiColours.DriftForeground, UiColours.DriftBackground})
            s.values.push_back(c);
        return s;
    }
};

// DeriveUiColours writes into global colour sets, and these tests feed it invented palettes, so
// the drawing and user colours are saved and put back around each test. The pairs, signal, glyph
// and object colours are not put back, so a test must derive them before it reads them.
class UiColoursTest : public testing::Test {
protected:
    void SetUp() override
    {
        savedDrawing = DrawingColours;
        std::copy(std::begin(UiColours.UserColours), std::end(UiColours.UserColours), savedUser);
    }
    void TearDown() override
    {
        DrawingColours = savedDrawing;
        std::copy(std::begin(savedUser), std::end(savedUser), UiColours.UserColours);
        // This goes to 0 rather than to a saved value, so the next test starts in that mode
        // whatever ran before.
        SetupParameters.pres_mode = 0;
        RestoreSystemColours();
    }
    DrawingColourSet savedDrawing;
    TColor savedUser[kUserColourCount] = {};
};

TEST_F(UiColoursTest, DayPairsAndSignalColoursFollowThePalette)
{
    const UiChartColours c = DistinctChart();
    DeriveUiColours(0, false, c);
    // The intermediate colours depend on the palette alone, not on scheme or presentation, so the
    // same m also serves the INT-1 checks at the end of the test.
    const UiIntermediateColours m = IntermediateColoursOf(c);
    // These two checks pin intermediate colours to the palette itself, since the table below uses
    // others from m as expected values. CHRED (62, 104, 182) gives a brightRed of (71, 104, 182).
    EXPECT_EQ(m.brightRed, ScaleColor(c.CHRED, 1.15f, 1.0f, 1.0f));
    EXPECT_EQ(m.dimGreen, BlendColors(ScaleColor(c.CHGRN, 0.8f, 1.0f, 0.8f), 0.3f, c.OUTLW));
    struct Case {
        const char* name;
        TColor actual, expected;
    } cases[] = {
        {"AlarmPair text", UiColours.AlarmPair.text, c.CHBLK},
        {"AlarmPair back", UiColours.AlarmPair.background, m.brightRed},
        {"AlarmPairDim back", UiColours.AlarmPairDim.background, ScaleColor(c.CHRED, 0.8f)},
        {"WarningPairDim back", UiColours.WarningPairDim.background, ScaleColor(m.orange, 0.8f)},
        {"BluePair text", UiColours.BluePair.text, ScaleColor(c.CHWHT, 1.1f)},
        {"PlainGreenPair back", UiColours.PlainGreenPair.background, c.CHGRN},
        {"CautionOnNeutral back", UiColours.CautionOnNeutral.background, c.CHGRD},
        {"AlarmText", UiColours.AlarmText, ScaleColor(m.dimRed, 1.6f, 0.0f, 0.0f)},
        {"CautionText", UiColours.CautionText, ScaleColor(c.CHYLW, 0.9f, 0.8f, 0.0f)},
        {"BlueText", UiColours.BlueText, ScaleColor(m.brightBlue, 0.2f, 0.2f, 0.8f)},
        {"DriftForeground", UiColours.DriftForeground, c.CHBLK},
        {"GlyphColours 7", UiColours.GlyphColours[7], c.CHGRF},
        {"GlyphColours 10", UiColours.GlyphColours[10], m.paletteBlue},
        {"CaptionBlue", UiColours.CaptionBlue, UiColours.GlyphColours[10]},
        {"ObjectColours 0", ObjectColours[0], ScaleColor(c.CHWHT, 1.1f)},
        {"ObjectColours 4", ObjectColours[4], c.NINFO},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ColourText(k.actual), ColourText(k.expected)) << k.name;

    DeriveUiColours(0, true, c);
    EXPECT_EQ(UiColours.AlarmText, ScaleColor(m.dimRed, 1.3f, 0.1f, 0.1f)) << "INT-1 by day";
    EXPECT_EQ(UiColours.DriftBackground, m.DriftTeal(1.1f));
}

TEST_F(UiColoursTest, DuskAndNightShareColourPairsAndSignalColours)
{
    const UiChartColours c = DistinctChart();
    for (bool int1 : {false, true}) {
        DeriveUiColours(1, int1, c);
        // The snapshot must be taken before the next derivation, which overwrites the same
        // globals.
        const SetSnapshot dusk = SetSnapshot::Take();
        const SystemColourValues duskSystem = SchemeSystemColours(1, int1, c);
        DeriveUiColours(2, int1, c);
        EXPECT_EQ(SetSnapshot::Take().values, dusk.values) << "int1 " << int1;
        EXPECT_NE(SchemeSystemColours(2, int1, c), duskSystem) << "system colours differ";
        // Day has to differ, otherwise the equality of dusk and night would also hold for a
        // derivation that ignores the scheme.
        DeriveUiColours(0, int1, c);
        EXPECT_NE(SetSnapshot::Take().values, dusk.values) << "day differs";
    }
    // The S-52 glyph grey is the one glyph colour apart.
    DeriveUiColours(1, false, c);
    const TColor duskGrey = UiColours.GlyphColours[7];
    std::vector<TColor> duskGlyphs(UiColours.GlyphColours, UiColours.GlyphColours + kGlyphColourCount);
    DeriveUiColours(2, false, c);
    // With NODTA at (128, 146, 128) the grey is (83, 94, 83) at dusk and (102, 116, 102) at night.
    EXPECT_EQ(duskGrey, ScaleColor(c.NODTA, 0.65f));
    EXPECT_EQ(UiColours.GlyphColours[7], ScaleColor(c.NODTA, 0.8f));
    for (int i = 0; i < kGlyphColourCount; ++i)
        if (i != 7) {
            EXPECT_EQ(UiColours.GlyphColours[i], duskGlyphs[static_cast<std::size_t>(i)]) << "glyph " << i;
        }
}

TEST_F(UiColoursTest, DriftTealSwapsMagentaChannels)
{
    UiChartColours c = DistinctChart();
    // Unequal red and blue make the swap visible: the teal takes its green from the magenta's
    // blue, 200, and its blue from the magenta's red, 100.
    c.CHMGD = Rgb(100, 0, 200);
    const UiIntermediateColours m = IntermediateColoursOf(c);
    EXPECT_EQ(ColourText(m.DriftTeal(0.9f)), ColourText(Rgb(0, 179, 89)));
    EXPECT_EQ(ColourText(m.DriftTeal(1.0f)), ColourText(Rgb(0, 200, 100)));
    DeriveUiColours(2, false, c);
    EXPECT_EQ(UiColours.WindArrowColour, Rgb(0, 200, 100));
    EXPECT_EQ(UiColours.DriftForeground, Rgb(0, 179, 89));
    // The scaling runs in two steps that each cut the fraction: 200 becomes 179, and 179 x 0.4 =
    // 71.6 becomes 71. One step with 0.36 would give 72.
    EXPECT_EQ(ColourText(UiColours.DriftBackground), ColourText(Rgb(0, 71, 35)))
        << "teal at 0.9, then x (0, 0.4, 0.4)";
    // By day the arrow is the teal at 0.8: 200 becomes 160 and 100 becomes 80.
    DeriveUiColours(0, false, c);
    EXPECT_EQ(ColourText(UiColours.WindArrowColour), ColourText(Rgb(0, 160, 80)));
}

TEST_F(UiColoursTest, Int1KeepsFixedColoursWhenThePaletteChanges)
{
    for (int scheme : {0, 1, 2}) {
        // Every colour set in the second palette differs from the first, so whatever stays equal
        // below does not come from those colours.
        const UiChartColours a = DistinctChart(0), b = DistinctChart(37);
        DeriveUiColours(scheme, true, a);
        const std::vector<TColor> glyphsA(UiColours.GlyphColours, UiColours.GlyphColours + kGlyphColourCount);
        const std::vector<TColor> objectsA(ObjectColours, ObjectColours + 6);
        const SetSnapshot setA = SetSnapshot::Take();
        const SystemColourValues sysA = SchemeSystemColours(scheme, true, a);
        DeriveUiColours(scheme, true, b);
        EXPECT_EQ(std::vector<TColor>(UiColours.GlyphColours, UiColours.GlyphColours + kGlyphColourCount),
                  glyphsA)
            << scheme;
        EXPECT_EQ(std::vector<TColor>(ObjectColours, ObjectColours + 6), objectsA) << scheme;
        EXPECT_NE(SetSnapshot::Take().values, setA.values) << "pairs and signal colours follow the palette";
        const SystemColourValues sysB = SchemeSystemColours(scheme, true, b);
        for (int e = 0; e < kSystemColourCount; ++e) {
            // Under INT-1 the window background follows the palette at dusk and night, and the
            // window and button texts at dusk only. The check works both ways: a listed element
            // must change and any other must stay, so by day nothing may move.
            const bool follows = (e == kColorWindow && scheme > 0) ||
                                 ((e == kColorWindowText || e == kColorBtnText) && scheme == 1);
            EXPECT_EQ(sysA[e] != sysB[e], follows) << "scheme " << scheme << " element " << e;
        }
    }
    // The palette passed in has ARPAT at (216, 202, 56), yet the drawing colour comes out as (0,
    // 136, 0): these values belong to the presentation, not to the palette.
    DeriveUiColours(2, true, DistinctChart());
    EXPECT_EQ(UiColours.GlyphColours[10], Rgb(0, 160, 160));
    EXPECT_EQ(UiColours.UserColours[20], Rgb(0, 160, 160)) << "the own-ship colour of INT-1 at night";
    EXPECT_EQ(DrawingColours.ARPAT, Rgb(0, 136, 0));
    EXPECT_EQ(DrawingColours.LITYW, Rgb(208, 176, 0));
    EXPECT_EQ(UiColours.UserColours[7], Rgb(144, 96, 0)) << "UINFO";
}

TEST_F(UiColoursTest, S52SystemColoursPerScheme)
{
    const UiChartColours c = DistinctChart();
    // SchemeSystemColours returns its set by value, so the three schemes can be held side by side
    // without deriving the global colours.
    const SystemColourValues day = SchemeSystemColours(0, false, c);
    const SystemColourValues dusk = SchemeSystemColours(1, false, c);
    const SystemColourValues night = SchemeSystemColours(2, false, c);
    // The button face is darkest at dusk, not at night: NODTA (128, 146, 128) gives (160, 182,
    // 160) by day, (32, 36, 32) at dusk and (38, 43, 38) at night.
    EXPECT_EQ(day[kColorBtnFace], ScaleColor(c.NODTA, 1.25f));
    EXPECT_EQ(dusk[kColorBtnFace], ScaleColor(c.NODTA, 0.25f));
    EXPECT_EQ(night[kColorBtnFace], ScaleColor(c.NODTA, 0.3f));
    EXPECT_EQ(day[kColorWindow], ScaleColor(c.DEPDW, 1.05f, 1.0f, 1.0f));
    EXPECT_EQ(dusk[kColorWindowText], BlendColors(ScaleColor(c.UINFD, 0.8f), 0.85f, c.CHYLW));
    // Caption text follows the window text at dusk but is the plain UINFD colour at night.
    EXPECT_EQ(dusk[kColorCaptionText], dusk[kColorWindowText]);
    EXPECT_EQ(night[kColorCaptionText], c.UINFD);
    EXPECT_EQ(day[kColorHighlight], c.DEPMS);
    EXPECT_EQ(day[kColorActiveCaption], IntermediateColoursOf(c).paletteBlue);
    // These links between elements hold in every scheme, so a change to one of the paired colours
    // has to reach the other.
    for (const SystemColourValues* v : {&day, &dusk, &night}) {
        EXPECT_EQ((*v)[kColorBtnText], (*v)[kColorWindowText]);
        EXPECT_EQ((*v)[kColorInactiveCaptionText], (*v)[kColorCaptionText]);
        EXPECT_EQ((*v)[kColorHotLight], c.RESBL);
    }
}

// A 4 x 1 picture of the given pixels.
QImage Strip(std::initializer_list<QRgb> pixels)
{
    // RGB32 has no alpha of its own, so a pixel given as 0 reads back as opaque black.
    QImage image(static_cast<int>(pixels.size()), 1, QImage::Format_RGB32);
    int x = 0;
    for (QRgb p : pixels)
        image.setPixel(x++, 0, p);
    return image;
}

TEST_F(UiColoursTest, RecolorImageReplacesDesignColoursInPairOrder)
{
    TImageList source(4, 1), target(4, 1);
    source.Add(Strip({qRgb(255, 0, 0), qRgb(0, 0, 128), qRgb(10, 20, 30), qRgb(255, 255, 255)}));
    source.Add(Strip({qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)}));
    // The target images must exist beforehand, because a target index past the end is refused.
    target.Add(Strip({0, 0, 0, 0}));
    target.Add(Strip({0, 0, 0, 0}));

    // The symbol bar's blue: red and green 1 keep the later pure-blue pair away from it.
    const std::vector<TColor> from = {Rgb(255, 0, 0), Rgb(0, 0, 128), Rgb(0, 0, 255)};
    const std::vector<TColor> to = {Rgb(9, 9, 9), Rgb(1, 1, 255), Rgb(0, 200, 200)};
    // Source image 0 goes to target image 1. The different indices show that the target index is
    // honoured, and image 0 must stay black.
    RecolorImage(&source, 0, from, 1, &target, to);
    const QImage out = target.Image(1);
    EXPECT_EQ(out.pixel(0, 0), qRgb(9, 9, 9));
    EXPECT_EQ(out.pixel(1, 0), qRgb(1, 1, 255));
    EXPECT_EQ(out.pixel(2, 0), qRgb(10, 20, 30)) << "a colour outside the list keeps its colour";
    // White is in neither colour list, so its transparency comes from a rule apart from the pairs.
    EXPECT_EQ(qAlpha(out.pixel(3, 0)), 0) << "white becomes transparent";
    EXPECT_EQ(target.Image(0).pixel(0, 0), qRgb(0, 0, 0)) << "other images untouched";

    // A later pair whose source is an earlier target replaces the pixel again.
    RecolorImage(&source, 0, {Rgb(255, 0, 0), Rgb(9, 9, 9)}, 0, &target, {Rgb(9, 9, 9), Rgb(7, 7, 7)});
    EXPECT_EQ(target.Image(0).pixel(0, 0), qRgb(7, 7, 7));

    // No target list: the source list; a negative target index: the source index.
    RecolorImage(&source, 1, {Rgb(0, 0, 0)}, -1, nullptr, {Rgb(5, 6, 7)});
    EXPECT_EQ(source.Image(1).pixel(2, 0), qRgb(5, 6, 7));
}

TEST_F(UiColoursTest, RecolorImageIgnoresBadArguments)
{
    TImageList source(4, 1), target(4, 1);
    source.Add(Strip({qRgb(255, 0, 0), 0, 0, 0}));
    target.Add(Strip({qRgb(1, 2, 3), 0, 0, 0}));
    // The source colour matches the first source pixel, so a call that wrongly went ahead would
    // alter the target pixel.
    const std::vector<TColor> one = {Rgb(255, 0, 0)}, other = {Rgb(4, 4, 4)};
    // Each case breaks one condition. A source index of -1 is refused, whereas a negative target
    // index is valid and means the source index. The cases share one target that is not reset, so
    // a pixel changed by one case also fails those after it.
    struct Case {
        const char* name;
        TImageList* src;
        int srcIndex;
        std::vector<TColor> from;
        int dstIndex;
        std::vector<TColor> to;
    } cases[] = {
        {"no source", nullptr, 0, one, 0, other},
        {"source index below", &source, -1, one, 0, other},
        {"source index above", &source, 1, one, 0, other},
        {"empty lists", &source, 0, {}, 0, {}},
        {"unequal lists", &source, 0, one, 0, {Rgb(1, 1, 1), Rgb(2, 2, 2)}},
        {"target index above", &source, 0, one, 1, other},
    };
    for (const Case& c : cases) {
        RecolorImage(c.src, c.srcIndex, c.from, c.dstIndex, &target, c.to);
        EXPECT_EQ(target.Image(0).pixel(0, 0), qRgb(1, 2, 3)) << c.name;
    }
}

TEST_F(UiColoursTest, GlyphGroupListsPairUp)
{
    // The target lists are built from the derived colours, so a derivation must come first.
    DeriveUiColours(0, false, DistinctChart());
    // Groups count from 1. Both lists of a group need the same length because RecolorImage does
    // nothing with unequal ones.
    for (int group = 1; group <= kGlyphGroupCount; ++group)
        EXPECT_EQ(GlyphSourceColours(group).size(), GlyphTargetColours(group).size()) << group;
    EXPECT_EQ(GlyphSourceColours(1).size(), 14u);
    EXPECT_EQ(GlyphSourceColours(2).size(), 8u);
    const std::vector<TColor> symbol = GlyphTargetColours(2);
    // Red and green are held at 1 so that a later pair looking for pure blue does not catch this
    // colour and replace it again. Only the blue channel comes from the object colour.
    EXPECT_EQ(RedOf(symbol[1]), 1);
    EXPECT_EQ(GreenOf(symbol[1]), 1);
    EXPECT_EQ(BlueOf(symbol[1]), BlueOf(ObjectColours[2]));
    const std::vector<TColor> bar = GlyphTargetColours(1);
    EXPECT_EQ(bar[0], GlyphAccentColour());
    // Entry 11 is the accent colour at half strength, so it moves with entry 0.
    EXPECT_EQ(bar[11], ScaleColor(bar[0], 0.5f));
    // A group number without lists gives an empty list, not an error.
    EXPECT_TRUE(GlyphSourceColours(0).empty());
    EXPECT_TRUE(GlyphSourceColours(7).empty());
}

TEST(UiPaletteTest, CursorColourRisesAtDuskAndNight)
{
    const TColor cursr = Rgb(200, 100, 50);
    EXPECT_EQ(SchemeCursorColour(cursr, 0), cursr);
    // Dusk raises red by 16 and green by 8 and leaves blue alone.
    EXPECT_EQ(SchemeCursorColour(cursr, 1), Rgb(216, 108, 50));
    // Red is the lowest byte of the number. 200 + 64 = 264 leaves 8 and carries 1, green becomes
    // 100 + 32 + 1 = 133, and blue 50 + 16 = 66. Adding channel by channel with a limit would give
    // another colour.
    EXPECT_EQ(SchemeCursorColour(cursr, 2), Rgb(8, 133, 66)) << "added as one number: red carries into green";
}

} // namespace
