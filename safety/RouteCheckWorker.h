// The route check worker thread of the main chart view: takes the queued check areas of a route, searches
// every chart database of the view in each, and publishes the two result lists, the per-leg result map of
// the checked route and event 5.
#pragma once

#include "chartengine/DangerObjects.h"
#include "chartengine/MapViewTypes.h"
#include "engine/ISafetyNavigation.h"

#include <atomic>
#include <cstdint>
#include <vector>

class MapView;

// The engine objects a worker makes once for its life.
struct RouteCheckEngine {
    RefPtr<ISafetyNavigation2> navigation;
    RefPtr<ISafetyContourCM93v3> contour;
    RefPtr<IGeoDatabaseQueryFilter> filter;
};

// Creates the navigation and contour objects and the contour's query filter; false when one is missing.
bool CreateRouteCheckEngine(RouteCheckEngine* engine);

// Sets the engine up for one batch from the view's display settings (safety contour, or the safety depth in
// standby mode; ship's height; date dependency). False when a step that must succeed failed.
bool SetUpRouteCheckEngine(MapView* view, const RouteCheckEngine& engine);

// Whether part of the search area lies outside every chart that the queries since the area was set
// searched; false when the engine cannot tell.
bool SearchAreaUncharted(const RouteCheckEngine& engine);

// Checks the areas in queue order: each area's references are merged into the view's two result lists, and
// the zones in which something was found go into `map` (leg, then piece). False when `running` went clear
// (the batch is abandoned; what was merged stays). Ends with the engine's search reset.
bool RunRouteCheckBatch(MapView* view, const RouteCheckEngine& engine,
                        const std::vector<TRouteCheckLeg>& legs, const std::atomic<std::uint8_t>& running,
                        RouteZoneMap* map);

// The thread body; `argument` is the view.
void RouteCheckThread(void* argument);

// More results than this in one batch switch the route danger highlighting off.
constexpr std::size_t kRouteHighlightResultLimit = 5000;
