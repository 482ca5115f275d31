// Instructions kept per decoded cell and feature.
#include "engine/present/PortrayalMemo.h"

#include <cmath>

namespace present {

namespace {

// Kept instructions over all cells before the memo starts again (some ten megabytes; the cells of a
// full picture give a few thousand).
constexpr std::size_t kMostKept = 60000;

// NaN compares unequal to itself, so without the second test a feature whose safety contour is NaN
// would miss its kept instructions and be portrayed again for every picture.
bool SameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

std::size_t Count(const PortrayalMemo::Instructions& instructions)
{
    return instructions ? instructions->size() : 0;
}

} // namespace

bool SameContext(const FeatureContext& a, const FeatureContext& b)
{
    return SameNumber(a.displayedSafetyContour, b.displayedSafetyContour) &&
           a.surroundingDepth.has_value() == b.surroundingDepth.has_value() &&
           (!a.surroundingDepth || SameNumber(*a.surroundingDepth, *b.surroundingDepth)) &&
           a.displayScale == b.displayScale && a.compilationScale == b.compilationScale &&
           a.finestCompilationScale == b.finestCompilationScale &&
           a.onFloatingStructure == b.onFloatingStructure &&
           a.sectorOverlapsAnother == b.sectorOverlapsAnother;
}

// Runs with lock_ held by the caller. Whatever is dropped here is also taken off kept_, so that
// kept_ stays the sum of the instruction counts in the slots.
PortrayalMemo::Owner& PortrayalMemo::OwnerOf(const std::shared_ptr<const void>& owner,
                                             const DisplaySettings& settings)
{
    // Owners gone (cells dropped from the cache) take their instructions with them; an address may come back
    // for a new owner.
    for (auto it = owners_.begin(); it != owners_.end();)
        if (it->second.alive.expired()) {
            for (const Slot& s : it->second.byFeature)
                kept_ -= Count(s.instructions);
            it = owners_.erase(it);
        } else {
            ++it;
        }
    // An unknown address gets an empty record whose weak pointer counts as expired, so a new owner
    // goes through the same reset as one whose settings changed.
    Owner& o = owners_[owner.get()];
    if (o.alive.expired() || o.settings != settings) {
        for (const Slot& s : o.byFeature)
            kept_ -= Count(s.instructions);
        o.byFeature.clear();
        o.alive = owner;
        o.settings = settings;
    }
    return o;
}

PortrayalMemo::Instructions PortrayalMemo::Find(const std::shared_ptr<const void>& owner, std::uint32_t index,
                                                const DisplaySettings& settings,
                                                const FeatureContext& context)
{
    std::lock_guard guard(lock_);
    const auto it = owners_.find(owner.get());
    // A record left by a dead owner may still stand at this address; the expired test keeps its
    // entries from a new owner there. Find removes nothing and leaves that to the next Keep.
    if (it == owners_.end() || it->second.alive.expired() || index >= it->second.byFeature.size() ||
        it->second.settings != settings)
        return nullptr;
    const Slot& s = it->second.byFeature[index];
    return s.instructions && SameContext(s.context, context) ? s.instructions : nullptr;
}

void PortrayalMemo::Keep(const std::shared_ptr<const void>& owner, std::uint32_t index,
                         const DisplaySettings& settings, const FeatureContext& context,
                         Instructions instructions)
{
    if (!owner || !instructions)
        return;
    std::lock_guard guard(lock_);
    // The limit empties the whole memo, not one owner: with 59,990 kept, 20 more make 60,010 and
    // everything goes. This comes before OwnerOf because clearing afterwards would leave the
    // returned reference dangling.
    if (kept_ + instructions->size() > kMostKept) {
        owners_.clear();
        kept_ = 0;
    }
    Owner& o = OwnerOf(owner, settings);
    // Slots skipped over by the resize hold null instructions, which Find reports as none kept.
    if (index >= o.byFeature.size())
        o.byFeature.resize(index + 1);
    Slot& s = o.byFeature[index];
    // The slot may hold instructions made for another context; their count goes before the new one
    // is added.
    kept_ -= Count(s.instructions);
    kept_ += instructions->size();
    s.context = context;
    s.instructions = std::move(instructions);
}

std::size_t PortrayalMemo::Kept() const
{
    std::lock_guard guard(lock_);
    return kept_;
}

} // namespace present
