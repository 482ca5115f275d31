// The drawing colours of everything painted over the chart, taken from the chart view's colour table of
// the current scheme, and the symbol sheet of the mariner's marks that follows them.
#pragma once

#include "common/Colours.h"
#include "state/DrawingColours.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class MapView;

// One entry of the view's colour table; the index is the S-52 colour token's fixed order.
struct PaletteRgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// The engine scheme of the main window's scheme: day 0 (Day Bright), dusk 3, night 4.
int EngineSchemeOf(int scheme);

// The palette step for scheme 0 day, 1 dusk, 2 night, from the view's colour table of that scheme:
// drawing colours, the palette entries of the user colour table, the UI colours (ApplyUiColours), the
// own-ship colours of INT-1 at dusk and night, and the symbol sheet's colour table. Entries missing from a
// short table keep their colours; an empty table changes nothing and gives false.
bool ApplyPaletteColours(int scheme, const std::vector<PaletteRgb>& table);
// The same from the colour table of a chart view (its 63 library colours); false without one.
bool ApplyPaletteColoursOfView(int scheme, MapView* view);

// Recomputes the whole set for the scheme (0, 1 or 2) and SetupParameters.pres_mode (0 "S 52",
// 1 "INT 1") from the palette step's drawing colours, sets the system colours (the application palette)
// and gives the main window's panels their colours. Called by the palette step after it took the chart's
// colours.
void ApplyUiColours(int scheme);

// The palettised sheet of mark symbols: 17 x 17 pixel cells, column = symbol code, row 0 the masks (black
// on white), row k the symbol in colour k on black.
extern QImage SymbolSheet;
// Loads the sheet (8-bit palettised, as "symbols4.bmp" is) and gives it the current colours. False when the
// file cannot be read; the sheet is then empty and no sheet symbol is drawn.
bool LoadSymbolSheet(const QString& path);
// Writes the sheet's colour-table entries 245, 248, 249, 250, 252, 253 and 254 from the current colours.
void UpdateSymbolSheetColours();
