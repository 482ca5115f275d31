// Automatic route generation.
#include "app/Form1.h"

void TForm1::CreateRouteGeneration() {}

void TForm1::LoadRouteGenerationInitials() {}
