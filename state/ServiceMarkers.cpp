// Service mode, route replication and the outside watchdog program.
#include "state/ServiceMarkers.h"

#include "common/SystemUtils.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/AppInstance.h"
#include "platform/win/ProgramFolder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

ServiceMarkerState ServiceMarkers;

bool ServiceMarkerPresent()
{
    return !ServiceDriveRoot().isEmpty();
}

bool WatchdogRunning()
{
    // One of the two programs is enough; the second is looked for only when the first is not
    // found.
    const QString folder = ProgramFolderPath();
    return AppInstance::IsRunning(folder, QStringLiteral("Dovideviz")) ||
           AppInstance::IsRunning(folder, QStringLiteral("Ruradavad7"));
}

std::string WatchdogStartCommand()
{
    static const char* const keys[] = {"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run",
                                       "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"};
    // Both names are tried under one key before the next, so RURADavad7 in the first key wins over
    // DOVIDeviz in the second.
    for (const char* key : keys) {
        for (const char* value : {"DOVIDeviz", "RURADavad7"}) {
            // A new string for each read, so no earlier text can pass for a found command.
            std::string command;
            ReadRegistryString(command, key, value);
            if (!command.empty())
                return command;
        }
    }
    return {};
}

QStringList WatchdogCommandLine(const std::string& command)
{
    // Quotes keep a path with blanks in one part: "C:\My Apps\w.exe" /s gives the path and /s,
    // which becomes /x.
    QStringList parts = QProcess::splitCommand(QString::fromStdString(command));
    // The switches are the arguments'; a program path keeps its "/s".
    for (int i = 1; i < parts.size(); ++i)
        parts[i].replace(QStringLiteral("/s"), QStringLiteral("/x"), Qt::CaseSensitive);
    return parts;
}

void StartWatchdog(const std::string& command)
{
    QStringList parts = WatchdogCommandLine(command);
    // Must precede takeFirst, which may not be called on an empty list.
    if (parts.isEmpty()) {
        qInfo().noquote() << "<Watchdog> no start command configured; the watchdog is not started";
        return;
    }
    const QString program = parts.takeFirst();
    // The started program can outlive this one; parts now holds the arguments alone.
    if (!QProcess::startDetached(program, parts))
        qWarning().noquote() << "<Watchdog> could not start" << program;
}
