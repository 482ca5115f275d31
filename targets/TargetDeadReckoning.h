// Targets moved on between their reports along their course and speed.
#pragma once

// Moves every target of slots 0..1999 with a known course and speed along its course by speed times
// `hours`, and places its screen point anew. True when any target moved.
bool AdvanceTargets(double hours);

// Between reports: every target of slots 0..1999 with a known course and speed reported less than 13 s ago
// stands at its last reported position moved on by speed times the report's age; its screen point is placed
// anew. Simulated targets move on their own. True when any target was placed.
bool AdvanceTargetsSinceReport();
