// The target settings of the main window's "TGT" page: each control's change handler.
#pragma once

// "DIST above": hide range of sleeping AIS targets by list index (last entry: no limit).
void cmbAisRangeChange(int index);
// "Active range": activation range by list index (first entry: off, last: no limit).
void cmbAisActiveChange(int index);
// "Hide class B".
void ckAisClassBClick(bool checked);
// "Dist. limit": range within which lost targets stay on the chart, by list index (first entry: off).
void cmbAisLostChange(int index);
// "Track": past-track length in points and thinning (one point every thinning + 1 minutes) by list index,
// also given back; false for an index outside the list.
bool cmbAisTrackChange(int index, int& points, int& thinning);
// "CPA pos.": 0 "Manual", 1 "Dangers", 2 "All active" as the two CPA mark flags; and back from the flags.
void CpaMarksOfChoice(int index, bool& dangers, bool& allActive);
int CpaMarksChoice(bool dangers, bool allActive);
