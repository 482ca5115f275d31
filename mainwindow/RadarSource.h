// Which radar's data the display uses: the radar target buttons' right click and the radar modes of the
// chart orientation select it (TForm1::SelectRadarSource).
#pragma once

#include <cstdint>

// One radar source for the chart window (TForm1::radarSource).
struct RadarSourceState {
    std::uint8_t SelectedRadar = 0; // 0 radar 1, 1 radar 2: whose range, orientation and cursor are used
};

// The radar (0 or 1) a radar-tracked target's id belongs to: radar 1 numbers its targets 1000 to 2999,
// radar 2 from 3000 on; -1 for an id no radar gives.
int RadarOfTargetId(int id);
