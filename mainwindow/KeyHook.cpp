#include "mainwindow/KeyHook.h"

#include "platform/devices/KeyHook.h"

KeyHookEntries KeyHookLibrary;
bool KeyHookActive = false;
bool KeyHookPulsePending = false;
int KeyHookCount = 0;

namespace {
constexpr int kLastCount = 31999;
}

void LoadKeyHook(std::uint16_t devicePort)
{
    ReleaseKeyHook();
    KeyHookCount = 0;
    if (devicePort == 0 || !devices::OpenKeyHook(devicePort))
        return;
    KeyHookLibrary.update = devices::KeyHookSendCount;
    KeyHookLibrary.setWindow = devices::KeyHookRegisterWindow;
    KeyHookLibrary.setWindow();
    KeyHookActive = true;
}

void KeyHookSecondTick(bool heartbeatStopped)
{
    if (KeyHookActive && KeyHookPulsePending && !heartbeatStopped)
        KeyHookLibrary.update(++KeyHookCount);
    KeyHookPulsePending = false;
    if (KeyHookCount > kLastCount)
        KeyHookCount = 0;
}

void ReleaseKeyHook()
{
    if (KeyHookActive && KeyHookLibrary.update)
        KeyHookLibrary.update(0);
    KeyHookActive = false;
    KeyHookLibrary = {};
    devices::CloseKeyHook();
}
