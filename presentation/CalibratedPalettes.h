// The palette files of the presentation libraries: one section per library with its colours per scheme.
#pragma once

#include "chartengine/TMapSymbolization.h"

#include "platform/com/HResult.h"

#include <QString>

#include <vector>

// Writes `file` anew as an ini file with one section per library (named as the library names itself):
// "Colors" (the number of colours) and the five scheme keys as "RGB(r,g,b);" tokens. The colours are the
// libraries' own; no calibration tables are installed, so the calibrated file holds the same colours.
// E_INVALIDARG for an empty path or list; E_FAIL when the file cannot be written.
HRESULT WriteCalibratedPalettes(const QString& file, const QString& colorFolder,
                                const std::vector<TMapSymbolization>& libraries, bool calibrated);
