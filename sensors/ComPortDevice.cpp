// Where a COM port lives on this machine.
#include "sensors/ComPortDevice.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"

#include <cstdio>

// Maps port indexes to device paths and baud codes to rates; index 2 reads key COM3 and falls back
// to /dev/ttyS2.
std::string ComPortDevicePath(int index)
{
    char key[16];
    std::snprintf(key, sizeof key, "COM%d", index + 1);
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "/dev/ttyS%d", index);
    const IniFile ini(ProgramPath("Corvana.ini"));
    std::string path = ini.ReadString("Ports", key, fallback);
    // A key that is present but empty also gives the fallback.
    return path.empty() ? std::string(fallback) : path;
}

int BaudRateOfCode(int code)
{
    switch (code) {
    case 2:
        return 9600;
    case 3:
        return 38400;
    case 4:
        return 19200;
    default:
        return 4800;
    }
}
