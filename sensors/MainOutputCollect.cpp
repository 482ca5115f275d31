// Taking the values of a main output pass from the shared records.
#include "app/SetupParameters.h"
#include "common/ShipClock.h"
#include "sensors/MainOutput.h"
#include "sensors/SerialPortTable.h"

#include <ctime>

void CollectMainOutputValues(MainOutputValues& v, const MainOutputLinks& links)
{
    DecodeDayCountDate(ShipTime(), v.shipClock);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) {
        v.pcDay = local.tm_mday;
        v.pcMonth = local.tm_mon;
        v.pcYear = local.tm_year > 99 ? local.tm_year - 100 : local.tm_year;
    }
    if (links.collect)
        links.collect(v);

    // Requests this pass answers are taken now; while replaying they wait.
    if (!v.replayActive) {
        if (ComPortOfSlot(kNavtexPortSlot) != 0)
            v.navtexRequest = NavtexRequestPending.exchange(false);
        v.aisQueryLine = PendingAisQuery.lineNumber;
        v.aisQueryBearing = PendingAisQuery.bearing;
        v.aisQuerySource = PendingAisQuery.source.exchange(-1);
    }
}
