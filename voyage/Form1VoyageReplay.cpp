// Voyage replay and logs.
#include "app/Form1.h"

void TForm1::CreateVoyageReplay()
{
}

void TForm1::LoadVoyageReplayInitials()
{
}

void TForm1::VoyageReplaySecondTick()
{
}
