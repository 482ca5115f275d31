// The source of a chart view's information-overlay renderers: holds the overlay workspace.
#pragma once

#include "aio/data/OstrelAIOManager.h"
#include "platform/com/Unknown.h"

#include <atomic>

class OstrelAIOLayerManager {
public:
    ULONG AddRef() { return ++refs_; }
    ULONG Release()
    {
        const ULONG n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }
    // Whether the overlay workspace is open (renderers can be made only then).
    bool WorkspaceOpen() const { return ostrel::AIOWorkspaceOpen(); }

private:
    ~OstrelAIOLayerManager() = default;
    std::atomic<ULONG> refs_{0};
};
