// Where a notice may be drawn: the union of the areas its affected visible cells show, cut to the drawing
// rectangle; the rectangle alone when it affects none (or none of them shows anything). Paths are in the
// picture's logical coordinates.
#pragma once

#include "aio/data/AVCSDatasets.h"
#include "engine/IGeoProjection.h"

#include <QPainterPath>
#include <QTransform>

namespace ostrel {

class AIOClipping {
public:
    // `datasets` is the pass's map of visible AVCS datasets (its entries' paths are cached in it);
    // `deviceToLogical` maps the picture's device pixels to the painter's logical coordinates.
    AIOClipping(AVCSDatasetMap& datasets, const QTransform& deviceToLogical = QTransform());

    // The clipping path of a feature's affected datasets. kInternal when a cell's area cannot be had.
    SDKResult GetClippingPath(const AffectedDatasets& affected, const TMSRect& drawRect, QPainterPath* out);
    // The area a visible cell shows; nothing (and 0) when it shows none. kWrongArgument for an empty name,
    // kInternal for a cell not among the visible ones or without Geo Info.
    SDKResult GetAVCSDatasetBoundsPath(const std::wstring& name, std::optional<QPainterPath>* out);
    // The drawing rectangle as one closed figure (left, bottom), (right, bottom), (right, top), (left, top);
    // made once per pass.
    SDKResult GetClipRectanglePath(const TMSRect& drawRect, QPainterPath* out);

    // How often the chart engine was asked for a cell's area (once per cell and pass).
    int BoundsRequests() const { return boundsRequests_; }

private:
    AVCSDatasetMap& datasets_;
    QTransform deviceToLogical_;
    std::optional<QPainterPath> clipRectanglePath_;
    int boundsRequests_ = 0;
};

} // namespace ostrel
