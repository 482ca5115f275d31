#include "aio/render/OstrelAIOTextLayerRenderer.h"

#include "aio/AIOSymbolSets.h"
#include "aio/data/AIOFeatureQuery.h"
#include "aio/data/OstrelAIOManager.h"
#include "aio/render/OstrelAIOLayerRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace ostrel {

namespace {

// Height of a name at factor 1.0, in millimetres on the screen.
constexpr double kTextHeightMm = 3.5;

// The names' colour (S-52 CHBLK) in the palette of the chart's colour scheme.
SDKResult TextColour(OstrelAIOManager& manager, QColor* out)
{
    std::shared_ptr<sdl::SymbolSetCatalog> catalogue;
    std::shared_ptr<sdl::Symbolizer> symbolizer;
    if (SDKFailed(manager.GetSymbolSetCatalog(&catalogue)) || !catalogue ||
        SDKFailed(manager.GetSymbolizer(&symbolizer)) || !symbolizer)
        return sdkr::kInternal;
    QRgb colour = 0;
    if (!catalogue->GetPaletteManager().Color(symbolizer->CurrentPalette(), "s52", "CHBLK", &colour))
        return sdkr::kInternal;
    *out = QColor::fromRgb(colour);
    return sdkr::kOk;
}

} // namespace

OstrelAIOTextLayerRenderer::OstrelAIOTextLayerRenderer(const sdk::SDKRefPtr<OstrelAIOManager>& manager,
                                                       const sdk::SDKRefPtr<OstrelAIOLayerRenderer>& layer)
    : manager_(manager), layerRenderer_(layer)
{
}

std::int32_t OstrelAIOTextLayerRenderer::AddRef() { return ++refCount_; }

std::int32_t OstrelAIOTextLayerRenderer::Release()
{
    const std::int32_t left = --refCount_;
    if (left == 0)
        delete this;
    return left;
}

SDKResult OstrelAIOTextLayerRenderer::QueryInterface(const SDKInterfaceID& id, void** out)
{
    if (!out)
        return sdkr::kNullPointer;
    if (*out)
        return sdkr::kWrongArgument;
    if (!(id == SDKInterfaceID::Of(IAIOLayerRenderer::kInterfaceName)) &&
        !(id == SDKInterfaceID::Of(sdk::ISDKComponent::kInterfaceName)))
        return sdkr::kNotImplemented;
    *out = static_cast<IAIOLayerRenderer*>(this);
    AddRef();
    return sdkr::kOk;
}

SDKResult OstrelAIOTextLayerRenderer::Render(const DrawingParameters* parameters, QPainter* device)
{
    try {
        if (!parameters || !device)
            return sdkr::kInternal;
        if (!layerRenderer_.Get())
            return sdkr::kNotInitialized;
        RenderedFeatureMap features;
        if (SDKFailed(layerRenderer_->GetRenderedFeatures(&features)))
            return sdkr::kInternal;
        if (features.empty())
            return sdkr::kOk;
        const bool texts = layerRenderer_->TextsVisible() != 0;
        ObjectID selected = kNoObject;
        if (SDKFailed(layerRenderer_->GetSelectedObject(&selected)))
            return sdkr::kInternal;
        if (!texts && selected == kNoObject)
            return sdkr::kOk;
        QImage* picture = sdk::vis::scene::PictureOf(device);
        if (!picture)
            return sdkr::kInternal;
        if (!graphicContext_.Get() && SDKFailed(sdk::vis::scene::CreateGraphicContext(&graphicContext_)))
            return sdkr::kInternal;
        sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget> target;
        sdk::SDKRefPtr<sdk::vis::scene::ITexture> texture;
        if (SDKFailed(sdk::vis::scene::NewPictureRenderTarget(graphicContext_.Get(), *picture, false, &target,
                                                              &texture)))
            return sdkr::kInternal;
        if (RenderTexts(features, target, parameters, device, texts, selected) != sdkr::kOk)
            return sdkr::kInternal;
        target.Reset();
        if (SDKFailed(texture->ReadPixels(device)))
            return sdkr::kInternal;
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOTextLayerRenderer::RenderTexts(const RenderedFeatureMap& features,
                                                  const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                                  const DrawingParameters* parameters, QPainter* device, bool texts,
                                                  const ObjectID& selected)
{
    if (!target.Get() || !parameters || !parameters->projection)
        return sdkr::kNullPointer;
    const std::int32_t ppm = OstrelAIOLayerRenderer::PixelsPerMetre(parameters->projection);
    if (ppm <= 0 || SDKFailed(target->SetDpi(OstrelAIOLayerRenderer::DpiOf(ppm))))
        return sdkr::kInternal;
    std::uint32_t width = 0, height = 0;
    if (SDKFailed(target->GetSize(&width, &height)))
        return sdkr::kInternal;
    sdk::gfx::StartFinishDraw draw(target);
    if (SDKFailed(target->PushTransformation(
            OstrelAIOLayerRenderer::PassMatrix(OstrelAIOLayerRenderer::DeviceOrigin(device), width, height))))
        return sdkr::kInternal;
    for (const auto& [id, feature] : features) {
        if (!texts && !(id == selected))
            continue;
        if (RenderFeatureText(feature, target, id == selected) != sdkr::kOk)
            return sdkr::kInternal;
    }
    return sdkr::kOk;
}

SDKResult OstrelAIOTextLayerRenderer::RenderFeatureText(const RenderedFeature& feature,
                                                        const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                                        bool selected)
{
    const float factor = selected ? kSelectedFactor : kOtherFactor;
    if (!feature.feature.Get() || !feature.path.Get() || !target.Get())
        return sdkr::kNullPointer;
    if (!manager_.Get())
        return sdkr::kNotInitialized;
    const QString name = FeatureText(feature.feature.Get(), kAttrOBJNAM);
    if (name.isEmpty())
        return sdkr::kOk;
    bool empty = true;
    if (SDKFailed(feature.path->IsEmpty(&empty)))
        return sdkr::kInternal;
    if (empty)
        return sdkr::kOk;
    float x = 0, y = 0, w = 0, h = 0;
    if (SDKFailed(feature.path->GetBounds(sdk::Matrix2D{}, &x, &y, &w, &h)))
        return sdkr::kInternal;
    QColor colour;
    if (SDKFailed(TextColour(*manager_.Get(), &colour)))
        return sdkr::kInternal;
    sdk::Matrix2D anchor;
    anchor.dx = x + w * 0.5f;
    anchor.dy = y + h * 0.5f;
    sdk::gfx::PushPopTransformationMatrix at(target, anchor);
    QPainter* painter = target->Painter();
    if (SDKFailed(at.Result()) || !painter)
        return sdkr::kInternal;
    const QPointF centre = target->ToDevice().map(QPointF(0, 0));
    QFont font = painter->font();
    font.setPixelSize(std::max(1, static_cast<int>(kTextHeightMm * target->PixelsPerMm() * factor + 0.5)));
    font.setBold(selected);
    painter->save();
    painter->resetTransform();
    painter->setFont(font);
    painter->setPen(colour);
    const QFontMetricsF metrics(font);
    const QRectF box = metrics.boundingRect(name);
    painter->drawText(QPointF(centre.x() - box.width() / 2.0, centre.y() + metrics.ascent() / 2.0 - metrics.descent() / 2.0),
                      name);
    painter->restore();
    return sdkr::kOk;
}

} // namespace ostrel
