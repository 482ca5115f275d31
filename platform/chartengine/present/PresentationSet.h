// The presentation set: the libraries of the chart topic and the drawers.
#pragma once

#include "platform/chartengine/IGeoPresentationSet.h"

namespace present {

class PresentationSet final : public IGeoPresentationSet {
public:
    static RefPtr<PresentationSet> Create();

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT LoadLibrary(const GUID* topic, const char* name, const std::int32_t* symbolSize,
                        IGeoPresentationLibrary** library) override;
    HRESULT GetDrawer(IGeoDraw** drawer) override;

private:
    PresentationSet() = default;
    ~PresentationSet() = default;

    RefCounted refs_;
};

} // namespace present
