// The shared part of the route entry state on the chart (the index-line entry, the replication countdown
// the entry starts); the rest is the route bar controller's.
#pragma once

// The shared entry state back to its start values.
void ResetRouteEntryState();
