// Feature geometries as view paths: a geometry cracked into points and parts, projected and mapped to the
// view in one batch each, built figure by figure and cut to the area of the feature's dataset.
#include "aio/render/OstrelAIOLayerRenderer.h"

#include "engine/IMapViewport.h"
#include "engine/sdk/SdkGlue.h"

namespace ostrel {

namespace {

using sdk::SDKRefPtr;
using namespace sdk::geometry;

// Projection and viewport for all points at once; false when either fails.
bool ToView(const std::vector<sdk::GeoIntPoint>& points, IGeoProjection* projection, IMapViewport* viewport,
            sdk::PointF2DVec* out)
{
    // All points go through one projection call and one viewport call, so a failure in either
    // loses the whole batch and *out is left as it was.
    const auto n = static_cast<std::int32_t>(points.size());
    std::vector<GeoPoint> geo(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        geo[i] = GeoPoint{points[i].x, points[i].y};
    std::vector<TMSPoint> projected(points.size());
    if (projection->GeoToProj(geo.data(), projected.data(), n) < 0)
        return false;
    // The viewport call reads and writes the same buffer, so from here on `projected` holds view
    // coordinates, no longer projected ones.
    if (viewport->ProjToDev(projected.data(), projected.data(), n) < 0)
        return false;
    out->resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        (*out)[i] = {static_cast<float>(projected[i].x), static_cast<float>(projected[i].y)};
    return true;
}

// A path of one figure per part; areas (types 4 and 12) are closed.
SDKResult BuildPath(I2DGeometryPathFactory* paths, const sdk::PointF2DVec& points,
                    const std::vector<std::uint32_t>& sizes, std::uint32_t type, SDKRefPtr<I2DGeometryPath>* out)
{
    SDKRefPtr<I2DGeometryPath> path;
    if (SDKFailed(paths->NewPath(&path)) || !path.Get())
        return sdkr::kInternal;
    const bool closed = type == kGeometryPolygon || type == kGeometryMultiPolygon;
    {
        // The edit lives in its own block: it is finished before *out gets the path, and also on
        // each early return inside the block.
        BeginFinishGeometryPathEdit edit(path);
        I2DGeometryPath* editor = edit.Editor();
        if (!editor)
            return sdkr::kInternal;
        // `s` is where the current part starts in the flat point list: sizes {3, 2} make one
        // figure of points 0 to 2 and one of points 3 and 4.
        std::size_t s = 0;
        for (const std::uint32_t k : sizes) {
            if (k > 0) {
                // The range check has to come first, as points[s] and the k - 1 points behind it
                // are read without another test. A part of one point becomes a figure with a start
                // and no lines.
                if (s + k > points.size() || SDKFailed(editor->BeginFigure(points[s])) ||
                    (k > 1 && SDKFailed(editor->AddLines(&points[s + 1], k - 1))) ||
                    SDKFailed(editor->EndFigure(closed)))
                    return sdkr::kInternal;
            }
            s += k;
        }
    }
    *out = path;
    return sdkr::kOk;
}

// The points projected and mapped to the view, as a path of one figure per part.
SDKResult ViewPath(I2DGeometryPathFactory* paths, const std::vector<sdk::GeoIntPoint>& points,
                   const std::vector<std::uint32_t>& sizes, std::uint32_t type, IGeoProjection* projection,
                   IMapViewport* viewport, SDKRefPtr<I2DGeometryPath>* out)
{
    sdk::PointF2DVec view;
    if (!ToView(points, projection, viewport, &view))
        return sdkr::kInternal;
    return BuildPath(paths, view, sizes, type, out);
}

// The path calls' arguments: *out cleared first, then every other one present.
SDKResult StartPathCall(const FeatureRef& feature, I2DGeometryPathFactory* paths, IGeoProjection* projection,
                        IMapViewport* viewport, SDKRefPtr<I2DGeometryPath>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    // A path left over from an earlier call must not pass for the result of a call that fails.
    out->Reset();
    if (!feature.Get() || !paths || !projection || !viewport)
        return sdkr::kNullPointer;
    return sdkr::kOk;
}

// The width or height of an envelope, across the 180-degree meridian when min > max.
std::uint32_t Span(std::int32_t lo, std::int32_t hi, std::uint32_t wrapMax, std::uint32_t wrapBase)
{
    // The subtraction is done unsigned because the full range does not fit a signed value: lo =
    // -2^31 and hi = 2^31 - 1 give 0xFFFFFFFF.
    if (lo <= hi)
        return static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo);
    return (wrapMax - static_cast<std::uint32_t>(lo)) + static_cast<std::uint32_t>(hi) + wrapBase;
}

} // namespace

// Appends the geometry's points as one more part, behind the parts already in the lists. The size
// is added before the points are read, so after a failure the two lists may not match and the
// caller has to drop both.
SDKResult OstrelAIOLayerRenderer::CrackPoints(const SDKRefPtr<IGeometry>& geometry,
                                              std::vector<sdk::GeoIntPoint>* points, std::vector<std::uint32_t>* sizes)
{
    if (!geometry.Get())
        return sdkr::kInternal;
    SDKRefPtr<IPointCollection> collection;
    if (SDKFailed(geometry->GetPointCollection(0, collection.Address())) || !collection.Get())
        return sdkr::kInternal;
    std::uint32_t n = 0;
    if (SDKFailed(collection->GetCount(&n)) || n == 0)
        return sdkr::kInternal;
    sizes->push_back(n);
    // The old end of the list: the new points are read straight in behind it, with no buffer in
    // between.
    const std::size_t at = points->size();
    points->resize(at + n);
    if (SDKFailed(collection->GetPoints(0, n, kPointsGeoInt, points->data() + at)))
        return sdkr::kInternal;
    return sdkr::kOk;
}

// Adds one part for each member of a collection, in the collection's order, and stops at the first
// member that fails. Members go straight to CrackPoints, so this resolves one level of nesting
// only; CrackGeometry adds the second level that a multipolygon needs.
SDKResult OstrelAIOLayerRenderer::CrackGeometryCollection(const SDKRefPtr<IGeometry>& geometry,
                                                          std::vector<sdk::GeoIntPoint>* points,
                                                          std::vector<std::uint32_t>* sizes)
{
    if (!geometry.Get())
        return sdkr::kInternal;
    const SDKRefPtr<IGeometryCollection> collection = sdk::QueryGeometryCollection(geometry);
    // A geometry that is no collection counts as a single part.
    if (!collection.Get())
        return CrackPoints(geometry, points, sizes);
    std::uint32_t count = 0;
    if (SDKFailed(collection->GetGeometryCount(&count)))
        return sdkr::kInternal;
    for (std::uint32_t i = 0; i < count; ++i) {
        SDKRefPtr<IGeometry> member;
        if (SDKFailed(collection->GetGeometry(i, member.Address())) || !member.Get() ||
            SDKFailed(CrackPoints(member, points, sizes)))
            return sdkr::kInternal;
    }
    return sdkr::kOk;
}

// Flattens a geometry into one point list plus the number of points in each part. A polygon with
// an outer ring of 5 points and a hole of 4 gives 9 points and sizes {5, 4}. Old contents are
// cleared first; after a failure the lists can be partly filled and must not be used.
SDKResult OstrelAIOLayerRenderer::CrackGeometry(const SDKRefPtr<IGeometry>& geometry, std::uint32_t type,
                                                std::vector<sdk::GeoIntPoint>* points,
                                                std::vector<std::uint32_t>* sizes)
{
    if (!points || !sizes)
        return sdkr::kNullPointer;
    points->clear();
    sizes->clear();
    if (!geometry.Get())
        return sdkr::kInternal;
    switch (type) {
    // No shape is a success with empty lists, which GeometryViewPath then reports as having no
    // points.
    case kGeometryNone:
        return sdkr::kOk;
    case kGeometryPoint: {
        const SDKRefPtr<IPoint> point = sdk::QueryPoint(geometry);
        std::int32_t x = 0, y = 0;
        if (!point.Get() || SDKFailed(point->GetCoords(kCoordsEngineUnits, &x, &y)))
            return sdkr::kInternal;
        points->push_back({x, y});
        sizes->push_back(1);
        return sdkr::kOk;
    }
    case kGeometryMultiPoint: {
        SDKRefPtr<IPointCollection> collection;
        std::uint32_t n = 0;
        if (SDKFailed(geometry->GetPointCollection(0, collection.Address())) || !collection.Get() ||
            SDKFailed(collection->GetCount(&n)) || n == 0)
            return sdkr::kInternal;
        // These points are read with three coordinates, of which x and y are kept; together they
        // form one part.
        std::vector<sdk::GeoIntPoint3D> read(n);
        if (SDKFailed(collection->GetPoints(0, n, kPointsGeoInt3D, read.data())))
            return sdkr::kInternal;
        for (const sdk::GeoIntPoint3D& p : read)
            points->push_back({p.x, p.y});
        sizes->push_back(n);
        return sdkr::kOk;
    }
    case kGeometryLine:
    case kGeometryPolygon:
    case kGeometryMultiLine:
    case kGeometryEnvelopeShape:
    case 16:
        return SDKFailed(CrackGeometryCollection(geometry, points, sizes)) ? sdkr::kInternal : sdkr::kOk;
    // Two levels deep: polygons, then their rings. The rings of all polygons end up side by side,
    // so polygons with rings of 5 and 4 points and of 6 points give sizes {5, 4, 6}. Which ring
    // belongs to which polygon is not kept; the odd-even fill of the path's area makes the holes.
    case kGeometryMultiPolygon: {
        const SDKRefPtr<IGeometryCollection> collection = sdk::QueryGeometryCollection(geometry);
        std::uint32_t count = 0;
        if (!collection.Get() || SDKFailed(collection->GetGeometryCount(&count)))
            return sdkr::kInternal;
        for (std::uint32_t i = 0; i < count; ++i) {
            SDKRefPtr<IGeometry> member;
            if (SDKFailed(collection->GetGeometry(i, member.Address())) || !member.Get() ||
                SDKFailed(CrackGeometryCollection(member, points, sizes)))
                return sdkr::kInternal;
        }
        return sdkr::kOk;
    }
    default:
        return sdkr::kNotImplemented;
    }
}

namespace {

// A geometry's points put on the view; *noPoints when it has none (and then no path).
SDKResult GeometryViewPath(const SDKRefPtr<IGeometry>& geometry, I2DGeometryPathFactory* paths,
                           IGeoProjection* projection, IMapViewport* viewport,
                           SDKRefPtr<I2DGeometryPath>* out, bool* noPoints)
{
    // *noPoints is written only after the cracking has succeeded, so callers have to look at the
    // result code before they look at the flag.
    std::uint32_t type = 0;
    if (SDKFailed(geometry->GetGeometryType(&type)))
        return sdkr::kInternal;
    std::vector<sdk::GeoIntPoint> points;
    std::vector<std::uint32_t> sizes;
    if (SDKFailed(OstrelAIOLayerRenderer::CrackGeometry(geometry, type, &points, &sizes)))
        return sdkr::kInternal;
    *noPoints = points.empty();
    if (*noPoints)
        return sdkr::kOk;
    return ViewPath(paths, points, sizes, type, projection, viewport, out);
}

} // namespace

// Cuts the feature's own path with the path of its dataset. Success with an empty *out means there
// is nothing to draw: the feature has no geometry, the geometry has no points, or nothing of it
// lies inside the dataset. Callers need to check both the result and the path.
SDKResult OstrelAIOLayerRenderer::GetFeatureGeometryPath(const FeatureRef& feature, I2DGeometryPathFactory* paths,
                                                         IGeoProjection* projection, IMapViewport* viewport,
                                                         SDKRefPtr<I2DGeometryPath>* out)
{
    if (const SDKResult r = StartPathCall(feature, paths, projection, viewport, out); SDKFailed(r))
        return r;
    try {
        SDKRefPtr<IGeometry> geometry;
        feature->GetGeometry(geometry.Address());
        if (!geometry.Get())
            return sdkr::kOk;
        SDKRefPtr<I2DGeometryPath> path;
        bool noPoints = false;
        if (SDKFailed(GeometryViewPath(geometry, paths, projection, viewport, &path, &noPoints)))
            return sdkr::kInternal;
        if (noPoints)
            return sdkr::kOk;
        SDKRefPtr<I2DGeometryPath> dataset;
        if (SDKFailed(GetDatasetGeometryPath(feature, paths, projection, viewport, &dataset)) || !dataset.Get())
            return sdkr::kInternal;
        SDKRefPtr<I2DGeometryPath> cut;
        // Both paths are already in view coordinates, hence the identity matrix. The intersection
        // keeps the feature's figures and adds the dataset as a clip, so lines and single points
        // survive the cut as well as areas.
        if (SDKFailed(path->Combine(dataset.Get(), sdk::Matrix2D{}, kCombineIntersect, &cut)) || !cut.Get())
            return sdkr::kInternal;
        bool empty = false;
        if (SDKFailed(cut->IsEmpty(&empty)))
            return sdkr::kInternal;
        if (!empty)
            *out = cut;
        return sdkr::kOk;
    } catch (...) {
        // Exceptions, such as a failed allocation in the vectors, end here as a result code, and
        // no path is handed out with the error.
        out->Reset();
        return sdkr::kInternal;
    }
}

// Builds a dataset's path once and then serves it from datasetPaths_ by dataset ID. The stored
// paths are in view coordinates, so they hold only for the projection and viewport they were built
// with, and the map has to be emptied when either changes. Callers share the stored object and
// must not edit it.
SDKResult OstrelAIOLayerRenderer::GetDatasetGeometryPath(const FeatureRef& feature, I2DGeometryPathFactory* paths,
                                                         IGeoProjection* projection, IMapViewport* viewport,
                                                         SDKRefPtr<I2DGeometryPath>* out)
{
    if (const SDKResult r = StartPathCall(feature, paths, projection, viewport, out); SDKFailed(r))
        return r;
    try {
        SDKRefPtr<sdk::gdb::IFeatureDataset> dataset;
        if (SDKFailed(feature->GetDataset(dataset.Address())) || !dataset.Get())
            return sdkr::kInternal;
        std::uint32_t id = 0xFFFFFFFFu;
        if (SDKFailed(dataset->GetDatasetID(&id)))
            return sdkr::kInternal;
        if (const auto cached = datasetPaths_.find(id); cached != datasetPaths_.end()) {
            *out = cached->second;
            return sdkr::kOk;
        }
        SDKRefPtr<IEnvelope> envelope;
        std::int32_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        if (SDKFailed(dataset->GetEnvelope(envelope.Address())) || !envelope.Get() ||
            SDKFailed(envelope->GetCoords(kCoordsEngineUnits, &xmin, &ymin, &xmax, &ymax)))
            return sdkr::kInternal;
        const std::uint32_t w = Span(xmin, xmax, 0x7FFFFFFFu, 0x80000000u);
        const std::uint32_t h = Span(ymin, ymax, 0x3FFFFFFFu, 0x40000000u);
        SDKRefPtr<I2DGeometryPath> path;
        // xmin = -2^31 with xmax = 2^31 - 1 reaches the first limit, ymin = -2^30 with ymax = 2^30
        // - 1 the second. Both must be reached; the infinite path then cuts nothing off a feature
        // in Combine.
        if (w >= 0xFFFFFFFFu && h >= 0x7FFFFFFFu) {
            // The whole world: no geometry work.
            if (SDKFailed(paths->NewInfinitePath(&path)) || !path.Get())
                return sdkr::kInternal;
        } else {
            SDKRefPtr<IGeometry> geometry;
            bool noPoints = false;
            // Unlike a feature, a dataset without points is an error.
            if (SDKFailed(dataset->GetGeometry(geometry.Address())) || !geometry.Get() ||
                SDKFailed(GeometryViewPath(geometry, paths, projection, viewport, &path, &noPoints)) ||
                noPoints)
                return sdkr::kInternal;
        }
        // Stored only once the path is complete, so a dataset that failed is tried again on the
        // next call.
        datasetPaths_[id] = path;
        *out = path;
        return sdkr::kOk;
    } catch (...) {
        out->Reset();
        return sdkr::kInternal;
    }
}

} // namespace ostrel
