// Chart query and picks, the chart object inspector.
#include "app/Form1.h"

void TForm1::CreateChartQuery() {}

void TForm1::LoadChartQueryInitials() {}
