/*
 * Builds the path a notice is clipped to. GetClippingPath unites what GetAVCSDatasetBoundsPath
 * gives for each affected cell and cuts the result to the path from GetClipRectanglePath. Both
 * sources are made on first use and kept: cell paths in the caller's dataset map, which must
 * outlive this object, and the rectangle in the object itself. Exceptions are turned into
 * kInternal.
 */
#include "aio/data/AIOClipping.h"

#include <QPolygonF>
#include <QRegion>

namespace ostrel {

AIOClipping::AIOClipping(AVCSDatasetMap& datasets, const QTransform& deviceToLogical)
    : datasets_(datasets), deviceToLogical_(deviceToLogical)
{
}

SDKResult AIOClipping::GetClippingPath(const AffectedDatasets& affected, const TMSRect& drawRect, QPainterPath* out)
{
    std::string failure; // the failed step, for a reader of the code; never shown
    try {
        if (!out)
            return sdkr::kWrongArgument;
        *out = QPainterPath();
        // Unset means that no cell has shown an area so far, which differs from an empty path: the
        // last step then uses the whole rectangle, where intersecting with an empty path would
        // leave nothing.
        std::optional<QPainterPath> clip;
        for (const std::wstring& name : affected) { // ascending name order
            std::optional<QPainterPath> cell;
            // One cell that fails, for example a name not in the map, fails the whole path; a cell
            // that shows nothing succeeds with `cell` unset and is passed over.
            if (SDKFailed(GetAVCSDatasetBoundsPath(name, &cell))) {
                failure = "Failed to obtain AVCS dataset bounding path";
                return sdkr::kInternal;
            }
            if (!clip)
                clip = cell;
            else if (cell)
                *clip = clip->united(*cell);
        }
        QPainterPath rectangle;
        if (SDKFailed(GetClipRectanglePath(drawRect, &rectangle))) {
            failure = "Failed to obtain clipping rectangle geometry path";
            return sdkr::kInternal;
        }
        *out = clip ? clip->intersected(rectangle) : rectangle;
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult AIOClipping::GetAVCSDatasetBoundsPath(const std::wstring& name, std::optional<QPainterPath>* out)
{
    std::string failure;
    try {
        if (!out)
            return sdkr::kWrongArgument;
        out->reset();
        if (name.empty()) {
            failure = "Passed AVCS dataset name is empty";
            return sdkr::kWrongArgument;
        }
        const auto it = datasets_.find(name);
        if (it == datasets_.end()) {
            failure = "Failed to find requested visible AVCS dataset entry";
            return sdkr::kInternal;
        }
        // A reference, so the path stored below stays in the shared map and serves other notices
        // that affect the same cell.
        AVCSDatasetInfo& info = it->second;
        if (info.boundsPath) {
            *out = info.boundsPath;
            return sdkr::kOk;
        }
        if (!info.geoInfo.Get()) {
            failure = "The GeoInfo instance for AVCS dataset entry is NULL";
            return sdkr::kInternal;
        }
        // Counted before the call, so failed and empty answers count as well.
        ++boundsRequests_;
        QRegion shown;
        if (info.geoInfo->GetShownOutline(info.database, info.datasetGuid, &shown) < 0) {
            failure = "Failed to obtain dataset bounds from GeoInfo";
            return sdkr::kInternal;
        }
        if (shown.isEmpty())
            return sdkr::kOk; // not cached: the next use in the pass asks again
        QPainterPath path;
        path.addRegion(shown);
        // The region is in device pixels. The mapped path is the one kept, so later uses need no
        // transform; with a scale of 0.5, pixel 200 is stored as 100.
        info.boundsPath = deviceToLogical_.isIdentity() ? path : deviceToLogical_.map(path);
        *out = info.boundsPath;
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult AIOClipping::GetClipRectanglePath(const TMSRect& r, QPainterPath* out)
{
    try {
        if (!out)
            return sdkr::kWrongArgument;
        // Only the first call looks at `r`; later calls get the kept path, so a different drawing
        // rectangle needs a new object.
        if (!clipRectanglePath_) {
            QPainterPath path;
            path.addPolygon(QPolygonF({QPointF(r.left, r.bottom), QPointF(r.right, r.bottom),
                                       QPointF(r.right, r.top), QPointF(r.left, r.top)}));
            path.closeSubpath();
            clipRectanglePath_ = path;
        }
        *out = *clipRectanglePath_;
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

} // namespace ostrel
