// Targets and radar.
#include "app/Form1.h"

void TForm1::CreateTargetsRadar() {}

void TForm1::LoadTargetsRadarInitials() {}

void TForm1::TargetsRadarSecondTick() {}
