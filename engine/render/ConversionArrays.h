// The arguments of the projection's and the viewport's conversions of point and rectangle arrays.
#pragma once

#include "platform/com/HResult.h"

#include <cstdint>

// E_INVALIDARG for a negative count, E_POINTER for a missing array when there is anything to convert.
inline HRESULT CheckConversionArrays(const void* in, const void* out, std::int32_t count)
{
    if (count < 0)
        return E_INVALIDARG;
    if (count > 0 && (!in || !out))
        return E_POINTER;
    return S_OK;
}
