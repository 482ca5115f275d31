// The palette step: drawing colours, user colours and the symbol sheet from the view's colour table.
#include "overlays/PaletteColours.h"

#include "chartengine/MapView.h"
#include "common/ScreenRedraw.h"
#include "state/MainWindowLink.h"
#include "state/SetupParameters.h"
#include "state/SystemColours.h"
#include "state/UiColours.h"

#include <algorithm>
#include <cmath>

// Turns a table of chart colours into the program's drawing colours, user colours, system colours
// and symbol sheet entries. ApplyPaletteColoursOfView fetches the table from the view and hands it
// to ApplyPaletteColours, which fills DrawingColours first, derives the interface colours from
// them through ApplyUiColours and recolours the sheet last. That order matters, since each stage
// reads what the one before has written to the shared globals. LoadSymbolSheet can run before or
// after a palette change, because both paths end by recolouring the sheet.
QImage SymbolSheet;

namespace {

// Token indexes of the colour table.
enum : int {
    // These are positions in the table, so the numbers must match its order; the gaps are entries
    // not used here. The highest, 62, is the last of the 63 entries fetched from the view.
    kNODTA = 0,
    kCURSR = 1,
    kCHBLK = 2,
    kCHGRD = 3,
    kCHGRF = 4,
    kCHRED = 5,
    kCHGRN = 6,
    kCHYLW = 7,
    kCHMGD = 8,
    kCHMGF = 9,
    kCHWHT = 11,
    kSCLBR = 12,
    kCHCOR = 13,
    kLITRD = 14,
    kLITGN = 15,
    kLITYW = 16,
    kDNGHL = 18,
    kLANDA = 21,
    kLANDF = 22,
    kSNDG1 = 24,
    kSNDG2 = 25,
    kDEPDW = 28,
    kDEPMS = 30,
    kDEPVS = 31,
    kARPAT = 35,
    kNINFO = 36,
    kRESBL = 37,
    kADINF = 38,
    kSHIPS = 40,
    kPSTRK = 41,
    kSYTRK = 42,
    kPLRTE = 43,
    kAPLRT = 44,
    kUINFD = 45,
    kUINFF = 46,
    kUINFG = 50,
    kUINFO = 51,
    kUINFB = 52,
    kUINFM = 53,
    kUIBDR = 54,
    kOUTLW = 56,
    kRES05 = 62,
};

class TableReader {
public:
    explicit TableReader(const std::vector<PaletteRgb>& table) : table_(table) {}
    // Sets target from the entry; a missing entry leaves it unchanged.
    void Take(TColor& target, int index) const
    {
        if (index >= 0 && index < static_cast<int>(table_.size()))
            target = RgbColour(table_[index].r, table_[index].g, table_[index].b);
    }

private:
    // Held by reference, so the table must outlive the reader.
    const std::vector<PaletteRgb>& table_;
};

// Scheme 0 darkens the colour, green least: 200, 200, 200 becomes 160, 180, 160. Scheme 2 raises
// green by a tenth, held at 255; scheme 1 leaves the colour alone.
TColor AdaptArpat(TColor c, int scheme)
{
    int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    if (scheme == 0) {
        r = static_cast<int>(r * 0.8);
        g = static_cast<int>(g * 0.9);
        b = static_cast<int>(b * 0.8);
    } else if (scheme == 2) {
        g = std::min(255, static_cast<int>(g * 1.1));
    }
    return RgbColour(r, g, b);
}

void SetSheetColour(int entry, TColor c)
{
    // Qt expects red in the high colour byte and alpha above it, hence the swap; without the full
    // alpha the entry would be transparent.
    SymbolSheet.setColor(entry, 0xFF000000u | SwapRedBlue(c));
}

} // namespace

int EngineSchemeOf(int scheme)
{
    return scheme == 1 ? 3 : scheme == 2 ? 4 : 0;
}

