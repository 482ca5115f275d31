// The route-generation manager.
#include "routes/CRoutesManager.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"

CRoutesManager* RoutesManager = nullptr;

std::string CRoutesManager::UseDatabase()
{
    return IniFile(ProgramPath("CRoutes.ini")).ReadString("Config", "use_database", "");
}

void CRoutesManager::Term()
{
    databaseName.clear();
}
