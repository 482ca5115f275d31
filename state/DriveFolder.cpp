// The drive letters of the settings.
#include "state/DriveFolder.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

QString DriveFolder(char letter)
{
    const QString ini = ProgramPath("Corvana.ini");
    if (ini.isEmpty())
        return {};
    const std::string folder = IniFile(ini).ReadString("Drives", std::string(1, letter), "");
    return QString::fromStdString(folder);
}

QString ServiceDriveRoot()
{
    for (char letter = 'C'; letter <= 'G'; ++letter) {
        const QString folder = DriveFolder(letter);
        // A drive without a medium is simply absent.
        if (!folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(QStringLiteral("dravn.xxx"))))
            return folder;
    }
    return {};
}
