// The targets of the live layer: the AIS activation-range ring around own ship and, on every refresh, the
// walk over the target table that keeps CPA and TCPA current, picks the targets to draw and their emphasis,
// and watches the table's fill level.
#pragma once

#include "overlays/OverlayContext.h"
#include "overlays/TargetSymbols.h"
#include "platform/geodesy/GeoTypes.h"

#include <QPainter>

// The main window's target source buttons.
struct TargetLayerSources {
    bool arpa1 = false; // Arpa1Btn down: targets of the first radar
    bool arpa2 = false; // Arpa2Btn down: targets of the second radar
    bool ais = false;   // AisBtn down: AIS vessels and aids to navigation
};

// The ring of the AIS activation range (NM; 0 off, 9999 no limit) around the own position, with the pan
// offset. Drawn only with a valid own position, AIS shown, a scale step below 17 and a radius of at least
// 13 pixels.
void DrawAisActivationRing(QPainter& canvas, const OverlayContext& view, bool ownPositionValid,
                           const GeoPoint& ownPosition, bool aisShown, float range, int dx, int dy);

// Slots 0..1999: CPA and TCPA of moving targets against the own ship of `in` (1023 for both without
// usable own-ship data), the radar CPA alarm state, the drawing of each shown target and the fill-level
// alerts. Returns the count of occupied slots.
int DrawTargetLayer(QPainter& canvas, const OverlayContext& view, const TargetDrawInputs& in,
                    const TargetLayerSources& buttons, bool ownDataUsable, int dx, int dy);
