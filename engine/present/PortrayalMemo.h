// The instructions the tables gave each feature of a decoded cell, kept from picture to picture: looking a
// feature up and running its procedures again gives the same instructions as long as the display settings
// and what the procedures read around the feature stay the same.
#pragma once

#include "engine/present/DisplaySettings.h"
#include "engine/present/Symbolisation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace present {

class PortrayalMemo {
public:
    using Instructions = std::shared_ptr<const std::vector<Instruction>>;

    // The kept instructions of the feature at `index` of the owner's features; null when none are kept for
    // these settings and this context.
    Instructions Find(const std::shared_ptr<const void>& owner, std::uint32_t index,
                      const DisplaySettings& settings, const FeatureContext& context);
    void Keep(const std::shared_ptr<const void>& owner, std::uint32_t index, const DisplaySettings& settings,
              const FeatureContext& context, Instructions instructions);
    // Instructions kept, over every owner.
    std::size_t Kept() const;

private:
    struct Slot {
        FeatureContext context;
        Instructions instructions; // null: none kept
    };
    struct Owner {
        std::weak_ptr<const void> alive; // the features' owner (a decoded cell)
        DisplaySettings settings;        // the entries were filled under these
        std::vector<Slot> byFeature;     // by feature index
    };
    Owner& OwnerOf(const std::shared_ptr<const void>& owner, const DisplaySettings& settings);

    mutable std::mutex lock_;
    std::map<const void*, Owner> owners_;
    std::size_t kept_ = 0;
};

// Every field the same (NaN as NaN).
bool SameContext(const FeatureContext& a, const FeatureContext& b);

} // namespace present
