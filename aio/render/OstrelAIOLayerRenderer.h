// The information-overlay layer of the main chart view: each drawing pass copies the chart picture into a
// texture, draws the notices inside the drawn area onto it, marks the selected one, publishes what it drew
// and copies the texture back. The window thread sets the display flags and the selection and reads the
// features drawn by the last complete pass.
#pragma once

#include "aio/data/AVCSDatasets.h"
#include "aio/render/AIOGraphics.h"
#include "aio/render/IAIOLayerRenderer.h"
#include "aio/render/OstrelAIOTypes.h"
#include "engine/IGeoProjection.h"

#include <QRect>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MapView;
struct IMapViewport;
struct S57_VerifyData;

namespace aio {
class SelectionPatternBrush;
}

namespace ostrel {

class OstrelAIOManager;

class OstrelAIOLayerRenderer : public IAIOLayerRenderer {
public:
    explicit OstrelAIOLayerRenderer(const sdk::SDKRefPtr<OstrelAIOManager>& manager);
    OstrelAIOLayerRenderer(const OstrelAIOLayerRenderer&) = delete;
    OstrelAIOLayerRenderer& operator=(const OstrelAIOLayerRenderer&) = delete;

    std::int32_t AddRef() override;
    std::int32_t Release() override;
    // "IAIOLayerRenderer" and "ISDKComponent"; kInternal when *out is already set.
    SDKResult QueryInterface(const SDKInterfaceID& id, void** out) override;
    SDKResult Render(const DrawingParameters* parameters, QPainter* device) override;

    // Display flags, in the order of the AIO window's option boxes.
    SDKResult SetVisibility(const bool& t, const bool& p, const bool& ep, const bool& ni, const bool& areas,
                            const bool& areaFill, const bool& texts);
    int TextsVisible() const { return showTexts_ ? 1 : 0; }
    DisplayFlags Flags() const;

    // Picking over the features drawn by the last complete pass; the point in the picture's logical
    // coordinates (origin at the centre, y upwards).
    SDKResult FeaturesAt(const QPoint& point, std::vector<FeatureRef>* out) const;
    SDKResult GetDrawnFeatures(std::vector<FeatureRef>* out) const;
    SDKResult GetDatasetVersions(std::map<std::string, S57_VerifyData>* versions);

    // Centres the view on the feature's bounds: kNotFound when the overlay database has no such feature,
    // kNotInitialized without the AIO manager, kInternal when the view does not move there.
    SDKResult OverviewFeature(const ObjectID& id, MapView* view);

    SDKResult SelectObject(const ObjectID& id);
    SDKResult ClearSelection();
    SDKResult GetSelectedObject(ObjectID* out) const;

    SDKResult GetRenderedFeatures(RenderedFeatureMap* out) const;
    SDKResult ClearRenderedFeatures();
    SDKResult SetRenderedFeatures(const RenderedFeatureMap& features);

    // The graphic context and its factories, made on first use and kept.
    SDKResult GetGraphicContext(sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext>* out);
    SDKResult GetGeometryPathFactory(sdk::SDKRefPtr<sdk::geometry::I2DGeometryPathFactory>* out);
    SDKResult GetRenderTargetFactory(sdk::SDKRefPtr<sdk::gfx::I2DRenderTargetFactory>* out);
    // A texture holding a copy of `picture` and a render target drawing into it.
    SDKResult CreateTextureRenderTarget(const QImage& picture,
                                        sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>* target,
                                        sdk::SDKRefPtr<sdk::vis::scene::ITexture>* texture);

    // The feature pass: 0 when features were drawn and published, 2 when none was found.
    SDKResult RenderFeatures(const sdk::SDKRefPtr<sdk::gdb::IWorkspace>& workspace,
                             const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                             const sdk::SDKRefPtr<sdk::geometry::I2DGeometryPathFactory>& paths,
                             const DrawingParameters* parameters, QPainter* device);

    // One feature's geometry as a view path cut to its dataset's area: null (with 0) when nothing shows.
    SDKResult GetFeatureGeometryPath(const FeatureRef& feature, sdk::geometry::I2DGeometryPathFactory* paths,
                                     IGeoProjection* projection, IMapViewport* viewport,
                                     sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath>* out);
    // The area of the feature's dataset as a view path, kept for the pass; never null on success.
    SDKResult GetDatasetGeometryPath(const FeatureRef& feature, sdk::geometry::I2DGeometryPathFactory* paths,
                                     IGeoProjection* projection, IMapViewport* viewport,
                                     sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath>* out);
    // The points of a geometry (emptied first) and the sizes of its parts, each part one figure.
    static SDKResult CrackGeometry(const sdk::SDKRefPtr<sdk::geometry::IGeometry>& geometry, std::uint32_t type,
                                   std::vector<sdk::GeoIntPoint>* points, std::vector<std::uint32_t>* sizes);
    static SDKResult CrackGeometryCollection(const sdk::SDKRefPtr<sdk::geometry::IGeometry>& geometry,
                                             std::vector<sdk::GeoIntPoint>* points,
                                             std::vector<std::uint32_t>* sizes);
    static SDKResult CrackPoints(const sdk::SDKRefPtr<sdk::geometry::IGeometry>& geometry,
                                 std::vector<sdk::GeoIntPoint>* points, std::vector<std::uint32_t>* sizes);

    // The view's resolution for symbol sizes (pixels per metre times 0.0254).
    static float DpiOf(std::int32_t pixelsPerMetre) { return static_cast<float>(pixelsPerMetre * 0.01 * 2.54); }
    // The pass translation from the picture's origin and size: view coordinates to the target's own.
    static sdk::Matrix2D PassMatrix(QPointF origin, std::uint32_t width, std::uint32_t height);
    // The screen's pixels per metre: the chart manager's symbol size, else the projection's.
    static std::int32_t PixelsPerMetre(IGeoProjection* projection);
    // The origin of the picture's logical coordinates in its pixels.
    static QPointF DeviceOrigin(QPainter* device);

protected:
    virtual ~OstrelAIOLayerRenderer();

private:
    SDKResult RenderFeature(const FeatureRef& feature, const DrawingParameters* parameters, const TMSRect& rect,
                            const QTransform& deviceToLogical, const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                            sdk::geometry::I2DGeometryPathFactory* paths, RenderedFeatureMap* drawn,
                            const ObjectID& selected, const DisplayFlags& flags);
    SDKResult RenderSelectionMark(const ObjectID& selected, const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                  const RenderedFeatureMap& drawn);
    void ClearPassCaches();

    std::atomic<std::int32_t> refCount_{0};
    sdk::SDKRefPtr<OstrelAIOManager> aioManager_;
    sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext> graphicContext_;
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPathFactory> geometryPathFactory_;
    sdk::SDKRefPtr<sdk::gfx::I2DRenderTargetFactory> renderTargetFactory_;

    mutable std::mutex lock_; // guards selectedObject_ and renderedFeatures_
    ObjectID selectedObject_ = kNoObject;
    RenderedFeatureMap renderedFeatures_;

    std::unique_ptr<aio::SelectionPatternBrush> selectionBrush_;

    // Per pass, drawing thread only.
    AVCSDatasetMap visibleAVCSDatasets_;
    std::map<std::uint32_t, sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath>> datasetPaths_;

    // Written by the window thread, read by the drawing thread without the lock.
    std::atomic<bool> showT_{true}, showP_{true}, showEP_{true}, showNI_{true};
    std::atomic<bool> showAreas_{true}, showAreaFill_{true}, showTexts_{true};
};

} // namespace ostrel
