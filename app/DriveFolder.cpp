// The drive letters of the settings.
#include "app/DriveFolder.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"

// Looks the letter up as a key in the ini's Drives section; without an ini path or entry the
// result is empty.
QString DriveFolder(char letter)
{
    const QString ini = ProgramPath("Corvana.ini");
    if (ini.isEmpty())
        return {};
    const std::string folder = IniFile(ini).ReadString("Drives", std::string(1, letter), "");
    return QString::fromStdString(folder);
}
