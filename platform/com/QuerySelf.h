// The lookup that reaches an object's implementation behind one of its interface pointers: the object answers
// a private identifier, known only to code of its own library, with itself.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

// For QueryOtherInterface: `self` with one new reference for `own`, E_NOINTERFACE for any other identifier.
template <class Impl> HRESULT QuerySelf(Impl* self, REFIID iid, REFIID own, void** out)
{
    if (iid != own)
        return E_NOINTERFACE;
    *out = self;
    self->AddRef();
    return S_OK;
}
