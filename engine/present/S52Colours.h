// The S-52 colour tokens in their fixed order and their colours in the five colour schemes.
#pragma once

#include <QRgb>

#include <cstdint>
#include <string_view>

namespace present {

// Index order is the engine's colour order (what the colour table hands out).
// clang-format off
enum ColourToken : std::int32_t {
    NODTA, CURSR, CHBLK, CHGRD, CHGRF, CHRED, CHGRN, CHYLW, CHMGD, CHMGF,
    CHBRN, CHWHT, SCLBR, CHCOR, LITRD, LITGN, LITYW, ISDNG, DNGHL, TRFCD,
    TRFCF, LANDA, LANDF, CSTLN, SNDG1, SNDG2, DEPSC, DEPCN, DEPDW, DEPMD,
    DEPMS, DEPVS, DEPIT, RADHI, RADLO, ARPAT, NINFO, RESBL, ADINF, RESGR,
    SHIPS, PSTRK, SYTRK, PLRTE, APLRT, UINFD, UINFF, UIBCK, UIAFD, UINFR,
    UINFG, UINFO, UINFB, UINFM, UIBDR, UIAFF, OUTLW, OUTLL, RES01, RES02,
    RES03, RES04, RES05,
};
// clang-format on
constexpr std::int32_t kColourTokenCount = 63;
constexpr std::int32_t kSchemeCount = 5;

// Colour of a token in a scheme (0 Day Bright, 1 Day Blackback, 2 Day Whiteback, 3 Dusk, 4 Night), opaque;
// black for a scheme or token out of range.
QRgb S52Colour(std::int32_t scheme, ColourToken token);

// "NODTA" ... "RES05".
std::string_view ColourTokenName(ColourToken token);
// Token of a name (exact, case-sensitive); BKAJ1 and BKAJ2 are the older names of RES04 and RES05. -1 when
// unknown.
std::int32_t ColourTokenFromName(std::string_view name);

// "Day Bright", "Day Blackback", "Day Whiteback", "Dusk", "Night"; empty for another scheme.
std::string_view SchemeName(std::int32_t scheme);

} // namespace present
