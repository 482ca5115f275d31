/*
 * Reads the ini file at each call and turns values outside 1 to 65535 into 0, so the narrowing
 * cast cannot wrap.
 */
#include "mainwindow/ConsoleDevices.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"

std::uint16_t ConsoleDevicePort(const char* key)
{
    const int port = IniFile(ProgramPath("Corvana.ini")).ReadInteger("Devices", key, 0);
    return port > 0 && port <= 0xFFFF ? static_cast<std::uint16_t>(port) : 0;
}
