// Events of a drawer while it plays a picture: one per layer, so callers can draw between chart layers.
#pragma once

#include "platform/com/Unknown.h"

#include <cstdint>

class QPainter;

extern const IID IID_IGeoDrawEvents;

struct IGeoDrawEvents : IUnknown {
    static constexpr const IID& iid = IID_IGeoDrawEvents;

    // Layer `priority` starts: everything of lower priority is in the picture. The painter has the centred
    // logical transform (origin at the picture centre, y upwards); the drawer restores its state afterwards.
    // Called on the thread that plays, inside Play.
    virtual HRESULT OnLayer(QPainter* painter, std::int32_t priority) = 0;
};
