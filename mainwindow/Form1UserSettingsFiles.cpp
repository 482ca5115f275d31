// User settings files and the factory default control settings.
#include "mainwindow/Form1.h"
#include "windows/settings/FactoryDefaults.h"
#include "windows/settings/UserSettingsTable.h"
#include "state/SetupParameters.h"

// The defaults window is created with the other windows of the program.
void TForm1::CreateUserSettingsFiles() {}

void TForm1::LoadUserSettingsInitials()
{
    RememberedRoute = SetupParameters.route1_number;
}

void TForm1::RestoreFactoryDefaults()
{
    ::RestoreFactoryDefaults(*this);
}

bool TForm1::WriteUserSettings(const QString& path, IniDocument& ini)
{
    return ::WriteUserSettings(*this, path, ini);
}

void TForm1::ApplyUserSettings(const QString& path)
{
    ::ApplyUserSettings(*this, path);
}
