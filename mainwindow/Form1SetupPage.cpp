// The "Setup" tool page and the chart database reload.
#include "app/Form1.h"

void TForm1::CreateSetupPageCommands() {}

void TForm1::LoadSetupPageInitials() {}
