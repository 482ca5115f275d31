// The layer renderer's shared state: reference count and interfaces, display flags, selection and the
// published map of drawn features; its graphic context and factories.
#include "aio/render/OstrelAIOLayerRenderer.h"

namespace ostrel {

std::int32_t OstrelAIOLayerRenderer::AddRef() { return ++refCount_; }

// Deletes the renderer on the step from 1 to 0. The count starts at 0, so a new renderer needs a
// holder's AddRef before anything releases it.
std::int32_t OstrelAIOLayerRenderer::Release()
{
    const std::int32_t left = --refCount_;
    if (left == 0)
        delete this;
    return left;
}

SDKResult OstrelAIOLayerRenderer::QueryInterface(const SDKInterfaceID& id, void** out)
{
    // The caller must set *out to null first; a pointer already there might hold a reference that
    // overwriting would lose.
    if (!out || *out)
        return sdkr::kInternal;
    if (!(id == SDKInterfaceID::Of(IAIOLayerRenderer::kInterfaceName)) &&
        !(id == SDKInterfaceID::Of(sdk::ISDKComponent::kInterfaceName)))
        return sdkr::kNotImplemented;
    *out = static_cast<IAIOLayerRenderer*>(this);
    // The reference taken here belongs to the caller, who must Release it.
    AddRef();
    return sdkr::kOk;
}

// Works without lock_: each flag is atomic by itself, but the seven are not changed as one unit.
// Nothing here asks for a redraw.
SDKResult OstrelAIOLayerRenderer::SetVisibility(const bool& t, const bool& p, const bool& ep, const bool& ni,
                                                const bool& areas, const bool& areaFill, const bool& texts)
{
    showT_ = t;
    showP_ = p;
    showEP_ = ep;
    showNI_ = ni;
    showAreas_ = areas;
    showAreaFill_ = areaFill;
    showTexts_ = texts;
    return sdkr::kOk;
}

DisplayFlags OstrelAIOLayerRenderer::Flags() const
{
    // Filled by position from values that are all bool, so a changed order would still compile but
    // mix up the flags.
    return {showT_, showP_, showEP_, showNI_, showAreas_, showAreaFill_, showTexts_};
}

// The id is not checked against the drawn features; a pass that did not draw it makes no mark.
SDKResult OstrelAIOLayerRenderer::SelectObject(const ObjectID& id)
{
    std::lock_guard lock(lock_);
    selectedObject_ = id;
    return sdkr::kOk;
}

SDKResult OstrelAIOLayerRenderer::ClearSelection() { return SelectObject(kNoObject); }

SDKResult OstrelAIOLayerRenderer::GetSelectedObject(ObjectID* out) const
{
    if (!out)
        return sdkr::kNullPointer;
    std::lock_guard lock(lock_);
    *out = selectedObject_;
    return sdkr::kOk;
}

SDKResult OstrelAIOLayerRenderer::GetRenderedFeatures(RenderedFeatureMap* out) const
{
    if (!out)
        return sdkr::kNullPointer;
    try {
        // The copy is made under the lock, so the caller can walk it while the next pass clears
        // and republishes the original. The comparison spares copying the map onto itself.
        std::lock_guard lock(lock_);
        if (out != &renderedFeatures_)
            *out = renderedFeatures_;
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOLayerRenderer::ClearRenderedFeatures()
{
    std::lock_guard lock(lock_);
    renderedFeatures_.clear();
    return sdkr::kOk;
}

SDKResult OstrelAIOLayerRenderer::SetRenderedFeatures(const RenderedFeatureMap& features)
{
    try {
        std::lock_guard lock(lock_);
        // Replaces the whole map and does not merge, so notices missing from the new pass can no
        // longer be picked.
        if (&features != &renderedFeatures_)
            renderedFeatures_ = features;
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

namespace {

// The features of the last complete pass that `keep` takes, in the order of the drawn map.
template <class Keep>
SDKResult KeptDrawnFeatures(const OstrelAIOLayerRenderer& renderer, std::vector<FeatureRef>* out, Keep keep)
{
    if (!out)
        return sdkr::kNullPointer;
    out->clear();
    // Works on a copy, so `keep` runs without lock_ and a hit test does not hold up the drawing
    // thread. GetRenderedFeatures takes the lock itself and std::mutex is not recursive, so
    // callers must not hold it.
    RenderedFeatureMap drawn;
    if (SDKFailed(renderer.GetRenderedFeatures(&drawn)))
        return sdkr::kInternal;
    for (const auto& entry : drawn)
        if (keep(entry.second))
            out->push_back(entry.second.feature);
    return sdkr::kOk;
}

} // namespace

SDKResult OstrelAIOLayerRenderer::GetDrawnFeatures(std::vector<FeatureRef>* out) const
{
    return KeptDrawnFeatures(*this, out, [](const auto&) { return true; });
}

SDKResult OstrelAIOLayerRenderer::FeaturesAt(const QPoint& point, std::vector<FeatureRef>* out) const
{
    // Lines and points are picked within a few pixels of where they are drawn.
    constexpr double kReach = 5.0;
    // The recorded paths are already cut to the visible area, so a part cut off cannot be hit.
    // Matches come in map order, not by distance.
    return KeptDrawnFeatures(*this, out, [&](const auto& drawn) {
        return drawn.path.Get() && drawn.path->Contains(QPointF(point), kReach);
    });
}

SDKResult OstrelAIOLayerRenderer::GetGraphicContext(sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    // While no context is kept, each call tries again to make one. The member is not guarded by
    // lock_, so calls must not overlap.
    if (!graphicContext_.Get() &&
        (SDKFailed(sdk::vis::scene::CreateGraphicContext(&graphicContext_)) || !graphicContext_.Get()))
        return sdkr::kInternal;
    *out = graphicContext_;
    return sdkr::kOk;
}

namespace {

// A factory the renderer's graphic context makes, made once and kept in `kept`.
template <class Factory, class Make>
SDKResult KeptFactory(OstrelAIOLayerRenderer& renderer, sdk::SDKRefPtr<Factory>& kept, Make make,
                      sdk::SDKRefPtr<Factory>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    // Filled through the reference to the renderer's own member, so later calls skip the context
    // altogether. Success with a null factory counts as failure.
    if (!kept.Get()) {
        sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext> context;
        if (SDKFailed(renderer.GetGraphicContext(&context)) || !context.Get() ||
            SDKFailed(make(*context.Get(), &kept)) || !kept.Get())
            return sdkr::kInternal;
    }
    *out = kept;
    return sdkr::kOk;
}

} // namespace

SDKResult
OstrelAIOLayerRenderer::GetGeometryPathFactory(sdk::SDKRefPtr<sdk::geometry::I2DGeometryPathFactory>* out)
{
    return KeptFactory(
        *this, geometryPathFactory_,
        [](sdk::vis::scene::IGraphicContext& c, auto* made) { return c.GetGeometryPathFactory(made); }, out);
}

SDKResult OstrelAIOLayerRenderer::GetRenderTargetFactory(sdk::SDKRefPtr<sdk::gfx::I2DRenderTargetFactory>* out)
{
    return KeptFactory(
        *this, renderTargetFactory_,
        [](sdk::vis::scene::IGraphicContext& c, auto* made) { return c.GetRenderTargetFactory(made); }, out);
}

SDKResult OstrelAIOLayerRenderer::CreateTextureRenderTarget(const QImage& picture,
                                                            sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>* target,
                                                            sdk::SDKRefPtr<sdk::vis::scene::ITexture>* texture)
{
    sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext> context;
    if (SDKFailed(GetGraphicContext(&context)))
        return sdkr::kInternal;
    // A success code does not vouch for the two holders here, so Render checks both for null
    // itself.
    const SDKResult r = sdk::vis::scene::NewPictureRenderTarget(context.Get(), picture, true, target, texture);
    return SDKFailed(r) ? sdkr::kInternal : sdkr::kOk;
}

} // namespace ostrel
