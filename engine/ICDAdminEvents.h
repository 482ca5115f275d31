// Progress events of the installed-database administration (ICDAdmin), on the thread that runs the copy.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

#include <cstdint>

struct ICDAdminEvents : IUnknown {
    static constexpr const IID& iid = IID_ICDAdminEvents;

    // Percent done (0-100) of the running copy.
    virtual HRESULT OnProgress(std::int32_t percent) = 0;
};
