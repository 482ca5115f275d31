// Every chart view's source of its information-overlay renderers; only the main chart view asks for them.
#pragma once

#include "aio/data/OstrelAIOManager.h"
#include "engine/sdk/SdkRefPtr.h"

#include <atomic>

namespace ostrel {

class OstrelAIOLayerRenderer;
class OstrelAIOTextLayerRenderer;

class OstrelAIOLayerManager : public sdk::ISDKComponent {
public:
    // Takes the process-wide AIO manager (none without the chart-service SDK).
    OstrelAIOLayerManager();
    OstrelAIOLayerManager(const OstrelAIOLayerManager&) = delete;
    OstrelAIOLayerManager& operator=(const OstrelAIOLayerManager&) = delete;

    std::int32_t AddRef() override;
    std::int32_t Release() override;
    // kNotImplemented for every name: the manager is held by its class.
    SDKResult QueryInterface(const SDKInterfaceID& id, void** out) override;

    // Makes both renderers into the holders: 0 when the overlay database is open, kNotFound when it is
    // missing or switched off (the renderers are made all the same), kInternal when a renderer cannot be
    // made.
    virtual SDKResult CreateRenderers(sdk::SDKRefPtr<OstrelAIOLayerRenderer>* layer,
                                      sdk::SDKRefPtr<OstrelAIOTextLayerRenderer>* texts);

protected:
    virtual ~OstrelAIOLayerManager() = default;

private:
    std::atomic<std::int32_t> refCount_{0};
    OstrelAIOManagerSP aioManager_;
};

} // namespace ostrel
