// Where the console's own devices are reached: the loopback UDP port of each in [Devices] of
// "Corvana.ini". A missing key or 0 (the default) leaves the device off.
#pragma once

#include <cstdint>

// "keypad_port": operator panel, operator keyboards and the camera controller.
inline constexpr const char* kKeypadDeviceKey = "keypad_port";
// "key_hook_port": the key hook that takes the display's heartbeat.
inline constexpr const char* kKeyHookDeviceKey = "key_hook_port";
// "cursor_exchange_port": the cursor and position exchange with the other equipment.
inline constexpr const char* kCursorExchangeDeviceKey = "cursor_exchange_port";

// The port under `key`; 0 when none is set or the value is no port.
std::uint16_t ConsoleDevicePort(const char* key);
