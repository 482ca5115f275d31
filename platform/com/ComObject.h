// ComObject: IUnknown (reference count and QueryInterface) for a class from the list of its interfaces.
//
//   class Calculator : public ComObject<Calculator, ICalculator2, ICalculator> { ... };
//   RefPtr<ICalculator> c = MakeComObject<Calculator>();
//
// QueryInterface answers IID_IUnknown and the `iid` of every listed interface (see IUnknown in Unknown.h).
// List every interface the object answers for, base interfaces included (a derived interface does not make
// its base answerable by itself), but not IUnknown. IUnknown is handed out through the first listed
// interface, so every interface of one object gives the same IUnknown pointer. An object answering more
// (tear-offs, an inner object's interfaces) overrides QueryOtherInterface.
//
// ComObject counts from 0 and deletes the object when the last reference goes. ComOwnedObject counts the same
// way but never deletes: for objects whose lifetime belongs to someone else (a window that hands itself to
// the engine as a filter), which must outlive every reference they give out.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

#include <atomic>
#include <new>
#include <type_traits>
#include <utility>

namespace comdetail {

template <class First, class... Rest> struct FirstOf {
    using type = First;
};

// Finds `iid` among the interfaces of `self`; fills *out (no reference taken) and answers true when found.
template <class Self, class... Interfaces> bool FindInterface(Self* self, REFIID iid, void** out) noexcept
{
    using First = typename FirstOf<Interfaces...>::type;
    if (iid == IID_IUnknown) {
        *out = static_cast<IUnknown*>(static_cast<First*>(self));
        return true;
    }
    return ((iid == Interfaces::iid ? (*out = static_cast<Interfaces*>(self), true) : false) || ...);
}

// How many of All name the same identifier object as I (1 when I declares its own `iid`).
template <class I, class... All> constexpr int CountSameIid()
{
    return ((&I::iid == &All::iid ? 1 : 0) + ...);
}

template <int N> struct IntConstant {
};

// CountSameIid when the compiler settles it at compile time, otherwise `unknown`. GCC does not fold the
// comparison of two distinct objects' addresses once null-pointer checks are instrumented
// (-fsanitize=undefined); one object compared with itself still folds, so a missing `iid` is still caught.
template <class I, class... All> constexpr int CountSameIidOr(int unknown)
{
    if constexpr (requires { typename IntConstant<CountSameIid<I, All...>()>; })
        return CountSameIid<I, All...>();
    else
        return unknown;
}

// A listed interface that another listed interface derives from is reached through that one; the object then
// carries an empty placeholder instead, so the interface is not a second, ambiguous base.
template <class I> struct ReachedThroughDerived {
};

template <class I, class... All>
using InterfaceBase = std::conditional_t<((!std::is_same_v<I, All> && std::is_base_of_v<I, All>) || ...),
                                         ReachedThroughDerived<I>, I>;

template <bool DeleteAtZero, class Impl, class... Interfaces>
class ComObjectBase : public InterfaceBase<Interfaces, Interfaces...>... {
    static_assert(sizeof...(Interfaces) > 0, "a COM object implements at least one interface");
    static_assert((std::is_base_of_v<IUnknown, Interfaces> && ...),
                  "every listed interface derives from IUnknown");
    // Catches an interface that forgot its own `iid` and so inherited IUnknown's or a listed base's.
    static_assert(((CountSameIidOr<Interfaces, IUnknown>(0) == 0) && ...),
                  "a listed interface lacks its own iid");
    static_assert(((CountSameIidOr<Interfaces, Interfaces...>(1) == 1) && ...),
                  "two listed interfaces share one iid (a derived interface lacks its own)");

public:
    ComObjectBase(const ComObjectBase&) = delete;
    ComObjectBase& operator=(const ComObjectBase&) = delete;

    // S_OK with one new reference; E_NOINTERFACE with *out null; E_POINTER for a null out.
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (FindInterface<ComObjectBase, Interfaces...>(this, iid, out)) {
            AddRef();
            return S_OK;
        }
        HRESULT hr = E_NOINTERFACE;
        try {
            hr = QueryOtherInterface(iid, out);
        } catch (...) {
            hr = E_UNEXPECTED;
        }
        if (FAILED(hr))
            *out = nullptr;
        return hr;
    }

    ULONG AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }

    ULONG Release() override
    {
        const ULONG n = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if constexpr (DeleteAtZero) {
            if (n == 0)
                delete this;
        }
        return n;
    }

    ULONG RefCount() const { return count_.load(std::memory_order_relaxed); }

    // A class factory for the registry (RegisterClassFactory): a default-constructed Impl asked for `iid`.
    // The object is gone again when it lacks the interface.
    static HRESULT CreateInstance(REFIID iid, void** out) noexcept
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        Impl* object = nullptr;
        try {
            object = new Impl();
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_UNEXPECTED;
        }
        ComObjectBase* base = object;
        base->AddRef();
        const HRESULT hr = base->QueryInterface(iid, out);
        base->Release();
        return hr;
    }

protected:
    ComObjectBase() = default;
    virtual ~ComObjectBase() = default;

    // Interfaces beyond the listed ones: fill *out with one new reference and return S_OK.
    virtual HRESULT QueryOtherInterface(REFIID /*iid*/, void** /*out*/) { return E_NOINTERFACE; }

private:
    std::atomic<ULONG> count_{0};
};

} // namespace comdetail

template <class Impl, class... Interfaces>
using ComObject = comdetail::ComObjectBase<true, Impl, Interfaces...>;

template <class Impl, class... Interfaces>
using ComOwnedObject = comdetail::ComObjectBase<false, Impl, Interfaces...>;

// A new object held by one reference; null when construction fails (nothing escapes).
template <class Impl, class... Args> RefPtr<Impl> MakeComObject(Args&&... args) noexcept
{
    try {
        return RefPtr<Impl>(new Impl(std::forward<Args>(args)...));
    } catch (...) {
        return {};
    }
}
