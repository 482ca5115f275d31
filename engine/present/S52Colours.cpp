// The S-52 colour tokens; their RGB values per colour scheme come from the presentation library.
#include "engine/present/S52Colours.h"

#include "engine/present/PortrayalLibrary.h"

#include <array>

namespace present {

namespace {

// Indexed directly by ColourToken, so the order must follow the enum exactly: LANDA is 21 in both.
// A name too many fails to compile, but a missing one would only leave an empty entry at the end.
constexpr std::array<std::string_view, kColourTokenCount> kNames = {
    "NODTA", "CURSR", "CHBLK", "CHGRD", "CHGRF", "CHRED", "CHGRN", "CHYLW", "CHMGD", "CHMGF", "CHBRN",
    "CHWHT", "SCLBR", "CHCOR", "LITRD", "LITGN", "LITYW", "ISDNG", "DNGHL", "TRFCD", "TRFCF", "LANDA",
    "LANDF", "CSTLN", "SNDG1", "SNDG2", "DEPSC", "DEPCN", "DEPDW", "DEPMD", "DEPMS", "DEPVS", "DEPIT",
    "RADHI", "RADLO", "ARPAT", "NINFO", "RESBL", "ADINF", "RESGR", "SHIPS", "PSTRK", "SYTRK", "PLRTE",
    "APLRT", "UINFD", "UINFF", "UIBCK", "UIAFD", "UINFR", "UINFG", "UINFO", "UINFB", "UINFM", "UIBDR",
    "UIAFF", "OUTLW", "OUTLL", "RES01", "RES02", "RES03", "RES04", "RES05",
};

constexpr std::array<std::string_view, kSchemeCount> kSchemeNames = {"Day Bright", "Day Blackback",
                                                                     "Day Whiteback", "Dusk", "Night"};

} // namespace

// The alpha byte is forced to 0xFF, so the result is opaque whatever alpha the table holds.
QRgb S52Colour(std::int32_t scheme, ColourToken token)
{
    // One source of colours: the presentation library's colour tables.
    return 0xFF000000u | PortrayalLibrary::Builtin().Colour(scheme, token);
}

std::string_view ColourTokenName(ColourToken token)
{
    // An enum variable can hold a number outside its enumerators, for instance the -1 of a failed
    // name lookup cast to a token, so the index is checked first.
    if (token < 0 || token >= kColourTokenCount)
        return {};
    return kNames[token];
}

std::int32_t ColourTokenFromName(std::string_view name)
{
    for (std::int32_t i = 0; i < kColourTokenCount; ++i)
        if (kNames[i] == name)
            return i;
    // The older names work in this direction only: BKAJ1 gives RES04, but ColourTokenName(RES04)
    // gives "RES04".
    if (name == "BKAJ1")
        return RES04;
    if (name == "BKAJ2")
        return RES05;
    // -1 is no valid index, so test for it before using the result as a token.
    return -1;
}

std::string_view SchemeName(std::int32_t scheme)
{
    if (scheme < 0 || scheme >= kSchemeCount)
        return {};
    // The view refers to a string literal and stays valid for the whole run.
    return kSchemeNames[scheme];
}

} // namespace present
