// Lines of position taken on the chart and the dead-reckoning log of estimated positions.
#include "app/Form1.h"

void TForm1::CreateLinesOfPosition() {}

void TForm1::LoadLinesOfPositionInitials() {}
