// Colour calibration and the calibrated palettes.
//
// The calibration has no window or control of its own: the chart views and the chart manager calibrate
// whenever they hand out chart colours while calibrated colours are on, which they are from the start
// (Form1CreateManagers). The service key Shift+4 switches to the standard colours (KeyCommands) and the
// next colour mode change switches back (Form1DayNight), so nothing is created or read here.
#include "mainwindow/Form1.h"

void TForm1::CreateColourCalibration() {}

void TForm1::LoadColourCalibrationInitials() {}
