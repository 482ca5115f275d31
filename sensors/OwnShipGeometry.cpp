// Offsets of the own ship's antennas, anchor, sounder and hull from the reference point.
#include "sensors/OwnShipGeometry.h"

OwnShipGeometryFields OwnShipGeometry{};
