// Display modes and presentation commands of the tool bars.
#include "app/Form1.h"

void TForm1::CreateDisplayModeCommands() {}

void TForm1::LoadDisplayModeInitials() {}
