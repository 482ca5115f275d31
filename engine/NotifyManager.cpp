// The notification manager: listeners registered by name, notified synchronously from a snapshot.
#include "engine/NotifyManager.h"

#include "engine/INotify.h"
#include "engine/INotifyManager.h"
#include "platform/com/ComObject.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps named listeners in one process-wide table and passes each notification to those whose name
// matches exactly. Register adds an entry and hands out a cookie, which Unregister later needs to
// find it again. One mutex guards both the entries and the cookie counter, but listeners are
// called after it is released, so a listener may itself register, unregister or notify.
struct Registration {
    std::uint32_t cookie = 0;
    std::u16string name;
    RefPtr<INotify> listener;
};

// Shared by every manager object; built on first use and never destroyed (listeners may go at exit).
struct Registrations {
    std::mutex mutex;
    std::vector<Registration> entries;
    std::uint32_t nextCookie = 1;
};

Registrations& TheRegistrations()
{
    static Registrations* registrations = new Registrations;
    return *registrations;
}

class NotifyManager : public ComObject<NotifyManager, INotifyManager> {
public:
    HRESULT Register(const std::u16string& name, std::uint32_t /*flags*/, INotify* listener,
                     std::uint32_t* cookie) override
    {
        if (cookie)
            *cookie = 0;
        if (!listener)
            return E_INVALIDARG;
        try {
            Registrations& r = TheRegistrations();
            std::lock_guard lock(r.mutex);
            // The unsigned counter wraps from 0xFFFFFFFF to 0; zero is skipped because callers get
            // it as the cookie of a failed registration.
            if (r.nextCookie == 0)
                r.nextCookie = 1;
            const std::uint32_t id = r.nextCookie++;
            r.entries.push_back({id, name, RefPtr<INotify>(listener)});
            if (cookie)
                *cookie = id;
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }

    HRESULT Unregister(std::uint32_t cookie) override
    {
        // Declared before the lock and so destroyed after it: a listener whose destructor calls
        // back into the manager would otherwise block on the non-recursive mutex.
        RefPtr<INotify> gone; // released outside the lock
        Registrations& r = TheRegistrations();
        std::lock_guard lock(r.mutex);
        for (auto it = r.entries.begin(); it != r.entries.end(); ++it) {
            if (it->cookie == cookie) {
                gone = std::move(it->listener);
                r.entries.erase(it);
                return S_OK;
            }
        }
        return CONNECT_E_NOCONNECTION;
    }

    HRESULT Notify(const std::u16string& name, std::int32_t code, std::int32_t argument) override
    {
        // The snapshot holds its own references, so a listener unregistered during the round stays
        // alive and is still called.
        std::vector<RefPtr<INotify>> listeners;
        try {
            Registrations& r = TheRegistrations();
            std::lock_guard lock(r.mutex);
            for (const Registration& e : r.entries) {
                if (e.name == name)
                    listeners.push_back(e.listener);
            }
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        for (const RefPtr<INotify>& listener : listeners) {
            try {
                listener->Notify(code, argument);
            } catch (...) {
            }
        }
        // S_OK means that at least one listener matched; what listeners return or throw does not
        // change it, and one that throws does not stop the rest.
        return listeners.empty() ? S_FALSE : S_OK;
    }
};

} // namespace

HRESULT CreateNotifyManager(REFIID iid, void** out) noexcept
{
    return NotifyManager::CreateInstance(iid, out);
}
