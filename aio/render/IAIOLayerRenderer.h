// What a chart view draws its information-overlay layers with: one Render per drawing pass, into the pass's
// chart picture.
#pragma once

#include "engine/GeoDrawContext.h"
#include "engine/sdk/ISDKComponent.h"

class QPainter;

// The chart view's record of the drawing pass under way.
using DrawingParameters = GeoDrawContext;

namespace ostrel {

class IAIOLayerRenderer : public sdk::ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IAIOLayerRenderer";
    // Draws the layer into the picture `device` paints (a QImage); 0 when drawn or nothing to draw.
    virtual SDKResult Render(const DrawingParameters* parameters, QPainter* device) = 0;

protected:
    ~IAIOLayerRenderer() = default;
};

} // namespace ostrel
