// One presentation library the chart manager has loaded, with its copy of the current scheme's palette.
#pragma once

#include "engine/IGeoPresentationLibrary.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

#include <QRgb>

#include <memory>
#include <string>
#include <vector>

struct TMapSymbolization {
    RefPtr<IGeoPresentationLibrary> library;
    // The registry sub-key name ("C-Map" for any case of "c-map"), or "S52" for the fallback library.
    std::string name;
    // The current scheme's combined palette (0xAARRGGBB entries); null until the first scheme is applied.
    std::shared_ptr<const std::vector<QRgb>> palette;
    // The topic the library was registered for.
    GUID topic{};
};
