// The update-list component (CLSID_GeoUpdateList): the cells of a database that received chart updates,
// read from the database's applied updates.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

namespace ce {

HRESULT CreateGeoUpdateList(REFIID iid, void** out);

} // namespace ce
