/*
 * Sends heartbeat counts and the window registration as text lines over one shared link, which
 * drops them while it is closed.
 */
#include "platform/devices/KeyHook.h"

#include "platform/devices/DeviceLink.h"

#include <string>

namespace devices {

namespace {
DeviceLink LinkKeyHook;
}

bool OpenKeyHook(std::uint16_t devicePort)
{
    return LinkKeyHook.Open(devicePort);
}

void CloseKeyHook()
{
    LinkKeyHook.Close();
}

void KeyHookSendCount(int count)
{
    LinkKeyHook.Send("HOOK " + std::to_string(count));
}

void KeyHookRegisterWindow()
{
    LinkKeyHook.Send("WINDOW");
}

} // namespace devices
