// Tide ports, the tide and tidal-stream window.
#include "app/Form1.h"

void TForm1::CreateTideWindows() {}

void TForm1::LoadTideWindowsInitials() {}
