// The bodies of a view's two worker threads, the look-ahead (anti-grounding) check and the route check. The
// safety subsystem implements them and gives them to each view the program makes (GiveSafetyWorkers); a view
// without them starts neither worker.
#pragma once

#include "chartengine/ThreadData.h"

struct ViewWorkers {
    WorkerThreadFunction antiGrounding;
    WorkerThreadFunction routeCheck;
};
