/*
 * Folds two setup values into one number, so that contour 30 with ag_world off becomes 130, and
 * splits a stored number again to compare it.
 */
#include "userdb/RouteCheckSafety.h"

#include "state/SetupParameters.h"

#include <algorithm>

int RouteCheckSafetyValue()
{
    return std::max<int>(0, SetupParameters.safety) + (SetupParameters.ag_world ? 0 : 100);
}

bool RouteCheckSafetyChanged(int stored)
{
    const bool nonEncOff = stored >= 100;
    const int contour = nonEncOff ? stored - 100 : stored;
    return contour != SetupParameters.safety || (nonEncOff && SetupParameters.ag_world);
}
