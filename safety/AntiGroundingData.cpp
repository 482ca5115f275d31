/*
 * Holds the shared look-ahead results and empties them under their lock.
 */
#include "safety/AntiGroundingData.h"

#include <mutex>

TMapAGNDData MapAGNDData;

void TMapAGNDData::Clear()
{
    std::lock_guard guard(lock);
    zone.objects.clear();
    zone.otherObjects.clear();
}
