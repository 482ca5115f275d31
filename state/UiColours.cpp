// The user-interface colour set: derived from the chart palette per scheme and presentation.
#include "state/UiColours.h"

#include "state/DrawingColours.h"
#include "state/SetupParameters.h"
#include "state/SystemColours.h"

#include <algorithm>

// Holds the one set that DeriveUiColours rewrites. ObjectColours points into its UserColours
// array, so a write through either name changes the same entries.
UiColourSet UiColours;

namespace {

// One fixed colour per scheme. Night is not the darkest column throughout: the object red goes
// from 255 by day to 128 at dusk and back up to 160 at night, so the columns must not be sorted or
// swapped.
struct SchemeColours {
    TColor day, dusk, night;
    // Scheme 0 or below gives day, 1 gives dusk and anything higher gives night, so no index can
    // miss.
    TColor For(int scheme) const { return scheme <= 0 ? day : scheme == 1 ? dusk : night; }
};

// The fixed colours of the INT-1 presentation.
constexpr SchemeColours kObjectWhite{RgbColour(254, 254, 254), RgbColour(48, 48, 48), RgbColour(48, 48, 48)};
// Serves three targets in INT-1: object colour 1 and the drawing colours DNGHL and LITRD. A change
// here moves all of them.
constexpr SchemeColours kObjectRed{RgbColour(255, 0, 0), RgbColour(128, 0, 0), RgbColour(160, 0, 0)};
constexpr SchemeColours kObjectBlue{RgbColour(0, 0, 255), RgbColour(0, 0, 176), RgbColour(0, 0, 208)};
constexpr SchemeColours kObjectGreen{RgbColour(0, 192, 0), RgbColour(0, 128, 0), RgbColour(0, 160, 0)};
// The dusk and night values equal those of kLightYellow; only the day values differ, with green at
// 176 here and 240 there.
constexpr SchemeColours kObjectYellow{RgbColour(255, 176, 0), RgbColour(160, 128, 0), RgbColour(208, 176, 0)};
constexpr SchemeColours kObjectMagenta{RgbColour(255, 0, 255), RgbColour(112, 0, 112),
                                       RgbColour(144, 0, 144)};
constexpr SchemeColours kArpat{RgbColour(0, 160, 0), RgbColour(0, 120, 0), RgbColour(0, 136, 0)};
constexpr SchemeColours kLightYellow{RgbColour(255, 240, 0), RgbColour(160, 128, 0), RgbColour(208, 176, 0)};
// By day this is the same colour as kObjectYellow, so user colours 4 and 7 can be told apart only
// at dusk and night.
constexpr SchemeColours kInfoOrange{RgbColour(255, 176, 0), RgbColour(128, 64, 0), RgbColour(144, 96, 0)};

// clang-format off
constexpr SchemeColours kInt1Glyphs[kGlyphColourCount] = {
    {RgbColour(255, 0, 0), RgbColour(177, 0, 0), RgbColour(209, 0, 0)},
    {RgbColour(128, 0, 0), RgbColour(97, 0, 0), RgbColour(129, 0, 0)},
    {RgbColour(255, 255, 0), RgbColour(177, 177, 0), RgbColour(209, 209, 0)},
    {RgbColour(128, 128, 0), RgbColour(97, 97, 0), RgbColour(129, 129, 0)},
    {RgbColour(0, 255, 0), RgbColour(0, 177, 0), RgbColour(0, 209, 0)},
    {RgbColour(0, 128, 0), RgbColour(0, 97, 0), RgbColour(0, 129, 0)},
    {RgbColour(0, 0, 0), RgbColour(0, 0, 0), RgbColour(0, 0, 0)},
    {RgbColour(128, 128, 128), RgbColour(97, 97, 97), RgbColour(129, 129, 129)},
    {RgbColour(192, 192, 192), RgbColour(193, 193, 193), RgbColour(209, 209, 209)},
    {RgbColour(254, 254, 254), RgbColour(176, 176, 176), RgbColour(192, 192, 192)},
    {RgbColour(0, 128, 128), RgbColour(0, 144, 144), RgbColour(0, 160, 160)},
};
// clang-format on

// The pairs differ only between day and the two dark schemes, in both presentations.
void DerivePairs(bool day, const UiChartColours& c, const UiIntermediateColours& m)
{
    // Takes the day text and background first, then the dark ones. For the signal pairs the bright
    // colour changes sides: it is the background under black or white text by day, and the text on
    // a dim background at dusk and night.
    auto pair = [day](TColor dayText, TColor dayBack, TColor darkText, TColor darkBack) {
        return day ? ColourPair{dayText, dayBack} : ColourPair{darkText, darkBack};
    };
    // These two dimmed colours follow the same exchange: background by day, text in the dark
    // schemes. They start from CHRED and the unbrightened orange, not from the bright variants,
    // which keeps them apart from AlarmPair and WarningPair.
    const TColor alarmDim = ScaleColor(c.CHRED, 0.8f);
    const TColor warningDim = ScaleColor(m.orange, 0.8f);
    UiColours.AlarmPair = pair(c.CHBLK, m.brightRed, m.brightRed, m.dimRed);
    UiColours.AlarmPairDim = pair(c.CHBLK, alarmDim, alarmDim, m.dimRed);
    UiColours.WarningPair = pair(c.CHBLK, m.brightOrange, m.brightOrange, m.dimOrange);
    UiColours.WarningPairDim = pair(c.CHBLK, warningDim, warningDim, m.dimOrange);
    UiColours.CautionPair = pair(c.CHBLK, m.brightYellow, m.brightYellow, m.dimYellow);
    UiColours.GreenPair = pair(c.CHBLK, m.brightGreen, m.brightGreen, m.dimGreen);
    UiColours.BluePair = pair(ScaleColor(c.CHWHT, 1.1f), m.brightBlue, m.brightBlue, m.dimBlue);
    UiColours.PlainYellowPair = pair(c.CHBLK, c.CHYLW, c.CHYLW, m.dimYellow);
    UiColours.PlainGreenPair = pair(c.CHBLK, c.CHGRN, c.CHGRN, m.dimGreen);
    // On neutral backgrounds the text stays the bright signal colour in all schemes; only the
    // background changes, from CHGRD by day to OUTLW in the dark.
    UiColours.AlarmOnNeutral = pair(m.brightRed, c.CHGRD, m.brightRed, c.OUTLW);
    UiColours.WarningOnNeutral = pair(m.brightOrange, c.CHGRD, m.brightOrange, c.OUTLW);
    UiColours.CautionOnNeutral = pair(m.brightYellow, c.CHGRD, m.brightYellow, c.OUTLW);
}

// Fills the single signal text colours and the drift instrument's colours. Day builds its own
// darker tones for a light background and returns early; dusk and night share the code below,
// mostly with the bright colours unchanged.
void DeriveSignalColours(bool day, bool int1, const UiChartColours& c, const UiIntermediateColours& m)
{
    if (day) {
        // The factors lift the red channel and suppress the other two, which turns a muddy blend
        // into a clear dark red. A dimRed of (100, 40, 40) becomes (160, 0, 0) in S-52 and (130,
        // 4, 4) in INT-1.
        UiColours.AlarmText =
            int1 ? ScaleColor(m.dimRed, 1.3f, 0.1f, 0.1f) : ScaleColor(m.dimRed, 1.6f, 0.0f, 0.0f);
        UiColours.WarningText =
            int1 ? ScaleColor(m.dimOrange, 1.3f, 1.3f, 0.1f) : ScaleColor(m.dimOrange, 1.6f, 1.6f, 0.0f);
        UiColours.CautionText =
            int1 ? ScaleColor(m.dimYellow, 1.1f, 1.1f, 0.0f) : ScaleColor(c.CHYLW, 0.9f, 0.8f, 0.0f);
        UiColours.GreenText = ScaleColor(m.brightGreen, 0.2f, 0.6f, 0.2f);
        UiColours.BlueText = ScaleColor(m.brightBlue, 0.2f, 0.2f, 0.8f);
        UiColours.WindArrowColour = m.DriftTeal(0.8f);
        UiColours.DriftForeground = c.CHBLK;
        UiColours.DriftBackground = m.DriftTeal(int1 ? 1.1f : 1.0f);
        return;
    }
    UiColours.AlarmText = m.brightRed;
    UiColours.WarningText = m.brightOrange;
    UiColours.CautionText = m.brightYellow;
    UiColours.GreenText = m.brightGreen;
    UiColours.BlueText = c.RESBL;
    UiColours.WindArrowColour = m.DriftTeal(1.0f);
    UiColours.DriftForeground = m.DriftTeal(int1 ? 1.0f : 0.9f);
    // The face is the pointer colour dimmed again, so the two factors multiply. In S-52 a CHMGD
    // blue channel of 200 gives a pointer green of 180 and a face green of 72; in INT-1 it gives
    // 200 and 100.
    UiColours.DriftBackground = int1 ? ScaleColor(m.DriftTeal(1.0f), 0.0f, 0.5f, 0.5f)
                                     : ScaleColor(m.DriftTeal(0.9f), 0.0f, 0.4f, 0.4f);
}

// Computes the glyph colours of the S-52 presentation. Each branch fills entries 0 to 5, 7 and 9,
// and the lines after them fill 6, 8 and 10. Together that covers the whole array, so no colour of
// an earlier INT-1 derivation stays behind.
void DeriveS52Glyphs(int scheme, const UiChartColours& c, const UiIntermediateColours& m)
{
    TColor* g = UiColours.GlyphColours;
    if (scheme == 0) {
        g[0] = ScaleColor(m.brightRed, 1.0f, 0.9f, 0.9f);
        g[1] = ScaleColor(m.dimRed, 1.2f, 0.7f, 0.7f);
        g[2] = ScaleColor(m.brightYellow, 1.0f, 1.0f, 0.8f);
        g[3] = ScaleColor(m.dimYellow, 1.2f, 1.2f, 0.6f);
        g[4] = ScaleColor(m.brightGreen, 0.7f, 1.0f, 0.7f);
        g[5] = ScaleColor(m.dimGreen, 0.75f, 1.4f, 0.75f);
        g[7] = c.CHGRF;
        g[9] = ScaleColor(c.CHWHT, 1.1f);
    } else {
        g[0] = ScaleColor(m.brightRed, 0.6f, 0.4f, 0.4f);
        g[1] = ScaleColor(m.dimRed, 0.9f, 0.2f, 0.2f);
        g[2] = ScaleColor(m.brightYellow, 0.65f, 0.65f, 0.3f);
        g[3] = ScaleColor(m.dimYellow, 0.9f, 0.9f, 0.2f);
        g[4] = ScaleColor(m.brightGreen, 0.2f, 0.65f, 0.2f);
        g[5] = ScaleColor(m.dimGreen, 0.25f, 1.0f, 0.25f);
        // In the dark schemes grey and white both come from NODTA. With a NODTA channel of 100,
        // grey is 65 at dusk and 80 at night, white is 105 and silver, entry 8, is 115, so silver
        // is then lighter than white.
        g[7] = ScaleColor(c.NODTA, scheme == 1 ? 0.65f : 0.8f);
        g[9] = ScaleColor(c.NODTA, 1.05f);
    }
    g[6] = c.OUTLW;
    g[8] = ScaleColor(c.NODTA, 1.15f);
    g[10] = m.paletteBlue;
}

} // namespace

