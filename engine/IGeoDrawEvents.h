// Events of a drawer while it plays a picture: one per layer, so callers can draw between chart layers.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

#include <cstdint>

class QPainter;

inline constexpr IID IID_IGeoDrawEvents = MakeGuid(0x3FC20127, 0xB784, 0x11D1, kPresentationFamily);

struct IGeoDrawEvents : IUnknown {
    static constexpr const IID& iid = IID_IGeoDrawEvents;

    // Layer `priority` starts: everything of lower priority is in the picture. The painter has the centred
    // logical transform (origin at the picture centre, y upwards); the drawer restores its state afterwards.
    // Called on the thread that plays, inside Play.
    virtual HRESULT OnLayer(QPainter* painter, std::int32_t priority) = 0;
};
