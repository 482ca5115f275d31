// The drawing colours taken from a chart view's colour table.
#pragma once

class MapView;

// Reads the view's colour table of the engine scheme that goes with `scheme` (0 day, 1 dusk, 2 night)
// and applies it (ApplyPaletteColours). False when the view has no table yet; nothing changes then.
bool ApplyViewPaletteColours(MapView* view, int scheme);
