// sdk::SDKRefPtr: the counting holder of one SDK interface, and sdk::ComponentImpl, the counted base of
// SDK components answering a list of interfaces by name.
#pragma once

#include "engine/sdk/ISDKComponent.h"

#include <atomic>

namespace sdk {

template <class T>
class SDKRefPtr {
public:
    SDKRefPtr() = default;
    SDKRefPtr(T* p) : p_(p) // NOLINT: a raw pointer becomes counted, as the SDK's callers expect
    {
        if (p_)
            p_->AddRef();
    }
    SDKRefPtr(const SDKRefPtr& o) : p_(o.p_)
    {
        if (p_)
            p_->AddRef();
    }
    SDKRefPtr& operator=(const SDKRefPtr& o)
    {
        if (o.p_ == p_)
            return *this;
        if (o.p_)
            o.p_->AddRef();
        T* old = p_;
        p_ = o.p_;
        if (old)
            old->Release();
        return *this;
    }
    ~SDKRefPtr()
    {
        if (p_)
            p_->Release();
    }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    bool IsNull() const { return p_ == nullptr; }
    // Where an SDK call stores an already counted pointer; only on an empty holder.
    T** Address() { return &p_; }
    void** VoidAddress() { return reinterpret_cast<void**>(&p_); }
    void Reset() { *this = SDKRefPtr(); }

private:
    T* p_ = nullptr;
};

using ISDKComponentSP = SDKRefPtr<ISDKComponent>;

// Asks `from` for the interface T into `to` (empty on failure).
template <class T, class U>
SDKResult QueryInto(U* from, SDKRefPtr<T>& to)
{
    to.Reset();
    if (!from)
        return sdkr::kNullPointer;
    return from->QueryInterface(SDKInterfaceID::Of(T::kInterfaceName), to.VoidAddress());
}

// Hands a component just made to the caller through `out`, counted once for it.
template <class I, class T> SDKResult HandOver(T* made, I** out)
{
    made->AddRef();
    *out = made;
    return sdkr::kOk;
}

// A component answering "ISDKComponent" and each interface of the list by its kInterfaceName. Starts with
// count 0: the first holder's reference is its only one, and the last Release destroys it.
template <class First, class... Rest>
class ComponentImpl : public First, public Rest... {
public:
    ComponentImpl() = default;
    ComponentImpl(const ComponentImpl&) = delete;
    ComponentImpl& operator=(const ComponentImpl&) = delete;
    virtual ~ComponentImpl() = default;

    std::int32_t AddRef() override { return ++count_; }
    std::int32_t Release() override
    {
        const std::int32_t left = --count_;
        if (left == 0)
            delete this;
        return left;
    }
    SDKResult QueryInterface(const SDKInterfaceID& id, void** out) override
    {
        if (!out)
            return sdkr::kNullPointer;
        *out = nullptr;
        if (id == SDKInterfaceID::Of(ISDKComponent::kInterfaceName))
            *out = static_cast<ISDKComponent*>(static_cast<First*>(this));
        else
            Find<First, Rest...>(id, out);
        if (!*out)
            return sdkr::kNotImplemented;
        AddRef();
        return sdkr::kOk;
    }

private:
    template <class I, class... More>
    void Find(const SDKInterfaceID& id, void** out)
    {
        if (id == SDKInterfaceID::Of(I::kInterfaceName)) {
            *out = static_cast<I*>(this);
            return;
        }
        if constexpr (sizeof...(More) > 0)
            Find<More...>(id, out);
    }

    std::atomic<std::int32_t> count_{0};
};

} // namespace sdk
