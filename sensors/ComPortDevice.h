// Where a COM port lives on this machine; both programs open ports by it.
#pragma once

#include <string>

// The device path of port index 0..11: [Ports] COM<n> of the main ini file, else "/dev/ttyS<index>".
std::string ComPortDevicePath(int index);

// Baud rate of a baud code: 2 9600, 3 38400, 4 19200, any other 4800.
int BaudRateOfCode(int code);
