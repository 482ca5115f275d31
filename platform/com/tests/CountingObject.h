// A test object that counts its references and reports its deletion.
#pragma once

#include "platform/com/Unknown.h"

class CountingObject : public IUnknown {
public:
    explicit CountingObject(int* deletions = nullptr) : deletions_(deletions) {}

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
        if (n == 0) {
            if (deletions_)
                ++*deletions_;
            delete this;
        }
        return n;
    }
    ULONG Count() const { return count_.RefCount(); }

private:
    RefCounted count_;
    int* deletions_;
};
