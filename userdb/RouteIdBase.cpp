// The station's route-id base.
#include "userdb/RouteIdBase.h"

std::int32_t RouteIdBase = 50000;
bool RouteIdBaseInUse = false;
