// What the chart manager asks of route generation, which works on one of the manager's databases. The routes
// subsystem gives it to the manager it is made with (LinkRouteGeneration); without it the manager opens no
// database for route generation.
#pragma once

#include "engine/IGeoDatabase.h"

#include <functional>
#include <string>

struct RouteGenerationLink {
    // The configured route-generation database; empty: the first detailed database.
    std::function<std::string()> configuredDatabase;
    // A database route generation may work on was added: it starts on it unless already working.
    std::function<void(const std::string& name, IGeoDatabase* database)> databaseAdded;
    // A database closes: route generation lets go of it when it works on it.
    std::function<void(const std::string& name)> databaseClosing;
    // The manager ends (first of all).
    std::function<void()> release;
};
