// Tool windows and the tool-bar toggles.
#include "app/Form1.h"

void TForm1::CreateToolWindowCommands() {}

void TForm1::LoadToolWindowInitials() {}
