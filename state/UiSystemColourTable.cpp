// The system colours of each scheme: derived from the chart palette in S-52, mostly fixed in INT-1.
#include "state/UiColours.h"

#include <algorithm>

namespace {

// Derives all elements from the chart palette. Most greys are NODTA times a factor, so a change of
// that one chart colour moves buttons, borders, inactive captions and the workspace together and
// keeps their contrast.
SystemColourValues S52SystemColours(int scheme, const UiChartColours& c)
{
    const bool day = scheme == 0, dusk = scheme == 1;
    const TColor n = c.NODTA;
    // Picks a factor where dusk and night differ. Elements that use a plain day test instead share
    // one factor in the two dark schemes.
    auto byScheme = [scheme](float dayF, float duskF, float nightF) {
        return scheme == 0 ? dayF : scheme == 1 ? duskF : nightF;
    };
    const UiIntermediateColours m = IntermediateColoursOf(c);
    const TColor paletteBlue = m.paletteBlue;
    // Only dusk tints the window text, by dimming UINFD and blending it with CHYLW. Button and
    // highlighted text reuse the result, so they cannot drift away from the window text.
    const TColor windowText = dusk ? BlendColors(ScaleColor(c.UINFD, 0.8f), 0.85f, c.CHYLW) : c.UINFD;
    // In both dark schemes this equals the window text, because at night windowText is UINFD as
    // well. Only day has a caption text of its own.
    const TColor captionText = day ? ScaleColor(c.CHWHT, 1.1f) : dusk ? windowText : c.UINFD;
    // The dark captions scale blue a little less than red and green, so the bar stays recognisably
    // blue as it gets darker.
    const TColor activeCaption = day    ? paletteBlue
                                 : dusk ? ScaleColor(paletteBlue, 0.5f, 0.5f, 0.6f)
                                        : ScaleColor(paletteBlue, 0.65f, 0.65f, 0.75f);
    const TColor inactiveCaption = ScaleColor(n, byScheme(0.95f, 0.25f, 0.3f));
    const TColor border = ScaleColor(n, byScheme(1.25f, 0.65f, 0.8f));
    SystemColourValues v{};
    v[kColorInfoBk] = day ? m.brightYellow : m.dimYellow;
    v[kColorWindow] = ScaleColor(c.DEPDW, 1.05f, 1.0f, 1.0f);
    v[kColorWindowText] = windowText;
    v[kColorCaptionText] = captionText;
    v[kColorBtnText] = windowText;
    v[kColorWindowFrame] = day ? c.CHGRF : ScaleColor(c.CHGRF, 0.5f);
    v[kColor3DLight] = ScaleColor(n, day ? 1.4f : 0.5f);
    v[kColorBtnHighlight] = ScaleColor(n, day ? 1.5f : 0.8f);
    v[kColorBtnShadow] = ScaleColor(n, day ? 0.9f : 0.2f);
    // With a NODTA channel of 100 the button face is 125 by day, 25 at dusk and 30 at night. By
    // day it has the same factor as the borders, so borders and buttons merge into one grey.
    v[kColorBtnFace] = ScaleColor(n, byScheme(1.25f, 0.25f, 0.3f));
    v[kColorGrayText] = ScaleColor(n, byScheme(0.95f, 0.65f, 0.8f));
    v[kColorHighlight] = day ? c.DEPMS : ScaleColor(n, dusk ? 0.4f : 0.45f);
    v[kColorHighlightText] = windowText;
    v[kColorActiveCaption] = activeCaption;
    v[kColorGradientActiveCaption] = activeCaption;
    v[kColorInactiveCaption] = inactiveCaption;
    v[kColorGradientInactiveCaption] = inactiveCaption;
    v[kColorActiveBorder] = border;
    v[kColorInactiveBorder] = border;
    v[kColorInactiveCaptionText] = captionText;
    v[kColorAppWorkspace] = ScaleColor(n, day ? 1.25f : 0.5f);
    v[kColorInfoText] = c.UINFD;
    v[kColorHotLight] = c.RESBL;
    return v;
}

// Starts from a table of fixed colours and then adds the three window and button text elements,
// which the table leaves out. A new system colour needs a row or an assignment here, otherwise it
// stays zero, which is black.
SystemColourValues Int1SystemColours(int scheme, const UiChartColours& c)
{
    struct Fixed {
        int element;
        TColor day, dusk, night;
    };
    // clang-format off
    static constexpr Fixed kFixed[] = {
        {kColorInfoBk, RgbColour(255, 255, 0), RgbColour(127, 127, 0), RgbColour(191, 191, 0)},
        {kColorCaptionText, RgbColour(255, 255, 255), RgbColour(128, 128, 128), RgbColour(208, 208, 208)},
        {kColorWindowFrame, RgbColour(128, 128, 128), RgbColour(80, 80, 80), RgbColour(80, 80, 80)},
        {kColor3DLight, RgbColour(208, 208, 208), RgbColour(64, 64, 64), RgbColour(32, 32, 32)},
        {kColorBtnHighlight, RgbColour(255, 255, 255), RgbColour(144, 144, 144), RgbColour(144, 144, 144)},
        {kColorBtnShadow, RgbColour(128, 128, 128), RgbColour(48, 48, 48), RgbColour(0, 0, 0)},
        {kColorBtnFace, RgbColour(192, 192, 192), RgbColour(32, 32, 32), RgbColour(48, 48, 48)},
        {kColorGrayText, RgbColour(144, 144, 144), RgbColour(80, 80, 80), RgbColour(112, 112, 112)},
        {kColorHighlight, RgbColour(166, 202, 240), RgbColour(48, 48, 48), RgbColour(80, 80, 80)},
        {kColorHighlightText, RgbColour(0, 0, 0), RgbColour(128, 128, 128), RgbColour(208, 208, 208)},
        {kColorActiveCaption, RgbColour(0, 144, 176), RgbColour(0, 64, 96), RgbColour(0, 96, 128)},
        {kColorGradientActiveCaption, RgbColour(0, 144, 176), RgbColour(0, 64, 96), RgbColour(0, 96, 128)},
        {kColorInactiveCaption, RgbColour(144, 144, 144), RgbColour(32, 32, 32), RgbColour(64, 64, 64)},
        {kColorGradientInactiveCaption, RgbColour(144, 144, 144), RgbColour(32, 32, 32), RgbColour(64, 64, 64)},
        {kColorActiveBorder, RgbColour(192, 192, 192), RgbColour(88, 88, 88), RgbColour(128, 128, 128)},
        {kColorInactiveBorder, RgbColour(192, 192, 192), RgbColour(88, 88, 88), RgbColour(128, 128, 128)},
        {kColorInactiveCaptionText, RgbColour(255, 255, 255), RgbColour(128, 128, 128), RgbColour(208, 208, 208)},
        {kColorAppWorkspace, RgbColour(192, 192, 192), RgbColour(64, 64, 64), RgbColour(152, 152, 152)},
        {kColorInfoText, RgbColour(0, 0, 0), RgbColour(0, 0, 0), RgbColour(0, 0, 0)},
        {kColorHotLight, RgbColour(0, 0, 255), RgbColour(0, 0, 176), RgbColour(0, 0, 208)},
    };
    // clang-format on
    SystemColourValues v{};
    // Each row names its element, so the order of the rows is free. If an element were listed
    // twice, the later row would win.
    for (const Fixed& f : kFixed)
        v[f.element] = scheme == 0 ? f.day : scheme == 1 ? f.dusk : f.night;
    // Only the window colours follow the chart palette.
    v[kColorWindow] = scheme == 0 ? RgbColour(235, 245, 255) : c.DEPDW;
    // UINFD is used at dusk only; day is fixed black and night a fixed grey. The background above
    // is fixed by day and follows DEPDW in both dark schemes.
    v[kColorWindowText] = scheme == 0 ? RgbColour(0, 0, 0) : scheme == 1 ? c.UINFD : RgbColour(152, 152, 152);
    // Copies the element set just before, so it has to stay after that line.
    v[kColorBtnText] = v[kColorWindowText];
    return v;
}

} // namespace

SystemColourValues SchemeSystemColours(int scheme, bool int1, const UiChartColours& chart)
{
    // Both tables treat any scheme other than 0 and 1 as night, so without the clamp -1 would give
    // night instead of day.
    scheme = std::clamp(scheme, 0, 2);
    return int1 ? Int1SystemColours(scheme, chart) : S52SystemColours(scheme, chart);
}
