/*
 * Creates the global route-generation manager if needed and hands the chart manager callbacks that
 * start, stop and delete it.
 */
#include "routes/LinkRouteGeneration.h"

#include "chartengine/MapManager.h"
#include "routes/CRoutesManager.h"

void LinkRouteGeneration(MapManager& manager)
{
    if (!RoutesManager)
        RoutesManager = new CRoutesManager;
    RouteGenerationLink link;
    link.configuredDatabase = &CRoutesManager::UseDatabase;
    // Once initialised, it ignores further databases until the one it was started on closes.
    link.databaseAdded = [](const std::string& name, IGeoDatabase* database) {
        if (RoutesManager && !RoutesManager->Initialised())
            RoutesManager->Init(name, database);
    };
    link.databaseClosing = [](const std::string& name) {
        if (RoutesManager && RoutesManager->Initialised() && RoutesManager->databaseName == name)
            RoutesManager->Term();
    };
    link.release = [] {
        delete RoutesManager;
        // Cleared so that the other callbacks' null checks hold after the delete.
        RoutesManager = nullptr;
    };
    manager.SetRouteGeneration(std::move(link));
}
