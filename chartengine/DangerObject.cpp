/*
 * Tells whether two danger records stand for the same find on the route.
 */
#include "chartengine/DangerObject.h"

#include <cstring>

bool DangerObject_equal(const TDangerObject& a, const TDangerObject& b)
{
    return a.leg == b.leg && a.piece == b.piece && a.isTurn == b.isTurn &&
           std::memcmp(&a.objectId, &b.objectId, sizeof(GUID)) == 0;
}
