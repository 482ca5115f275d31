// The text and route list window and the search-and-rescue patterns.
#include "app/Form1.h"

void TForm1::CreateRouteListAndSar() {}

void TForm1::LoadRouteListAndSarInitials() {}
