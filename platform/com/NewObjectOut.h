// Handing a newly made object to a getter's out pointer.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

// The object into `*out`, with the reference; E_OUTOFMEMORY when none was made.
template <class T, class I> HRESULT DetachInto(RefPtr<T>& made, I** out)
{
    if (!made)
        return E_OUTOFMEMORY;
    *out = made.Detach();
    return S_OK;
}
