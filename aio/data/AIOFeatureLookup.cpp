/*
 * Finds a notice by its identifier and measures the box around its geometry. FindAIOFeature goes
 * through every feature of each feature dataset without a filter until one matches, so its cost
 * grows with the database. AIOFeatureBounds starts from an inverted box, which GrowBounds widens
 * point by point, calling itself for the parts of a collection.
 */
#include "aio/data/AIOFeatureLookup.h"

#include "engine/sdk/ISdkGeometry.h"
#include "engine/sdk/SdkGlue.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace ostrel {

namespace {

using sdk::SDKRefPtr;

// The order is smallest x, smallest y, largest x, largest y; both axes grow together, which the
// final test in AIOFeatureBounds relies on.
void GrowBox(std::int32_t box[4], std::int32_t x, std::int32_t y)
{
    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
}

// Tries a single point, then a collection of geometries, and takes anything else as a list of
// points. A part that cannot be read leaves the box unchanged, so the result covers the readable
// points.
void GrowBounds(sdk::geometry::IGeometry* g, std::int32_t box[4])
{
    if (!g)
        return;
    if (auto point = sdk::QueryAs<sdk::geometry::IPoint>(g); point.Get()) {
        std::int32_t x = 0, y = 0;
        if (point->GetCoords(sdk::geometry::kCoordsEngineUnits, &x, &y) == sdkr::kOk)
            GrowBox(box, x, y);
        return;
    }
    if (auto parts = sdk::QueryAs<sdk::geometry::IGeometryCollection>(g); parts.Get()) {
        std::uint32_t count = 0;
        parts->GetGeometryCount(&count);
        for (std::uint32_t i = 0; i < count; ++i) {
            SDKRefPtr<sdk::geometry::IGeometry> part;
            if (parts->GetGeometry(i, part.Address()) == sdkr::kOk)
                GrowBounds(part.Get(), box);
        }
        return;
    }
    SDKRefPtr<sdk::geometry::IPointCollection> points;
    std::uint32_t count = 0;
    if (g->GetPointCollection(0, points.Address()) != sdkr::kOk || !points.Get() ||
        points->GetCount(&count) != sdkr::kOk || count == 0)
        return;
    // GetPoints fills a buffer of the caller's, so it is sized for all `count` points first.
    std::vector<sdk::GeoIntPoint3D> corners(count);
    if (points->GetPoints(0, count, sdk::geometry::kPointsGeoInt3D, corners.data()) != sdkr::kOk)
        return;
    for (const auto& c : corners)
        GrowBox(box, c.x, c.y);
}

} // namespace

SDKResult FindAIOFeature(sdk::gdb::IWorkspace* workspace, const sdk::gdb::ObjectID& id,
                         SDKRefPtr<sdk::gdb::IFeature>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    out->Reset();
    if (!workspace)
        return sdkr::kNullPointer;
    SDKRefPtr<sdk::gdb::IEnumDataset> datasets;
    if (workspace->GetDatasets(nullptr, nullptr, datasets.Address()) != sdkr::kOk || !datasets.Get())
        return sdkr::kNotFound;
    datasets->Reset();
    for (;;) {
        SDKRefPtr<sdk::gdb::IDataset> dataset;
        if (datasets->Next(dataset.Address()) != sdkr::kOk || !dataset.Get())
            return sdkr::kNotFound;
        auto features = sdk::QueryAs<sdk::gdb::IFeatureDataset>(dataset);
        SDKRefPtr<sdk::gdb::IEnumFeature> all;
        // A dataset that holds no features or cannot list them is passed over, so it does not stop
        // the search in the others.
        if (!features.Get() || features->GetFeatures(nullptr, 0, 0, all.Address()) != sdkr::kOk || !all.Get())
            continue;
        all->Reset();
        for (;;) {
            SDKRefPtr<sdk::gdb::IFeature> feature;
            // Ends this dataset only; the search is given up when the outer enumerator has no more
            // datasets.
            if (all->Next(feature.Address()) != sdkr::kOk || !feature.Get())
                break;
            sdk::gdb::ObjectID fid;
            if (feature->GetObjectID(&fid) == sdkr::kOk && fid == id) {
                *out = feature;
                return sdkr::kOk;
            }
        }
    }
}

bool AIOFeatureBounds(sdk::gdb::IFeature* feature, std::int32_t box[4])
{
    // With the limits reversed, a first point (5, 7) sets the box to 5, 7, 5, 7. Without any point
    // the smallest x stays above the largest, and the last line returns false.
    box[0] = box[1] = INT32_MAX;
    box[2] = box[3] = INT32_MIN;
    SDKRefPtr<sdk::geometry::IGeometry> geometry;
    if (!feature || feature->GetGeometry(geometry.Address()) != sdkr::kOk)
        return false;
    GrowBounds(geometry.Get(), box);
    return box[0] <= box[2];
}

} // namespace ostrel
