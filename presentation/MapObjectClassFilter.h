// The object-class display overrides: one flag per object class (-1 hide, +1 show, 0 no override).
#pragma once

#include <cstdint>

struct TMapObjectClassFilter {
    static constexpr int kClasses = 227;
    std::int32_t leading = 0;
    std::int32_t flags[kClasses] = {};

    // Leading int and all flags to 0.
    void Clear();
    // Flag of an object class code; 0 for a code outside the table.
    std::int32_t Get(std::int32_t classCode) const;
    // The flag of an object class code; the leading int for a code outside the table.
    std::int32_t* FlagAddress(std::int32_t classCode);
    bool AnySet() const;
};
