// The "Boat", chart presentation and "Log" tool pages.
#include "app/Form1.h"

void TForm1::CreateBoatPages() {}

void TForm1::LoadBoatPageInitials() {}
