// The layer renderer's drawing pass: the chart picture copied into a texture, the notices inside the drawn
// area symbolised onto it, the selection marked, the drawn features published and the texture copied back.
#include "aio/render/OstrelAIOLayerRenderer.h"

#include "aio/AIOFeatureSymbolisation.h"
#include "aio/AIOSymbolSets.h"
#include "aio/SelectionPatternBrush.h"
#include "aio/data/AIOClipping.h"
#include "aio/data/AIODatasetVersions.h"
#include "aio/data/AIOFeatureQuery.h"
#include "aio/data/OstrelAIOManager.h"
#include "chartengine/MapManager.h"
#include "engine/IGeoInfo.h"
#include "engine/IMapViewport.h"

#include <cmath>

namespace ostrel {

namespace {

// S-52 colour index of the selection mark (CHMGD).
constexpr int kSelectionColourIndex = 8;

// The lowest byte is red: 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives blue.
QColor FromColorRef(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// The figures of a path in the target's pixels: closed figures as areas, open ones as lines, a lone point
// as a path of one point.
QPainterPath DeviceOutline(const sdk::geometry::I2DGeometryPath& path, const QTransform& toDevice)
{
    QPainterPath outline;
    // With the odd-even rule a closed figure inside another becomes a hole in the area, whichever
    // way round its points run.
    outline.setFillRule(Qt::OddEvenFill);
    for (const auto& f : path.Figures()) {
        if (f.points.isEmpty())
            continue;
        const QPolygonF points = toDevice.map(f.points);
        outline.moveTo(points.front());
        for (qsizetype i = 1; i < points.size(); ++i)
            outline.lineTo(points[i]);
        if (f.closed)
            outline.closeSubpath();
    }
    return outline;
}

// Draws with the painter cut to where the path shows.
template <class Draw>
SDKResult DrawWithin(sdk::gfx::I2DRenderTarget& target, const sdk::geometry::I2DGeometryPath& path, Draw draw)
{
    QPainter* painter = target.Painter();
    if (!painter)
        return sdkr::kNotInitialized;
    const QTransform toDevice = target.ToDevice();
    painter->save();
    // The outline and the clip are both mapped to device pixels here, so the painter's own
    // transform has to be off or they would be transformed twice. The save and restore give the
    // caller's painter state back.
    painter->resetTransform();
    // Without a clip on the path, the painter keeps the clipping it came with.
    if (const QPainterPath* clip = path.Clip())
        painter->setClipPath(toDevice.map(*clip), Qt::IntersectClip);
    const SDKResult r = draw(*painter, DeviceOutline(path, toDevice));
    painter->restore();
    return r;
}

} // namespace

OstrelAIOLayerRenderer::OstrelAIOLayerRenderer(const sdk::SDKRefPtr<OstrelAIOManager>& manager)
    : aioManager_(manager), selectionBrush_(std::make_unique<aio::SelectionPatternBrush>())
{
}

// Defined here, where SelectionPatternBrush is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
OstrelAIOLayerRenderer::~OstrelAIOLayerRenderer() = default;

// The shift of the picture's origin from its centre, with y turned to point upwards. For an 800 by
// 600 picture, origin (400, 300) gives dx 0 and dy 0; origin (410, 320) gives dx (820 - 800) / 2 =
// 10 and dy (600 - 640) / 2 = -20.
sdk::Matrix2D OstrelAIOLayerRenderer::PassMatrix(QPointF origin, std::uint32_t width, std::uint32_t height)
{
    sdk::Matrix2D m;
    m.dx = static_cast<float>((2.0 * origin.x() - width) / 2.0);
    m.dy = static_cast<float>((height - 2.0 * origin.y()) / 2.0);
    return m;
}

std::int32_t OstrelAIOLayerRenderer::PixelsPerMetre(IGeoProjection* projection)
{
    if (const MapManager* manager = g_MapManager)
        return manager->SymbolSize()[0];
    TGeoProjectionInit init;
    // 0 stands for no usable figure; RenderFeatures treats 0 or less as a failed pass.
    if (!projection || FAILED(projection->GetInit(&init)))
        return 0;
    return init.pixelsPerMetreX;
}

QPointF OstrelAIOLayerRenderer::DeviceOrigin(QPainter* device)
{
    if (!device)
        return {};
    // The logical origin goes through the painter's whole transform and is then rounded, so the
    // pass shift starts from a whole pixel: 399.6 becomes 400.
    const QPointF origin = device->combinedTransform().map(QPointF(0, 0));
    return QPointF(std::round(origin.x()), std::round(origin.y()));
}

void OstrelAIOLayerRenderer::ClearPassCaches()
{
    visibleAVCSDatasets_.clear();
    datasetPaths_.clear();
}

SDKResult OstrelAIOLayerRenderer::GetDatasetVersions(std::map<std::string, S57_VerifyData>* versions)
{
    return GetAIODatasetVersions(aioManager_.Get(), versions);
}

SDKResult OstrelAIOLayerRenderer::Render(const DrawingParameters* parameters, QPainter* device)
{
    try {
        // Cleared before anything can return, so after a failed or empty pass the pick functions
        // find nothing rather than the features of an earlier picture.
        ClearRenderedFeatures();
        if (!parameters || !device)
            return sdkr::kInternal;
        if (!aioManager_.Get())
            return sdkr::kOk;
        sdk::SDKRefPtr<sdk::gdb::IWorkspace> workspace;
        if (SDKFailed(GetAIOWorkspace(aioManager_.Get(), &workspace)))
            return sdkr::kInternal;
        // A missing or switched-off database draws nothing.
        if (!workspace.Get())
            return sdkr::kOk;
        QImage* picture = sdk::vis::scene::PictureOf(device);
        if (!picture)
            return sdkr::kInternal;
        sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget> target;
        sdk::SDKRefPtr<sdk::vis::scene::ITexture> texture;
        if (SDKFailed(CreateTextureRenderTarget(*picture, &target, &texture)) || !target.Get() || !texture.Get())
            return sdkr::kInternal;
        sdk::SDKRefPtr<sdk::geometry::I2DGeometryPathFactory> paths;
        if (SDKFailed(GetGeometryPathFactory(&paths)))
            return sdkr::kInternal;
        const SDKResult r = RenderFeatures(workspace, target, paths, parameters, device);
        // A failed pass leaves before ReadPixels, so its partly drawn texture does not reach the
        // chart picture.
        if (SDKFailed(r))
            return sdkr::kInternal;
        // The drawing scope inside RenderFeatures has ended by now, and this reference to the
        // target is let go before the texture is read.
        target.Reset();
        // kFalse, no notices in view, passes the failure test above; nothing was drawn into the
        // texture, so there is nothing to copy back.
        if (r == sdkr::kOk && SDKFailed(texture->ReadPixels(device)))
            return sdkr::kInternal;
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOLayerRenderer::RenderFeatures(const sdk::SDKRefPtr<sdk::gdb::IWorkspace>& workspace,
                                                 const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                                 const sdk::SDKRefPtr<sdk::geometry::I2DGeometryPathFactory>& paths,
                                                 const DrawingParameters* parameters, QPainter* device)
{
    // A pass that failed part way returned without its final clear, so anything it left goes
    // first: both caches hold good only for the datasets and the view of one pass.
    ClearPassCaches();
    if (!workspace.Get() || !target.Get() || !paths.Get() || !parameters || !parameters->projection ||
        !parameters->viewport)
        return sdkr::kNullPointer;
    if (!parameters->info)
        return sdkr::kInternal;
    const TMSRect rect{parameters->left, parameters->top, parameters->right, parameters->bottom};
    // One copy of the flags serves the whole feature loop, so a change made in the window
    // meanwhile cannot split the look of one pass. The notice kinds are read separately, through
    // the function below.
    const DisplayFlags flags = Flags();
    const AIONoticeKindShown shown = [this](AIONoticeKind kind) {
        switch (kind) {
        case AIONoticeKind::NI: return showNI_.load();
        case AIONoticeKind::T: return showT_.load();
        case AIONoticeKind::P: return showP_.load();
        case AIONoticeKind::EP: return showEP_.load();
        default: return false;
        }
    };
    std::vector<FeatureRef> features;
    if (SDKFailed(QueryAIOFeaturesInView(workspace, parameters->projection, parameters->viewport, rect, shown,
                                         &features)))
        return sdkr::kInternal;
    if (features.empty())
        return sdkr::kFalse;
    RefPtr<IGeoInfo> info;
    if (FAILED(parameters->info->QueryInterface(IID_IGeoInfo, info.PutVoid())) || !info)
        return sdkr::kInternal;
    if (SDKFailed(CollectVisibleAVCSDatasets(info, aioManager_.Get(), &visibleAVCSDatasets_)))
        return sdkr::kInternal;
    const QTransform deviceToLogical = device->combinedTransform().inverted();
    const std::int32_t ppm = PixelsPerMetre(parameters->projection);
    // Symbol sizes follow the resolution: 3780 pixels per metre give 3780 * 0.01 * 2.54, about 96
    // dpi.
    if (ppm <= 0 || SDKFailed(target->SetDpi(DpiOf(ppm))))
        return sdkr::kInternal;
    std::uint32_t width = 0, height = 0;
    if (SDKFailed(target->GetSize(&width, &height)))
        return sdkr::kInternal;
    // Held until this function returns, on success or failure, and so gone before Render reads the
    // texture.
    sdk::gfx::StartFinishDraw draw(target);
    if (SDKFailed(target->SetTransformation(PassMatrix(DeviceOrigin(device), width, height))))
        return sdkr::kInternal;
    // Read once, so the features and the mark go by the same selection even when the window thread
    // changes it during the pass.
    ObjectID selected = kNoObject;
    GetSelectedObject(&selected);
    // Filled locally and published in one step after the last feature, so the window thread sees
    // no half-finished map. One failing feature ends the pass with nothing published.
    RenderedFeatureMap drawn;
    for (const FeatureRef& feature : features)
        if (SDKFailed(RenderFeature(feature, parameters, rect, deviceToLogical, target, paths.Get(), &drawn, selected,
                                    flags)))
            return sdkr::kInternal;
    // Comes after the loop so that the mark lies over the notices and is not covered by one drawn
    // later.
    if (SDKFailed(RenderSelectionMark(selected, target, drawn)))
        return sdkr::kInternal;
    if (SDKFailed(SetRenderedFeatures(drawn)))
        return sdkr::kInternal;
    ClearPassCaches();
    return sdkr::kOk;
}

// Decides first, by class and affected cells, whether the notice applies here, then cuts its
// geometry, draws it if the flags allow and records it in `drawn`. A kOk returned before that last
// step means the notice is left out and cannot be picked.
SDKResult OstrelAIOLayerRenderer::RenderFeature(const FeatureRef& feature, const DrawingParameters* parameters,
                                                const TMSRect& rect, const QTransform& deviceToLogical,
                                                const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                                sdk::geometry::I2DGeometryPathFactory* paths,
                                                RenderedFeatureMap* drawn, const ObjectID& selected,
                                                const DisplayFlags& flags)
{
    if (!feature.Get() || !parameters || !parameters->projection || !parameters->viewport || !target.Get() ||
        !paths || !drawn)
        return sdkr::kNullPointer;
    if (!aioManager_.Get())
        return sdkr::kNotInitialized;
    std::int32_t classCode = 0;
    if (feature->GetClassCode(&classCode) != sdkr::kOk)
        return sdkr::kInternal;
    if (classCode == aio::kClassCoverage)
        return sdkr::kOk;
    ObjectID id{0, 0};
    if (feature->GetObjectID(&id) != sdkr::kOk)
        return sdkr::kInternal;
    bool hasText = false;
    const AffectedDatasets affected = aio::AffectedENCDatasets(
        FeatureText(feature.Get(), kAttrENCAFF).toStdWString(),
        [this](const std::wstring& cell) { return visibleAVCSDatasets_.count(cell) != 0; }, &hasText);
    // A notice that names cells, none of which is in view, is dropped; one without that text goes
    // on with an empty set.
    if (hasText && affected.empty())
        return sdkr::kOk;
    QPainterPath clipArea;
    if (SDKFailed(AIOClipping(visibleAVCSDatasets_, deviceToLogical).GetClippingPath(affected, rect, &clipArea)))
        return sdkr::kInternal;
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> clip;
    if (SDKFailed(paths->NewAreaPath(clipArea, &clip)))
        return sdkr::kInternal;
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> path;
    if (SDKFailed(GetFeatureGeometryPath(feature, paths, parameters->projection, parameters->viewport, &path)))
        return sdkr::kInternal;
    if (!path.Get())
        return sdkr::kOk;
    // A null clip leaves the path whole. Otherwise the cut path replaces the full one, so drawing,
    // picking and the selection mark all keep to the same visible part.
    if (clip.Get()) {
        sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> cut;
        if (SDKFailed(path->Combine(clip.Get(), sdk::Matrix2D{}, sdk::geometry::kCombineIntersect, &cut)) ||
            !cut.Get())
            return sdkr::kInternal;
        path = cut;
    }
    const bool isSelected = id == selected;
    // Only the drawing depends on this test. A notice that is not symbolised is still recorded
    // below, so it can be picked, and once selected it is judged again with isSelected true.
    if (aio::IsSymbolised(flags.areas, flags.areaFill, isSelected)) {
        std::shared_ptr<sdl::SymbolSetCatalog> catalogue;
        std::shared_ptr<sdl::Symbolizer> symbolizer;
        if (SDKFailed(aioManager_->GetSymbolSetCatalog(&catalogue)) || SDKFailed(aioManager_->GetSymbolizer(&symbolizer)))
            return sdkr::kInternal;
        const std::string name = FeatureText(feature.Get(), kAttrOBJNAM).toStdString();
        const bool emphasised = aio::IsEmphasised(flags.areaFill, isSelected);
        const SDKResult r = DrawWithin(*target.Get(), *path.Get(), [&](QPainter& painter, const QPainterPath& outline) {
            return aio::SymbolizeAIOFeature(catalogue, symbolizer, classCode, name, emphasised, outline, painter);
        });
        if (SDKFailed(r))
            return sdkr::kInternal;
    }
    // A second feature with the same id overwrites the first entry.
    RenderedFeature& entry = (*drawn)[id];
    entry.classCode = classCode;
    entry.feature = feature;
    entry.path = path;
    return sdkr::kOk;
}

SDKResult OstrelAIOLayerRenderer::RenderSelectionMark(const ObjectID& selected,
                                                      const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                                      const RenderedFeatureMap& drawn)
{
    if (!target.Get())
        return sdkr::kNullPointer;
    const auto found = drawn.find(selected);
    // A selection missing from this pass is normal, for instance a notice out of view or of a
    // hidden kind, and is no error.
    if (selected == kNoObject || found == drawn.end() || !found->second.path.Get())
        return sdkr::kOk;
    const QColor colour = FromColorRef(aio::SymbolisationHost().ColorEntry(kSelectionColourIndex, -1));
    return DrawWithin(*target.Get(), *found->second.path.Get(), [&](QPainter& painter, const QPainterPath& outline) {
        return aio::RenderSelectionMark(*selectionBrush_, colour, outline, painter);
    });
}

} // namespace ostrel
