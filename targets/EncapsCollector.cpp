/*
 * Stores message parts as they arrive, starting over when the sequence or total changes, and joins
 * their payloads. IsComplete also sorts the parts and drops repeats, so Payload and LastFillBits
 * should be read only after it returns true.
 */
#include "targets/EncapsCollector.h"

#include <algorithm>

void encaps_collector::AddPart(const std::string& payload, int fillBits, int total, int number, int sequence)
{
    if (sequence != sequence_ || total != total_) {
        parts_.clear();
        sequence_ = sequence;
        total_ = total;
    }
    parts_.push_back(encaps_data{payload, fillBits, total, number, sequence});
}

bool encaps_collector::IsComplete()
{
    if (static_cast<int>(parts_.size()) < total_)
        return false;
    std::stable_sort(parts_.begin(), parts_.end(),
                     [](const encaps_data& a, const encaps_data& b) { return a.number < b.number; });
    // Repeats are adjacent after the sort. Part 1 received twice, of two, shrinks to one, so the
    // set is still incomplete.
    parts_.erase(std::unique(parts_.begin(), parts_.end(),
                             [](const encaps_data& a, const encaps_data& b) { return a.number == b.number; }),
                 parts_.end());
    return static_cast<int>(parts_.size()) >= total_;
}

std::string encaps_collector::Payload() const
{
    std::string joined;
    for (const encaps_data& part : parts_)
        joined += part.payload;
    return joined;
}

void encaps_collector::Clear()
{
    sequence_ = total_ = -1;
    parts_.clear();
}
