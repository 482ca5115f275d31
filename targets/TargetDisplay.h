// Which targets the chart and the lists show, the cautions about hidden sleeping targets, and the
// release of lost targets.
#pragma once

// True when the slot is to be drawn or listed. The past-track drawing passes ignoreHorizontal true.
bool IsTargetShown(int slot, bool ignoreHorizontal);
// Raises again or clears the caution that sleeping targets beyond SleepingHideRange are hidden.
void UpdateSleepingTargetAlert();
// The same for sleeping class B targets beyond ActivationRange while HideClassB is on.
void UpdateSleepingClassBAlert();
// Frees the slot when its loss is being alerted (alertState 2); otherwise nothing changes.
void ReleaseLostTarget(int slot);
// ReleaseLostTarget over every slot (the operator's alert key).
void ReleaseLostTargets();
