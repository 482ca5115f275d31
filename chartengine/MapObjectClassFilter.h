// The object-class display overrides: one flag per known object class (-1 hide, +1 show, 0 no override),
// in ascending order of class code. The record is copied whole between its owners.
#pragma once

#include <cstdint>

struct TMapObjectClassFilter {
    static constexpr int kClasses = 227;
    // Absorbs writes for codes without a flag; nothing reads it.
    std::int32_t spare = 0;
    std::int32_t flags[kClasses] = {};

    // Position of a code's flag in `flags`, -1 for a code without one.
    static int FlagIndex(std::int32_t classCode);

    // All flags to 0; the spare slot keeps its value.
    void Clear();
    // Flag of an object class code; 0 for a code without a flag.
    std::int32_t Get(std::int32_t classCode) const;
    // The flag of an object class code; the spare slot for a code without one.
    std::int32_t* FlagAddress(std::int32_t classCode);
    // Whether any flag is not 0 (the spare slot does not count).
    bool AnySet() const;
};
