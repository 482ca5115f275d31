// The rules of the "Safe" page's values: the draught's limits, the least safety contour, the overview scale
// that goes with a look-ahead time, and standby's limits.
#pragma once

// A draught (decimetres) taken from the up-down: at most draught_max, at least draught_min, never above 50 m.
int LimitDraught(int position, int draughtMin, int draughtMax);
// The least safety contour (metres): the draught rounded up to whole metres, or the set-up's least contour
// when that is deeper.
int LeastSafetyContour(int draughtDm, int safeDepth);
// The safety contour an entry gives: one not above the draught or below the least contour falls back to the
// least contour; otherwise at most the up-down's maximum.
int SafetyContourOfEntry(int position, int draughtDm, int safeDepth, int upDownMaximum);
// The overview's scale step for a look-ahead item; an index outside the list gives its nearest end.
int MiniMapStepOfLookAhead(int choice);

// A standby limit of 0 is no limit.
bool StandbySpeedExceeded(double maxSpeedKn, double sogKn);
// Ship's times are days; the limit is in minutes.
bool StandbyTimeExpired(int maxMinutes, double startDay, double nowDay);
