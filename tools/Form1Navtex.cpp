// NAVTEX messages: their store, window and marks on the chart.
#include "app/Form1.h"

void TForm1::CreateNavtex() {}

void TForm1::LoadNavtexInitials() {}
