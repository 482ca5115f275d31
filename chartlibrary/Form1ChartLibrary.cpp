// Chart library.
#include "app/Form1.h"

void TForm1::CreateChartLibrary() {}

void TForm1::LoadChartLibraryInitials() {}

void TForm1::ChartLibrarySecondTick() {}
