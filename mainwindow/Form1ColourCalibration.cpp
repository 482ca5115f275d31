// Colour calibration and the calibrated palettes.
#include "app/Form1.h"

void TForm1::CreateColourCalibration() {}

void TForm1::LoadColourCalibrationInitials() {}
