// Projected geometry kept per frame, decoded cell and feature.
#include "engine/present/GeometryMemo.h"

#include <algorithm>

namespace present {

namespace {

// Frames kept at once: a chart view and a few other views (overview, route check) drawing in turn.
constexpr std::size_t kMostFrames = 4;
// Points kept over all frames before the least used frames go (some 30 megabytes; a dense full picture
// keeps a few hundred thousand).
constexpr std::size_t kMostPoints = 2'000'000;

std::size_t Points(const ProjectedGeometry& g)
{
    return static_cast<std::size_t>(g.path.elementCount() + g.device.elementCount()) + g.soundings.size() + 1;
}

std::size_t Points(const GeometryMemo::Kept& g)
{
    return g ? Points(*g) : 0;
}

} // namespace

GeometryMemo::Frame* GeometryMemo::FrameOf(const GeometryFrame& key)
{
    for (Frame& f : frames_)
        if (f.key == key) {
            f.used = ++clock_;
            return &f;
        }
    return nullptr;
}

void GeometryMemo::DropOldest()
{
    const auto oldest = std::min_element(frames_.begin(), frames_.end(),
                                         [](const Frame& a, const Frame& b) { return a.used < b.used; });
    points_ -= oldest->points;
    frames_.erase(oldest);
}

void GeometryMemo::Forget(std::size_t points)
{
    // The least recently used frames go until the new points fit.
    while (!frames_.empty() && points_ + points > kMostPoints)
        DropOldest();
}

GeometryMemo::Kept GeometryMemo::Find(const GeometryFrame& frame, const std::shared_ptr<const void>& owner,
                                      std::uint32_t index)
{
    if (!owner)
        return nullptr;
    std::lock_guard guard(lock_);
    Frame* f = FrameOf(frame);
    if (!f)
        return nullptr;
    const auto it = f->owners.find(owner.get());
    if (it == f->owners.end() || it->second.alive.expired() || index >= it->second.byFeature.size())
        return nullptr;
    // (an address that came back for a new owner: the weak pointer no longer points at it)
    if (it->second.alive.owner_before(owner) || owner.owner_before(it->second.alive))
        return nullptr;
    return it->second.byFeature[index];
}

void GeometryMemo::Release(Frame& frame, Owner& owner)
{
    for (const Kept& k : owner.byFeature) {
        frame.points -= Points(k);
        points_ -= Points(k);
    }
    owner.byFeature.clear();
}

GeometryMemo::Kept GeometryMemo::Keep(const GeometryFrame& frame, const std::shared_ptr<const void>& owner,
                                      std::uint32_t index, ProjectedGeometry geometry)
{
    geometry.path.boundingRect();
    geometry.device.boundingRect();
    Kept kept = std::make_shared<const ProjectedGeometry>(std::move(geometry));
    if (!owner)
        return kept;
    const std::size_t points = Points(kept);
    std::lock_guard guard(lock_);
    if (!FrameOf(frame) && frames_.size() >= kMostFrames)
        DropOldest();
    // (this frame, the latest asked for, goes last)
    Forget(points);
    Frame* f = FrameOf(frame);
    if (!f) {
        frames_.push_back(Frame{frame, {}, 0, ++clock_});
        f = &frames_.back();
    }
    if (f->owners.find(owner.get()) == f->owners.end())
        // Cells dropped from the cache take their geometry with them.
        for (auto it = f->owners.begin(); it != f->owners.end();) {
            if (!it->second.alive.expired()) {
                ++it;
                continue;
            }
            Release(*f, it->second);
            it = f->owners.erase(it);
        }
    Owner& o = f->owners[owner.get()];
    if (o.alive.owner_before(owner) || owner.owner_before(o.alive) || o.alive.expired()) {
        // A new owner at this address, or the cell was dropped: its geometry goes with it.
        Release(*f, o);
        o.alive = owner;
    }
    if (index >= o.byFeature.size())
        o.byFeature.resize(index + 1);
    Kept& slot = o.byFeature[index];
    f->points = f->points - Points(slot) + points;
    points_ = points_ - Points(slot) + points;
    slot = kept;
    return kept;
}

std::size_t GeometryMemo::KeptPoints() const
{
    std::lock_guard guard(lock_);
    return points_;
}

} // namespace present
