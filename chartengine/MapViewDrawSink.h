// The view's listener to the drawer's layer events: puts the AIO layer, the radar picture and the AIO texts
// between the chart layers by drawing priority.
#pragma once

#include "chartengine/MapView.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoDrawEvents.h"
#include "platform/com/ComObject.h"

#include <cstdint>

// Priorities at which the overlays go in.
constexpr std::int32_t kAIOLayerPriority = 4100;
constexpr std::int32_t kRadarPriority = 5100;
constexpr std::int32_t kAIOTextPriority = 8100;

class MapView::GeoDrawSink final : public ComOwnedObject<MapView::GeoDrawSink, IGeoDrawEvents> {
public:
    explicit GeoDrawSink(MapView* view) : view_(view) {}

    // Connects to the drawer's events (one reference to the drawer kept); false when that fails.
    bool Connect(IGeoDraw* drawer);
    // Detaches from the view first, so late events do nothing, then disconnects.
    void Disconnect();
    // Clears the per-picture state.
    void ClearPass();

    HRESULT OnLayer(QPainter* painter, std::int32_t priority) override;

    std::int32_t LastPriority() const { return lastPriority_; }
    bool RadarDrawn() const { return radarDrawn_ != 0; }

private:
    MapView* view_;
    RefPtr<IGeoDraw> drawer_;
    std::uint32_t cookie_ = 0;
    std::int32_t lastPriority_ = 0;
    std::uint8_t radarDrawn_ = 0;
};
