// Bearing tools, event marks, quick symbols and position lines the operator puts on the chart.
#include "app/Form1.h"

void TForm1::CreateNavigationMarks() {}

void TForm1::LoadNavigationMarksInitials() {}
