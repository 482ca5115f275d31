// The "Safe" and "TGT" tool pages and the small panel commands.
#include "app/Form1.h"

void TForm1::CreateSafetyPages() {}

void TForm1::LoadSafetyPageInitials() {}
