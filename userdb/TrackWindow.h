// The time window of the recorded tracks the chart shows: a fixed span of dates or a recent period, as the
// past-track settings stand. Every drawing of the mariner's objects takes it anew, whether or not the
// past-track window is open.
#pragma once

#include <cstdint>

// Sets the drawing's track window from the settings at `now` (seconds since 1970).
void ApplyTrackPeriod(std::int64_t now);
// The window's "since" limit at `now`: the fixed span's start, the start of a period shorter than a day
// counted back from now, 0 for "all".
std::uint32_t TrackSinceLimit(std::int64_t now);
