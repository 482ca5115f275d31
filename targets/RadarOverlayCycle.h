// The radar overlay's share of the main cycle: the radar position is the selected radar's antenna.
#pragma once

#include "platform/geodesy/GeoTypes.h"

class TForm1;

// Every main cycle: the position the manager draws its picture at, and the last picture's duration.
void RadarOverlayMainCycle(TForm1& form);
// The selected radar's antenna: the own ship's reference position moved by the antenna's place on the
// hull; without an own ship the chart centre.
GeoPoint RadarOverlayAntenna();
