/*
 * Writes the names of the features the AIO layer renderer has drawn onto the picture a QPainter is
 * painting. Render takes the drawn features and the selected identifier from that renderer, loads
 * the picture's pixels into a texture, lets RenderTexts write on it and reads the texture back
 * through the same painter. RenderFeatureText centres one name on its outline's bounds. The
 * features come from the layer's own drawing, so that has to run first. Failing steps leave their
 * reason in one shared text, and the graphic context is kept from pass to pass.
 */
#include "aio/render/OstrelAIOTextLayerRenderer.h"

#include "aio/AIOSymbolSets.h"
#include "aio/data/AIOFeatureQuery.h"
#include "aio/data/OstrelAIOManager.h"
#include "aio/render/OstrelAIOLayerRenderer.h"

#include "engine/sdk/SdkGlue.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace ostrel {

namespace {

// Height of a name at factor 1.0, in millimetres on the screen.
constexpr double kTextHeightMm = 3.5;

} // namespace

OstrelAIOTextLayerRenderer::OstrelAIOTextLayerRenderer(const sdk::SDKRefPtr<OstrelAIOManager>& manager,
                                                       const sdk::SDKRefPtr<OstrelAIOLayerRenderer>& layer)
    : manager(manager), layerRenderer(layer)
{
}

std::int32_t OstrelAIOTextLayerRenderer::AddRef()
{
    return ++refCount;
}

std::int32_t OstrelAIOTextLayerRenderer::Release()
{
    // The count is copied to a local because the object may be gone by the return, and the atomic
    // decrement lets just one caller see zero. With two holders the first Release gives 1, the
    // second gives 0 and deletes.
    const std::int32_t left = --refCount;
    if (left == 0)
        delete this;
    return left;
}

SDKResult OstrelAIOTextLayerRenderer::QueryInterface(const SDKInterfaceID& id, void** out)
{
    if (!out)
        return sdkr::kNullPointer;
    // A slot that already holds a pointer is refused rather than overwritten, which would lose the
    // reference it stands for.
    if (*out)
        return sdkr::kWrongArgument;
    if (!(id == SDKInterfaceID::Of(IAIOLayerRenderer::kInterfaceName)) &&
        !(id == SDKInterfaceID::Of(sdk::ISDKComponent::kInterfaceName)))
        return sdkr::kNotImplemented;
    *out = static_cast<IAIOLayerRenderer*>(this);
    AddRef();
    return sdkr::kOk;
}

SDKResult OstrelAIOTextLayerRenderer::Fail(SDKResult result, const char* text)
{
    // Callers up the chain fail with their own text, so the outermost one stays: an error in SetUp
    // first leaves CreateRenderTarget's text and ends as Render's "Failed to obtain Render Target
    // to render AIO layer".
    failureText_ = text;
    return result;
}

