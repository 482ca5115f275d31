// The two copies of a main window button (tool bar and side bar) set together by the tool windows.
#pragma once

#include "state/MainWindowLink.h"

// Checks or releases both copies of the button; a missing copy is passed over.
void CheckButtonPair(const MainControlPair& pair, bool checked);

// The bearing buttons held down and locked while a tool runs the bearing line itself, or released and
// free again.
void HoldBearingButtons(MainWindowLink& main, bool held);
