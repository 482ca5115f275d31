// Our key hook: the running heartbeat count of the display, sent to the console's key-hook device over a
// DeviceLink ("HOOK n"; 0 when the display ends), and the window registration ("WINDOW") at start.
#pragma once

#include <cstdint>

namespace devices {

// Opens the link to the device on loopback port `devicePort`; false when no port is set or it fails.
bool OpenKeyHook(std::uint16_t devicePort);
void CloseKeyHook();
// The entries in the library's shape.
void KeyHookSendCount(int count);
void KeyHookRegisterWindow();

} // namespace devices
