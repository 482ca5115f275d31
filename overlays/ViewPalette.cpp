// The drawing colours of a chart view.
#include "overlays/ViewPalette.h"

#include "chartengine/MapView.h"
#include "overlays/PaletteColours.h"

#include <cstdint>
#include <vector>

namespace {
constexpr int kViewTableColours = 63;
} // namespace

bool ApplyViewPaletteColours(MapView* view, int scheme)
{
    if (view == nullptr)
        return false;
    // The table holds three bytes for each colour, 63 * 3 = 189 in all.
    std::uint8_t table[3 * kViewTableColours] = {};
    if (!view->GetColorTable(EngineSchemeOf(scheme), table))
        return false;
    std::vector<PaletteRgb> rgb(kViewTableColours);
    // Colour i takes bytes 3 * i to 3 * i + 2, so colour 2 is built from bytes 6, 7 and 8.
    for (int i = 0; i < kViewTableColours; ++i)
        rgb[static_cast<std::size_t>(i)] = {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
    return ApplyPaletteColours(scheme, rgb);
}
