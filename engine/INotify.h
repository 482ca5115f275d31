// A listener for engine notifications (implemented by the program, called by the engine).
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

// Notification codes.
enum : std::int32_t {
    kNotifyUpdating = 0,     // the database is being changed: drop what is cached about it
    kNotifyStarted = 1,      // informational
    kNotifyChangedBit = 0x2, // any code with this bit set: the database changed
};

struct INotify : IUnknown {
    static constexpr const IID& iid = IID_INotify;

    // One notification of the name the listener registered for. Called on the thread that made the change,
    // synchronously; the listener answers S_OK and does not call back into the notifying database.
    virtual HRESULT Notify(std::int32_t code, std::int32_t argument) = 0;
    // A notification with data; listeners that take none answer S_OK.
    virtual HRESULT NotifyData(std::int32_t code, const Variant& data) = 0;
};
