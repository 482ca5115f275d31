// Chart information on the chart.
#include "app/Form1.h"

void TForm1::CreateChartInformation() {}

void TForm1::LoadChartInformationInitials() {}

void TForm1::ChartInformationSecondTick() {}
