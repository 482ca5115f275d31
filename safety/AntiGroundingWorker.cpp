#include "safety/AntiGroundingWorker.h"

#include "chartengine/MapView.h"
#include "chartengine/ThreadData.h"

#include <cstdint>

void AntiGroundingWorker(void* argument)
{
    auto* view = static_cast<MapView*>(argument);
    CThreadData* data = view ? view->AntiGroundingRecord() : nullptr;
    if (!data)
        return;
    const std::shared_ptr<Event> wake = data->WakeEvent();
    while (data->runFlag) {
        const std::int32_t interval = data->waitInterval;
        if (wake) {
            wake->Wait(interval < 0 ? INFINITE : static_cast<std::uint32_t>(interval));
            wake->Reset();
        }
        // The look-ahead check of the own ship's zone runs here once it exists; until then the results stay
        // empty.
    }
}
