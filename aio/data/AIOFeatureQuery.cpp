/*
 * Collects the notices that lie in the drawing rectangle and are of a kind to be shown.
 * QueryAIOFeaturesInView turns the rectangle from device to projected to geographic coordinates,
 * makes a filter geometry of it with SdkAngleOf, and uses that filter first for the datasets and
 * then for the features of each. NoticeKindOf sorts every feature found, and the caller's `shown`
 * decides which kinds are kept. The steps depend on each other, so the first one that fails ends
 * the query.
 */
#include "aio/data/AIOFeatureQuery.h"

#include "engine/sdk/SdkGlue.h"
#include "engine/sdk/SdkHolders.h"

#include <cmath>
#include <string>

namespace ostrel {

namespace {

using sdk::SDKRefPtr;
using namespace sdk::gdb;

constexpr std::int64_t kOverlayDatasetKind = 80;

} // namespace

AIONoticeKind NoticeKindOf(IFeature* feature)
{
    std::int32_t code = 0;
    if (!feature || feature->GetClassCode(&code) != sdkr::kOk)
        return AIONoticeKind::None;
    switch (code) {
    case kAIOClassNoInformation: return AIONoticeKind::NI;
    case kAIOClassTemporary: return AIONoticeKind::T;
    // Only preliminary notices go on to the attributes, since their name decides between P and EP.
    case kAIOClassPreliminary: break;
    default: return AIONoticeKind::None;
    }
    SDKRefPtr<IAttributeCollection> attributes;
    if (feature->GetAttributes(attributes.Address()) != sdkr::kOk || !attributes.Get())
        return AIONoticeKind::None; // a preliminary notice whose attributes cannot be read is left out
    SDKRefPtr<IAttribute> name;
    sdk::SDKAnyHandler value;
    // The type is checked before the value is read as a wide string. A name that is missing,
    // unreadable or not a string gives P, while an unreadable attribute collection above gives
    // None.
    if (attributes->GetAttributeByCode(kAttrOBJNAM, name.Address()) == sdkr::kOk && name.Get() &&
        name->GetValue(value.Get()) == sdkr::kOk && value.GetConst()->type == kSDKAnyString &&
        sdk::GetAnyValue<std::wstring>(*value.GetConst()).find(kEPMarker) != std::wstring::npos)
        return AIONoticeKind::EP;
    return AIONoticeKind::P;
}

// Goes through degrees: 2^30 engine units are 90 degrees, and 2^32 SDK units are 360. So 536870912
// becomes 45 degrees and then 536870912 again, and negative angles keep their sign. Multiplying by
// 90.0 makes the product a double, which avoids integer overflow.
std::int32_t SdkAngleOf(std::int32_t engineUnits)
{
    const double degrees = engineUnits * 90.0 / 1073741824.0;
    const long double x = static_cast<long double>(std::fmod(degrees, 360.0)) * (4294967296.0L / 360.0L);
    // The cast cuts off the fraction, so half a unit is added away from zero first: 2.6 becomes 3
    // and -2.6 becomes -3.
    const auto rounded = static_cast<std::int64_t>(x >= 0 ? x + 0.5L : x - 0.5L);
    // Going through unsigned types keeps the low 32 bits, so a half turn of 2147483648 would
    // become -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(rounded)));
}

SDKResult QueryAIOFeaturesInView(const SDKRefPtr<IWorkspace>& workspace, IGeoProjection* projection,
                                 IMapViewport* viewport, const TMSRect& drawRect, const AIONoticeKindShown& shown,
                                 std::vector<SDKRefPtr<IFeature>>* out)
{
    // The code for a missing argument; it changes to kInternal once the arguments have been
    // checked, and the catch returns whichever applies at that point.
    SDKResult result = sdkr::kNullPointer;
    std::string failure; // the failed step, for a reader of the code; never shown
    try {
        if (!out)
            return sdkr::kWrongArgument;
        out->clear();
        if (!workspace.Get()) {
            failure = "Passed instance of AIO workspace is NULL";
            return result;
        }
        if (!projection) {
            failure = "Passed instance of Geo Projection is NULL";
            return result;
        }
        if (!viewport) {
            failure = "Passed instance of Map Viewport is NULL";
            return result;
        }
        result = sdkr::kInternal;
        TMSRect map;
        if (viewport->DevRectToProj(&drawRect, &map, 1) < 0) {
            failure = "Failed to perform Win2MapRects";
            return result;
        }
        GeoRect geo; // the whole world unless the projection narrows it
        if (projection->ProjRectToGeo(&map, &geo, 1) < 0) {
            failure = "Failed to perform Map2GeoRects";
            return result;
        }
        SDKRefPtr<IWorkspaceFactory> factory;
        if (SDKFailed(workspace->GetWorkspaceFactory(factory.Address())) || !factory.Get()) {
            failure = "Failed to obtain factory from workspace";
            return result;
        }
        const SDKRefPtr<IWorkspaceFactoryUtil> util = sdk::QueryWorkspaceFactoryUtil(factory);
        if (!util.Get()) {
            failure = "Failed to obtain Util interface from workspace factory";
            return result;
        }
        SDKRefPtr<sdk::geometry::IGeometry> filter;
        // The corners go in as south, west, north, east, latitude before longitude.
        if (SDKFailed(util->NewRectangle(SdkAngleOf(geo.south), SdkAngleOf(geo.west), SdkAngleOf(geo.north),
                                         SdkAngleOf(geo.east), filter.Address())) ||
            !filter.Get()) {
            failure = "Failed to create new geometry filter for AIO features";
            return result;
        }
        SDKRefPtr<IQueryParameters> parameters;
        if (SDKFailed(util->NewQueryParameters(parameters.Address())) || !parameters.Get()) {
            failure = "Failed to create new query parameters";
            return result;
        }
        // Restricts the query to datasets of one kind; the type tag has to match the union member
        // that is set.
        sdk::SDKAnyHandler kind;
        kind.Get()->type = kSDKAnyInt64;
        kind.Get()->value.i64 = kOverlayDatasetKind;
        if (SDKFailed(parameters->SetParameter(kQueryDatasetKind, kind.GetConst()))) {
            failure = "Failed to set new parameter to dataset parameters filter";
            return result;
        }
        kind.Clear();
        SDKRefPtr<IEnumDataset> datasets;
        const SDKResult found = workspace->GetDatasets(filter.Get(), parameters.Get(), datasets.Address());
        // kNotFound only means that no dataset lies in the view; the missing enumerator then ends
        // the query with kOk and an empty list.
        if (SDKFailed(found) && found != sdkr::kNotFound) {
            failure = "Failed to obtain AIO datasets enumerator";
            return result;
        }
        if (!datasets.Get())
            return sdkr::kOk;
        datasets->Reset();
        // `failure` also steers the loop: an empty text means that everything has worked so far.
        while (failure.empty()) {
            SDKRefPtr<IDataset> dataset;
            // A failing code is an error here, while success with no dataset is the normal end.
            // The feature loop below is more lenient: any code but kOk just ends that dataset.
            if (SDKFailed(datasets->Next(dataset.Address()))) {
                failure = "Failed to obtain next AIO dataset from enumerator";
                break;
            }
            if (!dataset.Get())
                break;
            const SDKRefPtr<IFeatureDataset> featureDataset = sdk::QueryAs<IFeatureDataset>(dataset);
            if (!featureDataset.Get()) {
                failure = "AIO dataset is not a feature dataset";
                break;
            }
            SDKRefPtr<IEnumFeature> features;
            const SDKResult r = featureDataset->GetFeatures(filter.Get(), 0, 0, features.Address());
            if (SDKFailed(r) && r != sdkr::kNotFound) {
                failure = "Failed to obtain AIO features enumerator";
                break;
            }
            // No features of this dataset lie in the view, so the next one is tried.
            if (!features.Get())
                continue;
            features->Reset();
            for (;;) {
                SDKRefPtr<IFeature> feature;
                if (features->Next(feature.Address()) != sdkr::kOk || !feature.Get())
                    break;
                const AIONoticeKind k = NoticeKindOf(feature.Get());
                // `shown` may be empty; then no notice is kept.
                if (k != AIONoticeKind::None && shown && shown(k))
                    out->push_back(feature);
            }
        }
        // After a failure `out` still holds the features gathered before it, so callers have to go
        // by the returned code.
        return failure.empty() ? sdkr::kOk : sdkr::kInternal;
    } catch (...) {
        return result;
    }
}

} // namespace ostrel
