// Colour lists of the palette files (Windows ini files, one section per presentation library).
#pragma once

#include "engine/IGeoColorTable.h"

#include <QString>

#include <string>
#include <vector>

// Appends the colours of `scheme` (0..4) in section `section` of `file` to `colors` and returns the number
// of colours in the list afterwards; 0 when nothing was read (a scheme above 4, an empty path, a missing or
// zero "Colors", an empty colour list). *startIndex (may be null) gets "StartIndex" of the section.
int ReadIniPaletteColors(int scheme, const std::string& section, std::vector<tagCMColorEntry>& colors,
                         int* startIndex, const QString& file);

// One colour token: "RGB(r,g,b)" (any case; black when a number is missing or not a number) or a
// hexadecimal COLORREF (0 when it is none).
std::uint32_t ParsePaletteColorToken(const std::string& token);
