// Handing out a byte vector.
#include "engine/HandOut.h"

#include <cstring>

HRESULT HandOutBytes(SAFEARRAY** out, const std::uint8_t* bytes, std::size_t size) noexcept
{
    return HandOut(out, [&] {
        // *out is already null here, and the possibly null data pointer of an empty vector never
        // reaches memcpy.
        if (size == 0)
            return S_FALSE;
        SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(size));
        if (!a)
            return E_OUTOFMEMORY;
        // The caller gets the vector only once it is filled.
        std::memcpy(a->data.data(), bytes, size);
        *out = a;
        return S_OK;
    });
}
