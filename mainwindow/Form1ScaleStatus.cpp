// The scale status panels of the tool bars.
#include "app/Form1.h"

void TForm1::CreateScaleControls() {}
