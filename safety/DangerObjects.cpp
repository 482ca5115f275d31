#include "safety/DangerObjects.h"

MapAGNDDataRecord::MapAGNDDataRecord() : zone(new ZoneDangerObjects()) {}

void MapAGNDDataRecord::Empty()
{
    zone->Clear();
    area.clear();
}

MapAGNDDataRecord& MapAGNDData()
{
    // Made before first use and kept to the end of the process (the workers may still read it at exit).
    static MapAGNDDataRecord* data = new MapAGNDDataRecord();
    return *data;
}
