// IUnknown-style interfaces with intrusive reference counts, and RefPtr to hold them.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <atomic>
#include <cstdint>
#include <utility>

using ULONG = std::uint32_t;

inline constexpr IID IID_IUnknown = MakeGuid(0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46});

// Every interface names its identifier as `static constexpr const IID& iid = IID_<Name>;`, a reference to
// the identifier constant declared with the interface. Templates such as
// RefPtr::As<U>(), ComObject and ConnectionList read it; an interface derived from another declares its own.
struct IUnknown {
    static constexpr const IID& iid = IID_IUnknown;

    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Holds one reference to an object with AddRef/Release.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Takes a new reference.
    explicit RefPtr(T* p) : p_(p)
    {
        if (p_)
            p_->AddRef();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.Get())) {}
    ~RefPtr() { Reset(); }

    RefPtr& operator=(const RefPtr& o)
    {
        RefPtr(o).Swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept
    {
        RefPtr(std::move(o)).Swap(*this);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    // Adopts a reference the caller already owns (no AddRef).
    static RefPtr Attach(T* p)
    {
        RefPtr r;
        r.p_ = p;
        return r;
    }
    // Gives up the reference without releasing it.
    T* Detach() { return std::exchange(p_, nullptr); }

    void Reset()
    {
        if (T* p = std::exchange(p_, nullptr))
            p->Release();
    }
    void Swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Out-parameter slot for calls that hand over a reference (releases the old one first).
    T** Put()
    {
        Reset();
        return &p_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    // QueryInterface into another interface type; null when not supported.
    template <class U> RefPtr<U> As(REFIID iid) const
    {
        RefPtr<U> out;
        if (p_)
            p_->QueryInterface(iid, out.PutVoid());
        return out;
    }

    // QueryInterface by the target interface's own identifier (U::iid).
    template <class U> RefPtr<U> As() const { return As<U>(U::iid); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

// The name the engine code uses for the same holder.
template <class T> using ComPtr = RefPtr<T>;

// Atomic reference count for objects deleted when the last reference goes.
class RefCounted {
public:
    ULONG AddRefImpl() { return ++count_; }
    // Returns the new count; the caller deletes the object at zero.
    ULONG ReleaseImpl() { return --count_; }
    ULONG RefCount() const { return count_.load(); }

private:
    std::atomic<ULONG> count_{0};
};
