// User settings files and the factory default control settings.
#include "app/Form1.h"
#include "settings/windows/FactoryDefaults.h"
#include "state/SetupParameters.h"

// The defaults window is created with the other windows of the program.
void TForm1::CreateUserSettingsFiles() {}

void TForm1::LoadUserSettingsInitials()
{
    RememberedRoute = SetupParameters.route1_number;
}