bool ApplyPaletteColours(int scheme, const std::vector<PaletteRgb>& table)
{
    // An empty table changes nothing, so the colours in force stay.
    if (table.empty())
        return false;
    const TableReader t(table);
    DrawingColourSet& d = DrawingColours;
    t.Take(d.NODTA, kNODTA);
    t.Take(d.CURSR, kCURSR);
    t.Take(d.CHBLK, kCHBLK);
    t.Take(d.CHGRD, kCHGRD);
    t.Take(d.CHGRF, kCHGRF);
    t.Take(d.CHRED, kCHRED);
    t.Take(d.CHGRN, kCHGRN);
    t.Take(d.CHYLW, kCHYLW);
    t.Take(d.CHMGD, kCHMGD);
    t.Take(d.CHMGF, kCHMGF);
    t.Take(d.CHWHT, kCHWHT);
    t.Take(d.SCLBR, kSCLBR);
    t.Take(d.CHCOR, kCHCOR);
    t.Take(d.LITRD, kLITRD);
    t.Take(d.LITGN, kLITGN);
    t.Take(d.LITYW, kLITYW);
    t.Take(d.DNGHL, kDNGHL);
    t.Take(d.SNDG1, kSNDG1);
    t.Take(d.SNDG2, kSNDG2);
    t.Take(d.DEPDW, kDEPDW);
    t.Take(d.DEPMS, kDEPMS);
    t.Take(d.DEPVS, kDEPVS);
    t.Take(d.NINFO, kNINFO);
    t.Take(d.RESBL, kRESBL);
    t.Take(d.ADINF, kADINF);
    t.Take(d.SHIPS, kSHIPS);
    t.Take(d.PSTRK, kPSTRK);
    t.Take(d.SYTRK, kSYTRK);
    t.Take(d.PLRTE, kPLRTE);
    t.Take(d.APLRT, kAPLRT);
    t.Take(d.UINFD, kUINFD);
    t.Take(d.UINFF, kUINFF);
    t.Take(d.UINFG, kUINFG);
    t.Take(d.UIBDR, kUIBDR);
    t.Take(d.OUTLW, kOUTLW);
    t.Take(d.RES05, kRES05);

    const bool s52 = SetupParameters.pres_mode == 0;
    // The colour as read is kept apart from the adapted one, because user colour 3 below needs it
    // unadapted.
    TColor arpat = d.ARPAT;
    t.Take(arpat, kARPAT);
    d.ARPAT = s52 ? AdaptArpat(arpat, scheme) : arpat;

    t.Take(d.land, scheme == 0 ? kLANDF : kLANDA);

    if (s52) {
        t.Take(UiColours.UserColours[1], kDNGHL);
        t.Take(UiColours.UserColours[2], kUINFB);
        UiColours.UserColours[3] = arpat; // as read, not adapted
        t.Take(UiColours.UserColours[5], kUINFM);
        t.Take(UiColours.UserColours[7], kUINFO);
    }
    t.Take(UiColours.UserColours[6], kSNDG2);

    // Must follow the assignments above, as it copies its chart colours from DrawingColours.
    ApplyUiColours(scheme);

    // SHIPS and PSTRK are not among the colours passed on by ApplyUiColours, so replacing them
    // afterwards leaves the derived colours untouched.
    if (!s52 && scheme > 0) {
        d.SHIPS = UiColours.UserColours[20];
        d.PSTRK = UiColours.UserColours[20];
    }
    UpdateSymbolSheetColours();
    return true;
}

void UpdateSymbolSheetColours()
{
    if (SymbolSheet.isNull() || SymbolSheet.format() != QImage::Format_Indexed8)
        return;
    // An indexed image may carry a shorter colour table; 256 entries cover every 8-bit pixel
    // value, including those set below.
    if (SymbolSheet.colorCount() < 256)
        SymbolSheet.setColorCount(256);
    SetSheetColour(245, UiColours.UserColours[4]);
    SetSheetColour(248, DrawingColours.CHWHT);
    SetSheetColour(249, UiColours.UserColours[1]);
    SetSheetColour(250, UiColours.UserColours[3]);
    SetSheetColour(252, UiColours.UserColours[2]);
    SetSheetColour(253, UiColours.UserColours[5]);
    SetSheetColour(254, UiColours.UserColours[6]);
}

bool LoadSymbolSheet(const QString& path)
{
    QImage image(path);
    if (image.isNull()) {
        // A failed load drops the previous sheet too, so SymbolSheet is then null and recolouring
        // does nothing.
        SymbolSheet = QImage();
        return false;
    }
    if (image.format() != QImage::Format_Indexed8)
        image = image.convertToFormat(QImage::Format_Indexed8);
    SymbolSheet = image;
    UpdateSymbolSheetColours();
    return true;
}

bool ApplyPaletteColoursOfView(int scheme, MapView* view)
{
    constexpr int kLibraryColours = 63;
    std::uint8_t bytes[3 * kLibraryColours] = {};
    // Without a view or a table from it the current colours stay and the caller gets false.
    if (view == nullptr || !view->GetColorTable(EngineSchemeOf(scheme), bytes))
        return false;
    std::vector<PaletteRgb> table(kLibraryColours);
    // Three bytes per entry: entry 41 comes from bytes 123 to 125.
    for (int i = 0; i < kLibraryColours; ++i)
        table[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return ApplyPaletteColours(scheme, table);
}

void ApplyUiColours(int scheme)
{
    // Schemes outside 0 to 2 take the nearest one, so 5 is handled as 2.
    scheme = std::clamp(scheme, 0, 2);
    const DrawingColourSet& d = DrawingColours;
    UiChartColours chart;
    chart.CHBLK = d.CHBLK;
    chart.CHWHT = d.CHWHT;
    chart.CHRED = d.CHRED;
    chart.CHGRN = d.CHGRN;
    chart.CHYLW = d.CHYLW;
    chart.CHGRD = d.CHGRD;
    chart.CHGRF = d.CHGRF;
    chart.CHMGD = d.CHMGD;
    chart.NODTA = d.NODTA;
    chart.OUTLW = d.OUTLW;
    chart.RESBL = d.RESBL;
    chart.DEPVS = d.DEPVS;
    chart.DEPDW = d.DEPDW;
    chart.DEPMS = d.DEPMS;
    chart.UINFD = d.UINFD;
    chart.NINFO = d.NINFO;
    chart.ARPAT = d.ARPAT;
    const bool int1 = SetupParameters.pres_mode != 0;
    DeriveUiColours(scheme, int1, chart);
    SetSystemColours(SchemeSystemColours(scheme, int1, chart));
    // The window is told last, when user and system colours are both in place; there may be no
    // window to tell.
    if (MainWindowLink* window = MainWindow())
        window->UiColoursChanged();
}
