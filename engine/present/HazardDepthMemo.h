// The depth around each hazard of a decoded cell, kept from picture to picture: searching the depth areas
// again gives the same depth as long as the same depth areas are drawn with the hazard.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace present {

class HazardDepthMemo {
public:
    // The depths of one cell's hazards among one set of its depth areas.
    class Depths {
    public:
        // The depth kept for the hazard at `index` of the cell's features: nothing when not kept yet,
        // else the depth found (nothing when no depth area holds the hazard).
        std::optional<std::optional<double>> Find(std::uint32_t index) const;
        void Keep(std::uint32_t index, std::optional<double> depth);

    private:
        friend class HazardDepthMemo;
        mutable std::mutex lock_;
        std::vector<std::uint32_t> areas_; // indexes of the depth areas among the cell's features
        std::map<std::uint32_t, std::optional<double>> byHazard_;
    };

    // The depths kept for the owner's hazards among these depth areas (indexes among the owner's features,
    // in the order the batch holds them); other areas than last time start the owner again.
    std::shared_ptr<Depths> For(const std::shared_ptr<const void>& owner,
                                const std::vector<std::uint32_t>& areas);

private:
    struct Owner {
        std::weak_ptr<const void> alive; // the features' owner (a decoded cell)
        std::shared_ptr<Depths> depths;
    };
    std::mutex lock_;
    std::map<const void*, Owner> owners_;
};

} // namespace present
