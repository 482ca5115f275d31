// The scale status texts and colours.
#include "mainwindow/ScaleStatus.h"

#include "common/PrintfText.h"
#include "state/UiColours.h"

#include <cstdint>

namespace {

constexpr int kMillion = 1000000;
constexpr double kOneDecimalFrom = 1.1;

} // namespace

// From 1,000,000 on the millions are cut, not rounded: 2,500,000 gives "1:2M", while 999,999 still
// gives "1:999999".
std::string ScaleCaption(int scale)
{
    if (scale >= kMillion)
        return PrintfText("1:%dM", static_cast<int>(scale * 1e-6));
    return PrintfText("1:%d", scale);
}

std::string ScaleButtonHint(int current, int reference, const std::string& where)
{
    if (reference == 0)
        return {};
    // A smaller scale number means a larger picture, so the chart is overscaled when `current` is
    // below `reference`. The test for 0 also keeps the division below from dividing by zero.
    if (current != 0 && static_cast<std::uint32_t>(current) < static_cast<std::uint32_t>(reference)) {
        const double ratio = static_cast<double>(reference) / current;
        // With 50000 over 20000 the hint says "x2.5". Below 1.1 one decimal could read "x1.0", so
        // 50000 over 48000 is given as "x1.04".
        const char* format = ratio >= kOneDecimalFrom
                                 ? "Overscale x%.1f %s. Click to set to compilation scale 1:%d"
                                 : "Overscale x%.2f %s. Click to set to compilation scale 1:%d";
        return PrintfText(format, ratio, where.c_str(), reference);
    }
    return PrintfText("Click to set to compilation scale %s 1:%d", where.c_str(), reference);
}

ScaleStatusLook ScaleStatusOf(bool chartKnown, int state)
{
    // A state outside -1..1 yields the default look, Unchanged with an empty format.
    if (state < -1 || state > 1)
        return {};
    if (!chartKnown)
        return state == 1 ? ScaleStatusLook{ScaleLook::Overscale, "No chart %s. Overscaled chart on screen"}
                          : ScaleStatusLook{ScaleLook::Plain, "No chart %s"};
    switch (state) {
    // The same words as for state 0; only the look tells the two apart.
    case -1:
        return {ScaleLook::Plain, "Chart in compilation scale %s"};
    case 0:
        return {ScaleLook::Compilation, "Chart in compilation scale %s"};
    default:
        return {ScaleLook::Overscale, "Chart in compilation scale %s. Overscaled chart on screen"};
    }
}

ScaleStatusColours CurrentScaleStatusColours()
{
    return {UiColours.PlainYellowPair.background, UiColours.PlainYellowPair.text,
            UiColours.PlainGreenPair.background, UiColours.PlainGreenPair.text, UiColours.GreenText};
}
