// The user colour table: the colours offered for the mariner's marks, lines and search patterns, with
// the fixed values the colour scheme gives them.
#pragma once

#include "common/Colours.h"

// Entries 1 red, 2 blue, 3 green, 4 yellow, 5 magenta, 6 black, 7 orange; entry 20 the own-ship colour of
// the INT-1 presentation at dusk and night. The palette step overwrites 1, 2, 3, 5 and 7 in the S-52
// presentation and 6 always.
constexpr int kUserColourCount = 32;
extern TColor UserColours[kUserColourCount];

// Sets the fixed colours of the scheme (0 day, 1 dusk, 2 night): entries 4 and 20 always, entries 1, 2,
// 3, 5 and 7 in the INT-1 presentation (SetupParameters.pres_mode 1) only. Entry 6 is left as it is.
void ApplyUiColours(int scheme);