// The order of the assignments matters, because later colours read earlier ones: brightOrange
// needs brightRed and brightYellow, dimOrange needs orange, and dimGreen needs brightGreen. Moved
// above its source, a line would blend with the zero left by the initialiser.
UiIntermediateColours IntermediateColoursOf(const UiChartColours& c)
{
    UiIntermediateColours m{};
    m.brightRed = ScaleColor(c.CHRED, 1.15f, 1.0f, 1.0f);
    m.brightYellow = ScaleColor(c.CHYLW, 1.15f, 1.15f, 1.0f);
    m.brightGreen = ScaleColor(c.CHGRN, 0.8f, 1.0f, 0.8f);
    m.brightBlue = ScaleColor(c.RESBL, 1.0f, 1.0f, 1.15f);
    m.orange = BlendColors(c.CHRED, 0.5f, c.CHYLW);
    m.brightOrange = BlendColors(m.brightRed, 0.5f, m.brightYellow);
    m.dimRed = BlendColors(c.CHRED, 0.5f, c.OUTLW);
    m.dimYellow = BlendColors(c.CHYLW, 0.5f, c.OUTLW);
    // Green is blended from its bright variant, unlike the other dim colours, which start from the
    // plain chart colour or the plain orange. Green and blue also use a weight of 0.3 instead of
    // 0.5.
    m.dimGreen = BlendColors(m.brightGreen, 0.3f, c.OUTLW);
    m.dimBlue = BlendColors(c.RESBL, 0.3f, c.OUTLW);
    m.dimOrange = BlendColors(m.orange, 0.5f, c.OUTLW);
    m.paletteBlue = ScaleColor(BlendColors(c.DEPVS, 0.5f, c.ARPAT), 0.4f, 0.85f, 1.0f);
    m.chmgd = c.CHMGD;
    return m;
}

