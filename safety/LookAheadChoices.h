// The look-ahead lists of the safety page: how far ahead of the ship and how wide the search runs.
#pragma once

// Items of the look-ahead time list " 10 sec." ... " 30 min." and of the half-width list "± 1 m" ...
// "± 1.0 NM".
inline constexpr int kLookAheadChoiceCount = 13;
inline constexpr int kSectorChoiceCount = 12;

// Seconds of a look-ahead item; an index outside the list gives its nearest end.
int LookAheadSecondsOfChoice(int choice);
// Half-width in nautical miles of a sector item; an index outside the list gives its nearest end.
double SectorHalfWidthOfChoice(int choice);
