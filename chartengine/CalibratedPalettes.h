// The palette files of the presentation libraries: one section per library with its colours per scheme.
#pragma once

#include "chartengine/TMapSymbolization.h"

#include "platform/com/HResult.h"

#include <QString>

#include <vector>

// Writes `file` anew as an ini file with one section per library: "Colors" (the number of colours) and the
// five scheme keys as "RGB(r,g,b);" tokens. Uncalibrated, every library gets its own colours. Calibrated,
// "S52" gets the S-52 palette tables of `colorFolder` (section "S52"), "C-Map" the INT-1 tables (section
// "CMap"), and the other libraries their own colours brightened for the monitor's back light of each
// scheme. The six palette tables and a monitor file must exist in `colorFolder` either way.
// E_INVALIDARG for an empty path or list; E_ABORT when an input file is missing or the file cannot be
// written; E_FAIL when a palette table cannot be read (the sections written before it are kept).
HRESULT WriteCalibratedPalettes(const QString& file, const QString& colorFolder,
                                const std::vector<TMapSymbolization>& libraries, bool calibrated);
