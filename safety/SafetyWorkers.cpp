/*
 * Hands the view both thread bodies, look-ahead first, route check second.
 */
#include "safety/SafetyWorkers.h"

#include "chartengine/MapView.h"
#include "safety/AntiGroundingWorker.h"
#include "safety/RouteCheckWorker.h"

void GiveSafetyWorkers(MapView& view)
{
    view.SetWorkers({&AntiGroundingWorker, &RouteCheckThread});
}
