// Waypoint check panel, ETA display and the ETA list.
#include "app/Form1.h"

void TForm1::CreateEtaDisplay() {}

void TForm1::LoadEtaDisplayInitials() {}
