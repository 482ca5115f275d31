// Targets moved on between their reports along their course and speed.
#pragma once

// Moves every target of slots 0..1999 with a known course and speed along its course by speed times
// `hours`, and places its screen point anew. True when any target moved.
bool AdvanceTargets(double hours);
