// The presentation set: the libraries of the chart topic and the drawers.
#pragma once

#include "engine/IGeoPresentationSet.h"
#include "platform/com/ComObject.h"

namespace present {

// No palette generator: callers build their palettes from the library colours.
class PresentationSet final : public ComObject<PresentationSet, IGeoPresentationSet> {
public:
    PresentationSet() = default;

    HRESULT LoadLibrary(const GUID* topic, const char* name, const std::int32_t* symbolSize,
                        IGeoPresentationLibrary** library) override;
    HRESULT GetDrawer(IGeoDraw** drawer) override;
};

} // namespace present
