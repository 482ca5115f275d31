// The past-track window's options in the settings record: single bytes (0 span selection, 1 names and
// dates, 2 time marks, 6 second track, 7 its 12 hours, 8 its marks) and two 16-bit time-mark steps (at 4 and
// 10), stored unaligned.
#pragma once

#include <cstdint>

std::uint8_t& TrackDialogOption(int byte);
std::int16_t TrackDialogStep(int byte);
void SetTrackDialogStep(int byte, std::int16_t step);
