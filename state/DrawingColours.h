// The drawing colours of everything painted over the chart; the palette step takes them from the chart
// view's colour table of the current scheme.
#pragma once

#include "common/Colours.h"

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
