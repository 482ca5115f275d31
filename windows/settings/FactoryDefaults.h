// The operator's control settings of the main window back to their standard-specified defaults.
#pragma once

class TForm1;

// Every default in its order, through the main window's controls and handlers. The caller holds the main
// view's drawing around it. A step that throws ends the defaults there; the steps done stay.
void RestoreFactoryDefaults(TForm1& form);

// The scale at which the main view's side across the screen's shorter dimension (`spanNm` nautical miles at
// scale `scale`) spans 6 nautical miles: rounded up to a whole thousand; 0 when the span is not positive.
double SixMileScale(double scale, double spanNm);
