// Own-ship geometry: antenna, anchor, sounder and hull offsets from the ship data settings.
#pragma once

// Recomputes the antenna offsets of the three position records and the own-ship geometry
// (position sources, anchor, echo sounder, radars, ship centre, outline) from the ship data, the
// position-source selection and the selected ARPA radar. Call again whenever one of them changes.
void ComputeShipGeometryOffsets();
