// Chart loading.
#include "app/Form1.h"

void TForm1::CreateChartLoading() {}

void TForm1::LoadChartLoadingInitials() {}

void TForm1::ChartLoadingSecondTick() {}
