/*
 * Reads a command from the ini file's Setup section, splits it into words and starts the first
 * word as a detached program.
 */
#include "state/SetupCommands.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"

#include <QProcess>

#include <sstream>

std::vector<std::string> SetupCommand(const char* key)
{
    std::vector<std::string> command;
    const QString ini = ProgramPath("Corvana.ini");
    if (ini.isEmpty())
        return command;
    std::istringstream words(IniFile(ini).ReadString("Setup", key, ""));
    for (std::string w; words >> w;)
        command.push_back(w);
    return command;
}

bool StartSetupCommand(const std::vector<std::string>& command, const QStringList& arguments)
{
    if (command.empty())
        return false;
    // Only the first word is used here; further words reach the program only if the caller puts
    // them in `arguments`.
    return QProcess::startDetached(QString::fromStdString(command.front()), arguments);
}
