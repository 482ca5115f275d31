// Typing with the operator panel's digit keys: the key's digit, or in text entry its letters as on a
// telephone keypad by repeated presses (multi-tap), or in the waypoint table the hemisphere letters.
#pragma once

#include <vector>

// The digit of a panel digit key (codes 18..26 carry 1..9, 28 carries 0); 0 for other codes.
char PanelKeyDigit(int code);
// Presses of a key before its cycle starts again: 5 for 7 and 9, 2 for 0, else 4.
int PanelTapCycleLength(int code);
// The virtual keys a digit key types in entry mode 1..3 with the current tap count, in order (Backspace
// where a press replaces the last character). The tap count restarts when the cycle is used up.
std::vector<int> PanelEntryKeystrokes(int code, int entryMode, int& tapCount);
