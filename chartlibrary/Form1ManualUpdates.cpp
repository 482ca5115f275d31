// Manual chart updates.
#include "app/Form1.h"

void TForm1::CreateManualUpdates()
{
}

void TForm1::LoadManualUpdatesInitials()
{
}

void TForm1::ManualUpdatesSecondTick()
{
}
