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
