// Zone-of-confidence table, picture viewer and screenshot window.
#include "app/Form1.h"

void TForm1::CreateChartInfoWindows() {}

void TForm1::LoadChartInfoWindowsInitials() {}
