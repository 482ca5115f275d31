// Projected geometry kept from picture to picture: projecting, thinning out and clipping a feature again
// gives the same points while the view's projection and picture rectangle stay the same.
#pragma once

#include "engine/TGeoProjectionInit.h"
#include "engine/render/ViewportMath.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace present {

// A feature's geometry in logical coordinates.
struct ProjectedGeometry {
    QPainterPath path;   // area rings (even-odd) or polylines
    QPainterPath device; // the path in device pixels of the frame's picture; empty when its size is unknown
    QPointF place;       // point, area centre or line middle
    bool hasPlace = false;
    bool placeSought = false; // whether the place of a line or area was looked for
    std::vector<QPointF> soundings;
    std::vector<bool> soundingShown;
};

// What fixes a feature's projected geometry besides the feature: the projection's state and the
// rectangles the geometry is clipped and tested against (logical coordinates).
struct GeometryFrame {
    TGeoProjectionInit projection;
    std::optional<projmath::Rotation> turn; // the viewport's, when it turns the picture
    QRectF clip;
    QRectF picture;
    QSize device; // of the picture
    // The drawer that paints the paths: painting a path fills in its shared data, and a drawer paints on one
    // thread at a time.
    const void* drawer = nullptr;
    friend bool operator==(const GeometryFrame& a, const GeometryFrame& b)
    {
        return a.projection == b.projection && a.turn == b.turn && a.clip == b.clip &&
               a.picture == b.picture && a.device == b.device && a.drawer == b.drawer;
    }
};

class GeometryMemo {
public:
    using Kept = std::shared_ptr<const ProjectedGeometry>;

    // The geometry kept for the feature at `index` of the owner's features in this frame; null when none.
    Kept Find(const GeometryFrame& frame, const std::shared_ptr<const void>& owner, std::uint32_t index);
    // Keeps the geometry (its path's bounds are computed first: the kept path is read by several threads).
    Kept Keep(const GeometryFrame& frame, const std::shared_ptr<const void>& owner, std::uint32_t index,
              ProjectedGeometry geometry);
    // Points kept over every frame.
    std::size_t KeptPoints() const;

private:
    struct Owner {
        std::weak_ptr<const void> alive; // the features' owner (a decoded cell)
        std::vector<Kept> byFeature;     // by feature index
    };
    struct Frame {
        GeometryFrame key;
        std::map<const void*, Owner> owners;
        std::size_t points = 0;
        std::uint64_t used = 0; // when last asked for
    };
    Frame* FrameOf(const GeometryFrame& key);
    void DropOldest();                        // the frame asked for longest ago
    void Release(Frame& frame, Owner& owner); // the owner's geometry in the frame
    void Forget(std::size_t points);

    mutable std::mutex lock_;
    std::vector<Frame> frames_; // the views' latest frames, a few
    std::size_t points_ = 0;
    std::uint64_t clock_ = 0;
};

} // namespace present
