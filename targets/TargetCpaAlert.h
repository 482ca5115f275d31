// The CPA alarm of AIS vessels: a vessel that will pass closer than the CPA limit within the TCPA limit is
// a dangerous target (alertState 1, drawn emphasised in the danger colour) and raises "Ship CPA".
#pragma once

// Limits of a dangerous approach.
struct CpaAlertLimits {
    bool enabled = true;      // ais_alarm_cpa
    float cpaNm = 1.0f;       // closest point of approach closer than or at this distance
    float tcpaMinutes = 12.f; // reached within this time (a passed CPA never counts)
};

// The limits from the settings record: cpa_dist in tenths of a nautical mile, cpa_time in minutes; a
// value of 0 or less (never set) keeps the default limit.
CpaAlertLimits CpaAlertLimitsFromSettings();

// Checks every AIS vessel in slots 0..1999 against the limits with the CPA and TCPA the chart refresh
// keeps: a tracked vessel ('T' or 'Q') inside them gets alertState 1, one that has left them 0 again.
// Alert 259 "Ship CPA" (key 1259) is raised while any vessel is dangerous and cleared when none is.
// Returns true when an alert state changed, so that the targets are drawn again.
bool UpdateTargetCpaAlerts(const CpaAlertLimits& limits);
