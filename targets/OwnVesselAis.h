// The own AIS transponder's position reports (VDO) as a source of the own ship's position, course,
// speed and heading.
#pragma once

// Feeds the own-vessel report just stored in the own AIS slot of the target table to the sensors
// configured for VDO; valid tells whether its position is available.
void ApplyOwnVesselAisReport(bool valid);
