// Autopilot track and heading commands and track control.
#include "app/Form1.h"

void TForm1::CreateAutopilotCommands() {}

void TForm1::LoadAutopilotCommandsInitials() {}
