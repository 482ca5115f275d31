// The information overlay's two layers over the main view: its notices and their texts. The overlay
// subsystem implements them and gives each view the program makes a set (GiveAIOLayers); a view without
// them offers no overlay.
#pragma once

#include "engine/GeoDrawContext.h"

class QPainter;

class ViewOverlayLayers {
public:
    enum class Made {
        kNone,       // the overlay database is missing or switched off, or a layer cannot be made
        kNoVersions, // made, but the versions of the overlay's cells cannot be read
        kReady,
    };

    virtual ~ViewOverlayLayers() = default;
    // Makes both layers afresh and reads the versions of the overlay's cells.
    virtual Made Create() = 0;
    // Forgets the versions read (the overlay's files are being replaced).
    virtual void ClearVersions() = 0;
    // Draws layer 0 (the notices) or 1 (their texts) in the drawing pass; nothing before they are made.
    virtual void Draw(const GeoDrawContext* parameters, QPainter* painter, int layer) = 0;
};
