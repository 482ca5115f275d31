// The sink list behind a connection point: Advise hands out cookies, events go to a copy of the list.
//
// The list holds one reference per advised sink. Firing copies the list under the lock and calls the sinks
// without it, so a sink may advise or unadvise (itself or others) from inside an event, and an unadvised sink
// can still receive an event that was already being fired when it left. References are released outside the
// lock, so a sink's destructor may use the list too.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

template <class Sink> class ConnectionList {
public:
    ConnectionList() = default;
    ConnectionList(const ConnectionList&) = delete;
    ConnectionList& operator=(const ConnectionList&) = delete;
    ~ConnectionList() { Clear(); }

    // Adds the sink's Sink interface (asked for by Sink::iid). S_OK with a cookie that is never 0; E_POINTER
    // for null arguments; CONNECT_E_CANNOTCONNECT when the object lacks the interface (cookie 0).
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie)
    {
        if (!cookie)
            return E_POINTER;
        *cookie = 0;
        if (!sink)
            return E_POINTER;
        RefPtr<Sink> typed;
        if (FAILED(sink->QueryInterface(Sink::iid, typed.PutVoid())) || !typed)
            return CONNECT_E_CANNOTCONNECT;
        return Add(std::move(typed), cookie);
    }

    // Adds a sink already of the right type, without asking it for the interface.
    HRESULT AdviseSink(Sink* sink, std::uint32_t* cookie)
    {
        if (!cookie)
            return E_POINTER;
        *cookie = 0;
        if (!sink)
            return E_POINTER;
        return Add(RefPtr<Sink>(sink), cookie);
    }

    // S_OK when removed; CONNECT_E_NOCONNECTION for a cookie that is not (or no longer) advised.
    HRESULT Unadvise(std::uint32_t cookie)
    {
        RefPtr<Sink> gone; // released after the lock
        std::lock_guard lock(mutex_);
        for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
            if (it->first == cookie) {
                gone = std::move(it->second);
                sinks_.erase(it);
                return S_OK;
            }
        }
        return CONNECT_E_NOCONNECTION;
    }

    // The advised sinks in the order they were advised, each with its own reference.
    std::vector<RefPtr<Sink>> Snapshot() const
    {
        std::vector<RefPtr<Sink>> copy;
        std::lock_guard lock(mutex_);
        copy.reserve(sinks_.size());
        for (const auto& [cookie, sink] : sinks_)
            copy.push_back(sink);
        return copy;
    }

    // Calls f(Sink*) for every sink of a snapshot, without the lock. A sink that throws does not keep the
    // event from the others.
    template <class F> void Fire(F&& f) const
    {
        for (const RefPtr<Sink>& sink : Snapshot()) {
            try {
                f(sink.Get());
            } catch (...) {
            }
        }
    }

    std::size_t Count() const
    {
        std::lock_guard lock(mutex_);
        return sinks_.size();
    }

    // Drops every sink (an object shutting down).
    void Clear()
    {
        std::vector<std::pair<std::uint32_t, RefPtr<Sink>>> gone; // released after the lock
        std::lock_guard lock(mutex_);
        gone.swap(sinks_);
    }

private:
    HRESULT Add(RefPtr<Sink> sink, std::uint32_t* cookie)
    {
        try {
            std::lock_guard lock(mutex_);
            if (nextCookie_ == 0)
                nextCookie_ = 1;
            sinks_.emplace_back(nextCookie_, std::move(sink));
            *cookie = nextCookie_++;
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }

    mutable std::mutex mutex_;
    std::vector<std::pair<std::uint32_t, RefPtr<Sink>>> sinks_;
    std::uint32_t nextCookie_ = 1;
};
