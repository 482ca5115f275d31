// Which radar's antenna the own-ship geometry uses; the radar 1 and radar 2 buttons switch it.
#pragma once

// True while radar 1 is the selected ARPA radar and its antenna is the reference of the ship
// geometry offsets. Whoever changes it calls ComputeShipGeometryOffsets again.
extern bool Radar1GeometryInUse;

// The same flag under the name the geometry code reads it by.
inline bool& SelectedArpaRadar = Radar1GeometryInUse;
