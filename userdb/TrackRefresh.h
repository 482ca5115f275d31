// The chart refresh's part of track recording: a point when the minute of the local time changed or the
// operator marked an event, while the ship makes way and its position is known.
#pragma once

// Adds the run since the last recorded point to the track distance and records the point; clears the
// event mark. Called on every chart refresh.
void RecordTrackOnChartRefresh();

// Forgets the minute of the last refresh (program start and tests).
void ResetTrackRefreshMinute();
