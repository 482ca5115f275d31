// When the routes marked for replication go.
#include "userdb/RouteReplication.h"

int ReplicationCountdown = 0;
