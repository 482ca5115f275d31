// Glyph recolouring and the colour lists of the glyph groups.
#include "overlays/UiPalette.h"

#include "overlays/PaletteColours.h"
#include "platform/vcl/ImageList.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QImage>

namespace {

// Recolours glyph pictures by exact colour match and supplies the colour lists for it. A group
// number yields two lists, the design colours and their replacements in the current scheme, and
// these are paired by position when an image is rewritten. The replacements are computed from the
// shared colour tables at the time of the call, so glyphs must be recoloured again after a scheme
// change.
constexpr QRgb kMaskWhite = 0xFFFFFFu;

// qRgb sets the alpha byte to 255; it is cut off so that pixels can be compared by colour alone.
QRgb RgbOf(TColor c)
{
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c)) & 0xFFFFFFu;
}

bool Int1()
{
    return SetupParameters.pres_mode != 0;
}

} // namespace

void RecolorImage(TImageList* source, int sourceIndex, const std::vector<TColor>& sourceColours,
                  int targetIndex, TImageList* target, const std::vector<TColor>& targetColours)
{
    if (!source || sourceIndex < 0 || sourceIndex >= source->Count())
        return;
    if (sourceColours.empty() || sourceColours.size() != targetColours.size())
        return;
    // Both defaults are settled before the range check, so a null target with a negative index
    // rewrites the source image in place.
    if (!target)
        target = source;
    if (targetIndex < 0)
        targetIndex = sourceIndex;
    if (targetIndex >= target->Count())
        return;

    std::vector<QRgb> from, to;
    for (std::size_t k = 0; k < sourceColours.size(); ++k) {
        from.push_back(RgbOf(sourceColours[k]));
        to.push_back(RgbOf(targetColours[k]));
    }
    // The changes are made in this image and reach a list only through Replace, so a separate
    // target leaves the master picture as it was.
    QImage bitmap = source->Image(sourceIndex);
    for (int y = 0; y < bitmap.height(); ++y) {
        // Pixels are read as 32-bit values, which the image format has to match; the alpha byte is
        // carried over unchanged.
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            // Each pair sees what the pairs before it left.
            for (std::size_t k = 0; k < from.size(); ++k)
                if ((line[x] & 0xFFFFFFu) == from[k])
                    line[x] = (line[x] & 0xFF000000u) | to[k];
        }
    }
    target->Replace(targetIndex, bitmap, kMaskWhite);
}

TColor GlyphAccentColour()
{
    const int scheme = UiColours.CurrentColourScheme;
    if (Int1())
        return scheme == 2 ? RgbColour(0, 192, 192) : RgbColour(0, 160, 160);
    // Scheme 0 darkens the blended accent by 0.9, the other schemes brighten it by 1.1.
    const float m = scheme == 0 ? 0.9f : 1.1f;
    const TColor cyan =
        ScaleColor(BlendColors(DrawingColours.DEPVS, 0.5f, DrawingColours.ARPAT), 0.0f, 1.0f, 1.0f);
    return ScaleColor(cyan, 0.7f, m, m);
}

// Order and length must match GlyphTargetColours for the same group, since RecolorImage does
// nothing when the lengths differ: 14 entries for group 1, 8 for groups 2 to 4, 1 for group 5 and
// 2 for group 6.
std::vector<TColor> GlyphSourceColours(int group)
{
    switch (group) {
    case 1:
        return {RgbColour(255, 0, 0),     RgbColour(128, 0, 0),     RgbColour(255, 255, 0),
                RgbColour(128, 128, 0),   RgbColour(0, 255, 0),     RgbColour(0, 128, 0),
                RgbColour(0, 0, 0),       RgbColour(128, 128, 128), RgbColour(192, 192, 192),
                RgbColour(254, 254, 254), RgbColour(0, 0, 255),     RgbColour(132, 0, 0),
                RgbColour(132, 132, 0),   RgbColour(0, 132, 0)};
    case 2:
    case 3:
    case 4:
        return {RgbColour(255, 0, 0),   RgbColour(0, 0, 128), RgbColour(0, 255, 0),   RgbColour(255, 255, 0),
                RgbColour(255, 0, 255), RgbColour(0, 0, 0),   RgbColour(0, 255, 255), RgbColour(0, 0, 255)};
    case 5:
        return {RgbColour(0, 0, 0)};
    case 6:
        return {RgbColour(0, 0, 0), RgbColour(255, 255, 255)};
    default:
        return {};
    }
}

// A replacement equal to a design colour later in the list is replaced again: in group 6, a pure
// white window text colour would turn on into the button face colour.
std::vector<TColor> GlyphTargetColours(int group)
{
    const TColor* g = UiColours.GlyphColours;
    const TColor accent = GlyphAccentColour();
    switch (group) {
    case 1: {
        const TColor yellow = Int1() ? g[2] : ScaleColor(DrawingColours.CHYLW, 1.0f, 1.0f, 0.8f);
        return {accent,
                g[1],
                yellow,
                g[3],
                g[4],
                g[5],
                g[6],
                g[7],
                g[8],
                g[9],
                g[10],
                ScaleColor(accent, 0.5f),
                ScaleColor(yellow, 0.5f),
                ScaleColor(g[4], 0.5f)};
    }
    case 2:
    case 3:
    case 4: {
        // Red and green 1 keep the blue from being taken for the later pure-blue design colour.
        const TColor blue = RgbColour(1, 1, BlueOf(ObjectColours[2]));
        return {
            ObjectColours[1], blue,  ObjectColours[3], ObjectColours[4], ObjectColours[5], ObjectColours[6],
            ObjectColours[0], accent};
    }
    case 5:
        return {ObjectColours[6]}; // the first of the four passes; the others take entries 1, 4 and 3
    case 6:
        return {SystemColours[kColorWindowText], SystemColours[kColorBtnFace]};
    default:
        return {};
    }
}

// The sum is taken on the whole packed colour with no limit per channel, so CURSR needs headroom:
// at night red up to 191, green up to 223 and blue up to 239.
TColor SchemeCursorColour(TColor cursr, int scheme)
{
    if (scheme == 1)
        return cursr + RgbColour(16, 8, 0);
    if (scheme == 2)
        return cursr + RgbColour(64, 32, 16);
    return cursr;
}
