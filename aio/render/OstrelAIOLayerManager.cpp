/*
 * Makes the pair of overlay renderers for a chart view, both on the same AIO manager.
 * CreateRenderers makes the layer renderer first, because the text renderer is constructed with
 * it, and only then looks at the database to choose its result.
 */
#include "aio/render/OstrelAIOLayerManager.h"

#include "aio/render/OstrelAIOLayerRenderer.h"
#include "aio/render/OstrelAIOTextLayerRenderer.h"

namespace ostrel {

OstrelAIOLayerManager::OstrelAIOLayerManager() : aioManager_(OstrelAIOManager::Instance()) {}

std::int32_t OstrelAIOLayerManager::AddRef() { return ++refCount_; }

std::int32_t OstrelAIOLayerManager::Release()
{
    const std::int32_t left = --refCount_;
    // The count starts at 0, so this is reached only when a Release takes it from 1 to 0. The
    // result is held in a local because the member is gone after the delete.
    if (left == 0)
        delete this;
    return left;
}

SDKResult OstrelAIOLayerManager::QueryInterface(const SDKInterfaceID& /*id*/, void** /*out*/)
{
    return sdkr::kNotImplemented;
}

SDKResult OstrelAIOLayerManager::CreateRenderers(sdk::SDKRefPtr<OstrelAIOLayerRenderer>* layer,
                                                 sdk::SDKRefPtr<OstrelAIOTextLayerRenderer>* texts)
{
    try {
        if (!layer || !texts)
            return sdkr::kNullPointer;
        layer->Reset();
        *layer = sdk::SDKRefPtr<OstrelAIOLayerRenderer>(new OstrelAIOLayerRenderer(aioManager_));
        *texts = sdk::SDKRefPtr<OstrelAIOTextLayerRenderer>(new OstrelAIOTextLayerRenderer(aioManager_, *layer));
        // A switched-off database (2) or a missing one (no workspace) is not open.
        sdk::SDKRefPtr<sdk::gdb::IWorkspace> workspace;
        // A kNotFound need not be final: the layer renderer asks the manager for the workspace
        // again in each Render.
        const bool open = aioManager_.Get() && GetAIOWorkspace(aioManager_.Get(), &workspace) == sdkr::kOk &&
                          workspace.Get();
        return open ? sdkr::kOk : sdkr::kNotFound;
    } catch (...) {
        return sdkr::kInternal;
    }
}

} // namespace ostrel
