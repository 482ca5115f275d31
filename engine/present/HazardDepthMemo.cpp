// Depths around hazards kept per decoded cell.
#include "engine/present/HazardDepthMemo.h"

namespace present {

// Looks up and stores depths under each set's own lock, while For picks the set under the memo's
// lock. The outer optional says whether the hazard was searched, the inner one whether a depth was
// found.
std::optional<std::optional<double>> HazardDepthMemo::Depths::Find(std::uint32_t index) const
{
    std::lock_guard guard(lock_);
    const auto it = byHazard_.find(index);
    if (it == byHazard_.end())
        return std::nullopt;
    return it->second;
}

void HazardDepthMemo::Depths::Keep(std::uint32_t index, std::optional<double> depth)
{
    std::lock_guard guard(lock_);
    byHazard_[index] = depth;
}

std::shared_ptr<HazardDepthMemo::Depths> HazardDepthMemo::For(const std::shared_ptr<const void>& owner,
                                                              const std::vector<std::uint32_t>& areas)
{
    std::lock_guard guard(lock_);
    // Owners gone (cells dropped from the cache) take their depths with them.
    for (auto it = owners_.begin(); it != owners_.end();)
        it = it->second.alive.expired() ? owners_.erase(it) : std::next(it);
    Owner& o = owners_[owner.get()];
    // Neither ordered before the other means the same control block, so equal addresses alone do
    // not count as the same owner.
    const bool sameOwner = !o.alive.owner_before(owner) && !owner.owner_before(o.alive);
    if (!o.depths || !sameOwner || o.depths->areas_ != areas) {
        o.alive = owner;
        // A fresh object, not a cleared one: holders of the old set keep it unchanged.
        o.depths = std::make_shared<Depths>();
        o.depths->areas_ = areas;
    }
    return o.depths;
}

} // namespace present
