// The Skip of the engine's enumerators over a list they walk by position.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

#include <cstddef>

// Moves `position` on by `count` items of `size`: S_OK when there were that many, else S_FALSE at the end.
inline HRESULT SkipWithin(std::size_t size, std::size_t& position, ULONG count)
{
    const std::size_t left = size - position;
    if (count > left) {
        position = size;
        return S_FALSE;
    }
    position += count;
    return S_OK;
}