SDKResult OstrelAIOTextLayerRenderer::Render(const DrawingParameters* parameters, QPainter* device)
{
    failureText_.clear();
    try {
        if (!parameters)
            return Fail(sdkr::kInternal, "Passed instance of Geo Canvas is NULL");
        if (!device)
            return Fail(sdkr::kInternal, "Passed instance of HDC is NULL");
        if (!layerRenderer.Get())
            return Fail(sdkr::kNotInitialized, "The AIO layer renderer instance is NULL");
        RenderedFeatureMap features;
        if (SDKFailed(layerRenderer->GetRenderedFeatures(&features)))
            return Fail(sdkr::kInternal, "Failed to obtain a list of rendered AIO features");
        if (features.empty())
            return sdkr::kOk;
        const bool texts = layerRenderer->TextsVisible() != 0;
        ObjectID selected = kNoObject;
        if (SDKFailed(layerRenderer->GetSelectedObject(&selected)))
            return Fail(sdkr::kInternal, "Failed to obtain the selected AIO feature OID");
        // With Texts off a selected notice still gets its name, so the pass may stop here only if
        // there is no selection either.
        if (!texts && selected == kNoObject)
            return sdkr::kOk;
        // The picture the device paints stands for the bitmap selected in the device context.
        const QImage* picture = sdk::vis::scene::PictureOf(device);
        if (!picture)
            return Fail(sdkr::kInternal, "Failed to obtain source DC bitmap");
        // CreateRenderTarget declares the pixels as 32-bit BGRA, so a picture of another depth
        // would be misread.
        if (picture->depth() != 32)
            return Fail(sdkr::kInternal, "Failed to obtain source DC bitmap header");
        const auto width = static_cast<std::uint32_t>(picture->width());
        const auto height = static_cast<std::uint32_t>(picture->height());
        const auto stride = static_cast<std::uint32_t>(picture->bytesPerLine());
        sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget> target;
        sdk::SDKRefPtr<sdk::vis::scene::ITexture> texture;
        if (SDKFailed(CreateRenderTarget(width, height, &stride, picture->constBits(), &target, &texture)) ||
            !target.Get() || !texture.Get())
            return Fail(sdkr::kInternal, "Failed to obtain Render Target to render AIO layer");
        const SDKResult r = RenderTexts(features, target, parameters, &texts, &selected);
        if (SDKFailed(r))
            return Fail(sdkr::kInternal, "Failed to render AIO text layer on texture");
        // RenderTexts has closed its draw scope by now, so the target is let go before the texture
        // is read. A success code other than kOk, which an override could return, leaves the
        // picture as it was.
        target.Reset();
        // Back into the picture through its own painter, which is drawing on it.
        if (r == sdkr::kOk && SDKFailed(texture->ReadPixels(device)))
            return Fail(sdkr::kInternal, "Failed to update HBITMAP image");
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOTextLayerRenderer::CreateRenderTarget(std::uint32_t width, std::uint32_t height,
                                                         const std::uint32_t* stride,
                                                         const unsigned char* pixels,
                                                         sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>* target,
                                                         sdk::SDKRefPtr<sdk::vis::scene::ITexture>* texture)
{
    if (!target || !texture)
        return sdkr::kNullPointer;
    // Both outputs are emptied before the checks, so a caller's old target or texture does not
    // survive a refusal.
    target->Reset();
    texture->Reset();
    if (width == 0 || height == 0)
        return Fail(sdkr::kInternal, "The texture dimension is invalid");
    if (!stride || *stride == 0)
        return Fail(sdkr::kInternal, "The texture stride size is invalid");
    if (!pixels)
        return Fail(sdkr::kInternal, "Pointer to texture source data is NULL");
    sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext> context;
    if (SDKFailed(GetGraphicContext(&context)) || !context.Get())
        return Fail(sdkr::kInternal, "Failed to obtain graphic context instance");
    if (SDKFailed(context->NewTexture2D(1, width, height, texture)) || !texture->Get())
        return Fail(sdkr::kInternal, "Failed to create new 2D texture");
    // The caller's pixels as an array of bytes, not copied.
    const SDKArray bytes{kSDKAnyUInt8, 1, static_cast<std::uint32_t>(std::uint64_t{*stride} * height),
                         const_cast<unsigned char*>(pixels)};
    // The byte count above is cut to 32 bits, so the full product is tested first and || keeps
    // SetUp from seeing a cut one. A stride of 3200 and 600 rows give 1920000 bytes and pass;
    // 65536 by 65536 is 2^32, cut to 0, and is refused.
    if (std::uint64_t{*stride} * height > 0xFFFFFFFFu ||
        SDKFailed(
            (*texture)->SetUp(width, height, sdk::vis::scene::ITexture::kPixelsBgra32, *stride, 1, bytes)))
        return Fail(sdkr::kInternal, "Failed to set-up texture with source image");
    if (SDKFailed(context->NewRenderTarget(*texture, target)) || !target->Get())
        return Fail(sdkr::kInternal, "Failed to create new render Target on texture");
    if (SDKFailed((*target)->SetMeasurementUnits(1)))
        return Fail(sdkr::kInternal, "Failed to apply measurement units for render target");
    return sdkr::kOk;
}

SDKResult OstrelAIOTextLayerRenderer::GetGraphicContext(sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    *out = graphicContext;
    if (out->Get())
        return sdkr::kOk;
    // Our graphics make the context in one call: no factory or initial parameters to fail on the way.
    if (SDKFailed(sdk::vis::scene::CreateGraphicContext(&graphicContext)) || !graphicContext.Get())
        return Fail(sdkr::kInternal, "Failed to create new graphic context instance");
    *out = graphicContext;
    // The new context stays in the member and the caller gets a further reference, so later passes
    // leave at the check above and share it.
    return sdkr::kOk;
}

SDKResult OstrelAIOTextLayerRenderer::RenderTexts(const RenderedFeatureMap& features,
                                                  const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                                  const DrawingParameters* parameters, const bool* texts,
                                                  const ObjectID* selected)
{
    if (!target.Get())
        return Fail(sdkr::kNullPointer, "Passed instance of Render Target is NULL");
    if (!parameters)
        return Fail(sdkr::kNullPointer, "Passed instance of Geo Canvas is NULL");
    if (!parameters->projection)
        return Fail(sdkr::kNullPointer, "Passed instance of Geo Projection is NULL");
    if (!texts || !selected)
        return sdkr::kNullPointer;
    // The resolution comes from the projection, and the target gets it before any name is drawn,
    // since RenderFeatureText sizes the font by the target's pixels per millimetre.
    const std::int32_t ppm = OstrelAIOLayerRenderer::PixelsPerMetre(parameters->projection);
    if (ppm <= 0)
        return Fail(sdkr::kInternal, "Failed to obtain Projection init parameters");
    if (SDKFailed(target->SetDpi(OstrelAIOLayerRenderer::DpiOf(ppm))))
        return Fail(sdkr::kInternal, "Failed to apply new DPI to render target");
    // The viewport origin of the pass's painter.
    if (!parameters->device)
        return Fail(sdkr::kInternal, "Failed to perform GetViewportOrgEx");
    const QPointF origin = OstrelAIOLayerRenderer::DeviceOrigin(parameters->device);
    std::uint32_t width = 0, height = 0;
    if (SDKFailed(target->GetSize(&width, &height)))
        return Fail(sdkr::kInternal, "Failed to obtain render target size");
    // Lives to the end of the function, so drawing is closed on the error returns below too.
    sdk::gfx::StartFinishDraw draw(target);
    if (SDKFailed(target->PushTransformation(OstrelAIOLayerRenderer::PassMatrix(origin, width, height))))
        return Fail(sdkr::kInternal, "Failed to apply transformation matrix to render target");
    // Names go down in the map's identifier order, so where two overlap the later identifier lies
    // on top, selected or not. With Texts off and B selected out of A, B and C, only B is written,
    // at factor 1.0; with Texts on, A and C follow at 0.75.
    for (const auto& [id, feature] : features) {
        if (!*texts && !(id == *selected))
            continue;
        const bool isSelected = id == *selected;
        if (RenderFeatureText(feature, target, &isSelected) != sdkr::kOk)
            return Fail(sdkr::kInternal, "Failed to render AIO feature text");
    }
    return sdkr::kOk;
}

SDKResult
OstrelAIOTextLayerRenderer::RenderFeatureText(const RenderedFeature& feature,
                                              const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                              const bool* selected)
{
    const float factor = selected && *selected ? kSelectedFactor : kOtherFactor;
    if (!feature.feature.Get())
        return Fail(sdkr::kNullPointer, "Passed instance of Rendered AIO Feature is NULL");
    if (!feature.path.Get())
        return Fail(sdkr::kNullPointer, "Passed instance of Rendered AIO Feature Path is NULL");
    if (!target.Get())
        return Fail(sdkr::kNullPointer, "Passed instance of Render Target is NULL");
    if (!manager.Get())
        return Fail(sdkr::kNotInitialized, "Instance of AIO manager is NULL");
    const QString name = FeatureText(feature.feature.Get(), kAttrOBJNAM);
    if (name.isEmpty())
        return sdkr::kOk;
    // Our paths answer the emptiness test themselves.
    bool empty = true;
    // An empty outline has no bounds to centre on, so this is settled before GetBounds.
    if (SDKFailed(feature.path->IsEmpty(&empty)))
        return Fail(sdkr::kInternal, "Failed to determine, if path is empty or not");
    if (empty)
        return sdkr::kOk;
    std::shared_ptr<sdl::SymbolSetCatalog> catalogue;
    if (SDKFailed(manager->GetSymbolSetCatalog(&catalogue)) || !catalogue)
        return Fail(sdkr::kInternal, "Failed to obtain an instance of SDK symbol-set catalog");
    std::shared_ptr<sdl::Symbolizer> symbolizer;
    if (SDKFailed(manager->GetSymbolizer(&symbolizer)) || !symbolizer)
        return Fail(sdkr::kInternal, "Failed to obtain an instance of SDL symbolizer");
    float x = 0, y = 0, w = 0, h = 0;
    if (SDKFailed(feature.path->GetBounds(sdk::Matrix2D{}, &x, &y, &w, &h)))
        return Fail(sdkr::kInternal, "Failed to calculate path bounds for geometry path");
    // The middle of the bounding box, not of the shape: x 100, width 40, y 50 and height 20 give
    // 120, 60. For a bent line or a concave area this point may lie off the outline itself.
    sdk::Matrix2D anchor;
    anchor.dx = x + w * 0.5f;
    anchor.dy = y + h * 0.5f;
    std::wstring setName;
    if (SDKFailed(manager->GetSymbolSetId(symbolizationKind, &setName)) || setName.empty())
        return Fail(sdkr::kInternal, "Failed to obtain symbolization name from AIO manager");
    const std::vector<std::string> sets = catalogue->SetIds();
    const std::string set = sdk::NarrowString(setName);
    // The set has to be registered even though none of its symbols is drawn; an unknown name fails
    // this feature and with it the whole pass.
    if (std::find(sets.begin(), sets.end(), set) == sets.end())
        return Fail(sdkr::kInternal, "Failed to obtain symbol set ID by name");
    // Our symbol sets hold no text symbol: the name is written in the set's black.
    QRgb colour = 0;
    if (!catalogue->GetPaletteManager().Color(symbolizer->CurrentPalette(), "s52", "CHBLK", &colour))
        return Fail(sdkr::kInternal, "Failed to create visual object for AIO feature text");
    // Pushing the anchor makes the local origin the outline's centre, and ToDevice then turns (0,
    // 0) into its device pixel. The push is undone when at goes out of scope.
    sdk::gfx::PushPopTransformationMatrix at(target, anchor);
    QPainter* painter = target->Painter();
    if (SDKFailed(at.Result()) || !painter)
        return Fail(sdkr::kInternal, "Failed to symbolize AIO feature text");
    const QPointF centre = target->ToDevice().map(QPointF(0, 0));
    QFont font = painter->font();
    // Rounded to whole pixels and kept at 1 or more, as Qt takes no pixel size of zero. At 4
    // pixels per millimetre the selected name gets 3.5 * 4 * 1.0 + 0.5 = 14.5, cut to 14, and the
    // others 3.5 * 4 * 0.75 + 0.5 = 11.
    font.setPixelSize(std::max(1, static_cast<int>(kTextHeightMm * target->PixelsPerMm() * factor + 0.5)));
    font.setBold(selected && *selected);
    // The centre is already in device pixels, so the painter's transform is dropped for the text;
    // otherwise it would be applied twice and scale the letters. The matching restore keeps these
    // settings from the next name.
    painter->save();
    painter->resetTransform();
    painter->setFont(font);
    painter->setPen(QColor::fromRgb(colour));
    const QFontMetricsF metrics(font);
    const QRectF box = metrics.boundingRect(name);
    // drawText takes the baseline, hence the shift by half of ascent less descent: with 12 and 4
    // the baseline lies 4 below the centre, and the text reaches 8 above it and 8 below.
    painter->drawText(QPointF(centre.x() - box.width() / 2.0, centre.y() + metrics.ascent() / 2.0 - metrics.descent() / 2.0),
                      name);
    painter->restore();
    return sdkr::kOk;
}

} // namespace ostrel
