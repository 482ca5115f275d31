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

// Each of the `count` items of `in` converted by `convert` into `out`, once the arrays pass the checks.
template <class In, class Out, class Convert>
HRESULT ConvertEach(const In* in, Out* out, std::int32_t count, Convert convert)
{
    if (const HRESULT hr = CheckConversionArrays(in, out, count); FAILED(hr))
        return hr;
    for (std::int32_t i = 0; i < count; ++i)
        out[i] = convert(in[i]);
    return S_OK;
}
