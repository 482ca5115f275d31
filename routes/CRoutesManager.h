// The route-generation manager over the route-generation component: the chart database it works on.
#pragma once

#include <string>

class CRoutesManager {
public:
    CRoutesManager() = default;
    ~CRoutesManager() { Term(); }
    CRoutesManager(const CRoutesManager&) = delete;
    CRoutesManager& operator=(const CRoutesManager&) = delete;

    // The configured route-generation database: "use_database" of section "Config" in CRoutes.ini in the
    // program folder; empty when missing or unreadable.
    static std::string UseDatabase();
    // Lets go of the component and of what it produced.
    void Term();

    // The chart database the manager works on; empty until initialised.
    std::string databaseName;
};

// The one route-generation manager, created by the chart manager.
extern CRoutesManager* RoutesManager;