TColor UiIntermediateColours::DriftTeal(float f) const
{
    // The channels are exchanged before scaling: a CHMGD of (200, 0, 180) gives (0, 180, 200).
    // CHMGD's green channel is not used.
    return ScaleColor(RgbColour(0, BlueOf(chmgd), RedOf(chmgd)), f);
}

// Writes its results into the globals UiColours and, in INT-1, DrawingColours. The palette step
// must have run first: in S-52 only object colours 0 and 4 are set here, and the others keep what
// that step stored.
void DeriveUiColours(int scheme, bool int1, const UiChartColours& chart)
{
    // The clamp keeps the tests below in agreement. Without it a scheme of -1 would not count as
    // day for the pairs, while SchemeColours::For would still pick the day colour.
    scheme = std::clamp(scheme, 0, 2);
    const UiIntermediateColours m = IntermediateColoursOf(chart);
    const bool day = scheme == 0;
    DerivePairs(day, chart, m);
    DeriveSignalColours(day, int1, chart, m);
    if (int1) {
        for (int i = 0; i < kGlyphColourCount; ++i)
            UiColours.GlyphColours[i] = kInt1Glyphs[i].For(scheme);
        // ObjectColours is the start of UserColours, so these lines set user colours 0 to 5. Entry
        // 6, the black, is left as it is.
        ObjectColours[0] = kObjectWhite.For(scheme);
        ObjectColours[1] = kObjectRed.For(scheme);
        ObjectColours[2] = kObjectBlue.For(scheme);
        ObjectColours[3] = kObjectGreen.For(scheme);
        ObjectColours[4] = kObjectYellow.For(scheme);
        ObjectColours[5] = kObjectMagenta.For(scheme);
        UiColours.UserColours[7] = kInfoOrange.For(scheme); // the UINFO colour
        // Only INT-1 overrides these drawing colours. The S-52 branch does not restore them, so
        // after a change of presentation their values depend on the palette step.
        DrawingColourSet& d = DrawingColours;
        d.DNGHL = kObjectRed.For(scheme);
        d.LITRD = kObjectRed.For(scheme);
        d.LITGN = kObjectGreen.For(scheme);
        d.ARPAT = kArpat.For(scheme);
        d.LITYW = kLightYellow.For(scheme);
    } else {
        DeriveS52Glyphs(scheme, chart, m);
        // White is brightened chart white by day, but in the dark schemes it becomes a very dark
        // grey, a fifth of NODTA.
        ObjectColours[0] = day ? ScaleColor(chart.CHWHT, 1.1f) : ScaleColor(chart.NODTA, 0.2f);
        ObjectColours[4] = chart.NINFO;
    }
    // Must come after both branches, since each of them sets glyph colour 10. By day that is (0,
    // 128, 128) in INT-1 and the palette blue in S-52.
    UiColours.CaptionBlue = UiColours.GlyphColours[10];
    UiColours.UserColours[20] = UiColours.GlyphColours[10];
}
