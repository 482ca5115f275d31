// The anti-grounding look-ahead area on the live layer.
#include "overlays/LookAheadArea.h"

#include "common/ScreenRedraw.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"

namespace {
constexpr int kCorners = 5;
constexpr int kDotted = 2;
} // namespace

void DrawLookAheadArea(QPainter& canvas, const OverlayContext& view, const GeoPoint* corners, int dangerCount)
{
    if (corners == nullptr || corners[0] == GeoPoint{})
        return;
    const TColor colour = dangerCount < 1 ? DrawingColours.SYTRK : DrawingColours.DNGHL;
    TPoint previous = view.Screen(corners[0]);
    // The first corner is added here because the loop below adds only the end point of each
    // segment.
    AddToInvalidRect({previous.x - 2, previous.y - 2, previous.x + 2, previous.y + 2});
    // Four segments join the five corners in their order. No segment leads from the last back to
    // the first, so the outline closes only if both positions are equal.
    for (int i = 1; i < kCorners; ++i) {
        const TPoint p = view.Screen(corners[i]);
        DrawStyledLine(canvas, colour, kDotted, 1, previous, p);
        AddToInvalidRect({p.x - 2, p.y - 2, p.x + 2, p.y + 2});
        previous = p;
    }
}
