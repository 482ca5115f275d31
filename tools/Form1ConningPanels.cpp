// Docking conning and autopilot panels with their skin images.
#include "app/Form1.h"

void TForm1::CreateConningPanels() {}

void TForm1::LoadConningPanelsInitials() {}
