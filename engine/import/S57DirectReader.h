// Reads an S-57 cell's ISO 8211 records itself and applies the update files beside it, giving the same
// cell GDAL's S-57 driver gives the engine (same features in the same order, same attribute values, same
// primitives), without the work the driver does that the engine does not use. It reads only what it can
// reproduce exactly: anything else (arcs, national attributes, unknown classes, values the driver would
// warn about, update instructions that do not apply cleanly, damaged files) makes it decline, and the
// caller reads the cell through GDAL.
#pragma once

#include "engine/import/S57Reader.h"

#include <QString>

#include <string>

namespace ce {

class S57DirectReader {
public:
    // Reads `base` (the .000 file) with the update files beside it (<name>.001, .002, ... while they
    // follow on). False with *reason when it declines; *out is then untouched.
    static bool Read(const QString& base, S57Cell* out, std::string* reason);
};

} // namespace ce
