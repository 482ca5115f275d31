// Steps of the staged start-up and of the one-second tick that live beside the main window.
#pragma once

class TForm1;

// Loading of initials: the target buttons of a radar without target or cursor input and the NAVTEX buttons
// without a NAVTEX receiver are hidden, the tool bar counts the pairs left and is arranged, and the radar
// whose cursor is used carries the selected picture.
void ArrangeToolBarForInputs(TForm1& form);

// Staged start-up: the routes held at the last exit back into their slots, in the order they were held.
void RestoreActiveRoutes(TForm1& form);

// One-second tick: the clock's colon shows on odd seconds and hides on even ones.
void BlinkClockColon(TForm1& form);

// One-second tick: the query buttons, the symbol and line bars and the waypoint error panel follow the
// route being drawn or edited on the chart.
void ControlStatesSecondTick(TForm1& form);

// One-second tick: once the operator's typing has paused, the dead-reckoning, waypoint-check and chart
// contour fields show the values they set and the keyboard goes back to the chart.
void EditRefreshSecondTick(TForm1& form);
