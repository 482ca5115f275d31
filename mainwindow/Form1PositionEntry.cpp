// Position entry and the bearing and range list.
#include "app/Form1.h"

void TForm1::CreatePositionEntry() {}

void TForm1::LoadPositionEntryInitials() {}
