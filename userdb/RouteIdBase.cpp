// The station's route-id base.
#include "userdb/RouteIdBase.h"

RouteIdBaseState StationRouteIds;
