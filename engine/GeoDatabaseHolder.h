// The per-database holder object (CLSID_GeoDatabaseHolder): keeps the database it is given.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

// The factory of CLSID_GeoDatabaseHolder.
HRESULT CreateGeoDatabaseHolder(REFIID iid, void** out) noexcept;
