// The chart system's registry values and the working folder.
#include "setup/SetupManager.h"

#include "platform/win/ProgramFolder.h"
#include "platform/win/Registry.h"

#include <QDir>

TSetupManager* SetupManager = nullptr;

namespace {

QString ReadRegistryText(const char* path, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char buffer[512] = {};
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    QString text;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ)
        text = QString::fromLatin1(buffer, static_cast<int>(qstrnlen(buffer, sizeof buffer)));
    RegCloseKey(key);
    return text;
}

} // namespace

TSetupManager::TSetupManager()
{
    workingFolder_ = ProgramFolderPath() + QDir::separator();
    const char* const enumKey = "SOFTWARE\\C-Map\\CM93v3\\Enum";
    chartSystemFolder_ = ReadRegistryText(enumKey, "KeyPath");
    systemId_ = ReadRegistryText(enumKey, "SystemID");
    for (int i = 0; i < systemId_.size(); ++i) {
        if (systemId_[i].isDigit()) {
            systemIdDigits_ = systemId_.mid(i);
            break;
        }
    }
}
