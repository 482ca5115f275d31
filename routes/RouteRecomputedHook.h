// Word from the route dialog that it has recomputed a route and shown its new times, for the windows that
// follow a route's schedule (the weather window's departures, route points and route graph). Set by the
// weather window when it is built; empty while no such window exists.
#pragma once

#include <functional>

extern std::function<void()> RouteRecomputed;
