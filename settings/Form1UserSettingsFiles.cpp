// User settings files and the factory default control settings.
#include "app/Form1.h"

void TForm1::CreateUserSettingsFiles() {}
void TForm1::LoadUserSettingsInitials() {}
