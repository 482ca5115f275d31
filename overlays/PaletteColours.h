// The drawing colours of everything painted over the chart, taken from the chart view's colour table of
// the current scheme, and the symbol sheet of the mariner's marks that follows them.
#pragma once

#include "common/Colours.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class MapView;

// Each colour is named by the S-52 colour token it holds; zero until the first palette step.
struct DrawingColourSet {
    TColor NODTA = 0, CURSR = 0, CHBLK = 0, CHGRD = 0, CHGRF = 0, CHRED = 0, CHGRN = 0, CHYLW = 0;
    TColor CHMGD = 0, CHMGF = 0, CHWHT = 0, SCLBR = 0, CHCOR = 0, LITRD = 0, LITGN = 0, LITYW = 0;
    TColor DNGHL = 0;
    TColor land = 0; // LANDF by day, LANDA at dusk and night
    TColor SNDG1 = 0, SNDG2 = 0, DEPDW = 0, DEPMS = 0, DEPVS = 0;
    TColor ARPAT = 0; // adapted to the scheme in the S-52 presentation
    TColor NINFO = 0, RESBL = 0, ADINF = 0, SHIPS = 0, PSTRK = 0, SYTRK = 0, PLRTE = 0, APLRT = 0;
    TColor UINFD = 0, UINFF = 0, UINFG = 0, UIBDR = 0, OUTLW = 0, RES05 = 0;
};
extern DrawingColourSet DrawingColours;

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

// The palettised sheet of mark symbols: 17 x 17 pixel cells, column = symbol code, row 0 the masks (black
// on white), row k the symbol in colour k on black.
extern QImage SymbolSheet;
// Loads the sheet (8-bit palettised, as "symbols4.bmp" is) and gives it the current colours. False when the
// file cannot be read; the sheet is then empty and no sheet symbol is drawn.
bool LoadSymbolSheet(const QString& path);
// Writes the sheet's colour-table entries 245, 248, 249, 250, 252, 253 and 254 from the current colours.
void UpdateSymbolSheetColours();
