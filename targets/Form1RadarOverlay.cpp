// Radar overlay.
#include "app/Form1.h"

// Has an empty body, so calling it changes nothing.
void TForm1::CreateRadarOverlay()
{
}

void TForm1::LoadRadarOverlayInitials()
{
}

void TForm1::RadarOverlaySecondTick()
{
}
