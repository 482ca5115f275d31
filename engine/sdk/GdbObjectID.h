// The SDK's feature identifier: two unsigned 32-bit words; (0xFFFFFFFF, 0) stands for no feature.
#pragma once

#include <cstdint>

namespace sdk::gdb {

struct ObjectID {
    std::uint32_t first = 0xFFFFFFFFu;
    std::uint32_t second = 0;

    bool IsNone() const { return first == 0xFFFFFFFFu && second == 0; }
    friend bool operator==(const ObjectID&, const ObjectID&) = default;
};

inline constexpr ObjectID kNoObjectID{};

// Orders by the first word, then the second, both unsigned.
struct OIDLessCompare {
    bool operator()(const ObjectID& a, const ObjectID& b) const
    {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    }
};

} // namespace sdk::gdb
