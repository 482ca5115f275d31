#include "platform/devices/KeyHook.h"

#include "platform/devices/DeviceLink.h"

#include <string>

namespace devices {

namespace {
DeviceLink Link;
}

bool OpenKeyHook(std::uint16_t devicePort)
{
    return Link.Open(devicePort);
}

void CloseKeyHook()
{
    Link.Close();
}

void KeyHookSendCount(int count)
{
    Link.Send("HOOK " + std::to_string(count));
}

void KeyHookRegisterWindow()
{
    Link.Send("WINDOW");
}

} // namespace devices
