/*
 * Keeps one display override per object class in a flat array, where code n sits at index n - 1:
 * code 1 is flags[0] and code 227 is flags[226].
 */
#include "presentation/MapObjectClassFilter.h"

#include <algorithm>
#include <iterator>

void TMapObjectClassFilter::Clear()
{
    leading = 0;
    std::fill(std::begin(flags), std::end(flags), 0);
}

std::int32_t TMapObjectClassFilter::Get(std::int32_t classCode) const
{
    // The table is keyed by the S-57 class code (1 .. 227).
    if (classCode < 1 || classCode > kClasses)
        return 0;
    return flags[classCode - 1];
}

std::int32_t* TMapObjectClassFilter::FlagAddress(std::int32_t classCode)
{
    // Out-of-range codes all share the leading int, so a value written through this pointer is
    // seen by neither Get nor AnySet.
    if (classCode < 1 || classCode > kClasses)
        return &leading;
    return &flags[classCode - 1];
}

bool TMapObjectClassFilter::AnySet() const
{
    return std::any_of(std::begin(flags), std::end(flags), [](std::int32_t f) { return f != 0; });
}
