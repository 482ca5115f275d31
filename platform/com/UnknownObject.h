// UnknownObject: reference counting and QueryInterface for an object handed around as IUnknown alone (a
// record shared with a worker, an entry of a map of references), or through an abstract class that adds no
// identifier of its own (Base).
//
// Counts from 0 and deletes the object when the last reference goes, as ComObject does; QueryInterface
// answers IID_IUnknown only.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

template <class Base = IUnknown> class UnknownObject : public Base {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown) {
            *out = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    ULONG AddRef() override { return count_.AddRefImpl(); }

    ULONG Release() override
    {
        const ULONG n = count_.ReleaseImpl();
        if (n == 0)
            delete this;
        return n;
    }

    ULONG RefCount() const { return count_.RefCount(); }

protected:
    UnknownObject() = default;
    ~UnknownObject() override = default;

private:
    RefCounted count_;
};
