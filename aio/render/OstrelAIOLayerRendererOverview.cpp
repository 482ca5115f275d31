// The layer renderer's overview: a chart view centred on a notice read from the overlay database.
#include "aio/data/AIOFeatureLookup.h"
#include "aio/data/OstrelAIOManager.h"
#include "aio/render/OstrelAIOLayerRenderer.h"
#include "chartengine/MapView.h"
#include "platform/geodesy/cmgbase.h"

namespace ostrel {

// Finds the notice in the overlay database, not among the drawn features, so it also serves one
// that is out of view or hidden. Only a centre is passed to the view, no scale.
SDKResult OstrelAIOLayerRenderer::OverviewFeature(const ObjectID& id, MapView* view)
{
    std::string failure; // the failed step, for a reader of the code; never shown
    try {
        if (!view) {
            failure = "Passed instance of GeoControl is NULL";
            return sdkr::kInternal;
        }
        if (!aioManager_.Get()) {
            failure = "Instance of AIO manager is NULL";
            return sdkr::kNotInitialized;
        }
        sdk::SDKRefPtr<sdk::gdb::IWorkspace> workspace;
        if (SDKFailed(GetAIOWorkspace(aioManager_.Get(), &workspace))) {
            failure = "Failed to obtain AIO workspace from AIO manager";
            return sdkr::kInternal;
        }
        // With no workspace the call succeeds and the view stays where it is.
        if (!workspace.Get())
            return sdkr::kOk;
        sdk::SDKRefPtr<sdk::gdb::IFeature> feature;
        if (FindAIOFeature(workspace.Get(), id, &feature) != sdkr::kOk || !feature.Get())
            return sdkr::kNotFound;
        std::int32_t box[4];
        if (!AIOFeatureBounds(feature.Get(), box)) {
            failure = "Failed to obtain AIO feature envelope";
            return sdkr::kInternal;
        }
        // The box holds west, south, east and north in that order. The midpoint is taken in
        // degrees and converted back: 10 and 12 degrees east give 11.
        const long double west = nrm2deg(box[0]), east = nrm2deg(box[2]);
        const long double south = nrm2deg(box[1]), north = nrm2deg(box[3]);
        const GeoPoint centre{deg2nrm(static_cast<double>((west + east) * 0.5L)),
                              deg2nrm(static_cast<double>((south + north) * 0.5L))};
        // SetCentre reports failure by 0, the reverse of the SDKResult codes, where 0 is success.
        if (view->SetCentre(&centre) == 0) {
            failure = "Failed to overview rectangle by mapview";
            return sdkr::kInternal;
        }
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

} // namespace ostrel
