// The frame of the engine's calls that hand out an interface or an array.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/SafeArray.h"

#include <cstddef>
#include <cstdint>

// E_POINTER without a place for the result; otherwise the place is cleared, `make` fills it and says how
// that went, and anything it throws is E_UNEXPECTED.
template <class T, class Make> HRESULT HandOut(T** out, Make make) noexcept
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    try {
        return make();
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// The answer of a call with nothing to hand out: E_POINTER without a place, else the place cleared and
// `result`.
template <class T> HRESULT HandOutNothing(T** out, HRESULT result) noexcept
{
    return HandOut(out, [result] { return result; });
}

// The bytes as a new VT_UI1 vector in *out: E_POINTER without a place, S_FALSE (nothing made) for none,
// E_OUTOFMEMORY when the vector cannot be made.
HRESULT HandOutBytes(SAFEARRAY** out, const std::uint8_t* bytes, std::size_t size) noexcept;
