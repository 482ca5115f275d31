// The notification manager (CLSID_NotifyManager): one process-wide table of listeners by name, shared by
// every object of the class.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

// The factory of CLSID_NotifyManager.
HRESULT CreateNotifyManager(REFIID iid, void** out) noexcept;
