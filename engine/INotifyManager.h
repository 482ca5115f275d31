// Named notifications between engine components and the program: listeners register for a name, the part
// of the engine that changes a database notifies under it ("CM93V3 UPDATING " followed by the database
// name when a database is updated). One manager serves the whole process: every object of the class shares
// the same registrations.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <string>

struct INotify;

// The name prefix of database-update notifications.
inline constexpr char16_t kDatabaseUpdatingNotification[] = u"CM93V3 UPDATING ";

struct INotifyManager : IUnknown {
    static constexpr const IID& iid = IID_INotifyManager;

    // Registers a listener for a name (one reference kept until Unregister). flags are the caller's (it
    // passes 0x80000003); *cookie (may be null) identifies the registration. E_INVALIDARG for a null
    // listener.
    virtual HRESULT Register(const std::u16string& name, std::uint32_t flags, INotify* listener,
                             std::uint32_t* cookie) = 0;
    // Ends a registration; the listener is not called after this returns. CONNECT_E_NOCONNECTION for an
    // unknown cookie.
    virtual HRESULT Unregister(std::uint32_t cookie) = 0;
    // Calls every listener registered for the name, synchronously on the calling thread, with a snapshot of
    // the registrations. S_FALSE when nobody listens.
    virtual HRESULT Notify(const std::u16string& name, std::int32_t code, std::int32_t argument) = 0;
};
