/*
 * Keeps the console device supplied with a running count while the main cycle is alive, with the
 * state held by the caller. Until a load succeeds KeyHookActive stays false, and a tick merely
 * drops the pending pulse.
 */
#include "mainwindow/KeyHook.h"

#include "platform/devices/KeyHook.h"

namespace {
constexpr int kLastCount = 31999;
}

void LoadKeyHook(KeyHookState& keyHook, std::uint16_t devicePort)
{
    ReleaseKeyHook(keyHook);
    keyHook.KeyHookCount = 0;
    if (devicePort == 0 || !devices::OpenKeyHook(devicePort))
        return;
    keyHook.KeyHookLibrary.update = devices::KeyHookSendCount;
    keyHook.KeyHookLibrary.setWindow = devices::KeyHookRegisterWindow;
    keyHook.KeyHookLibrary.setWindow();
    keyHook.KeyHookActive = true;
}

void KeyHookSecondTick(KeyHookState& keyHook, bool heartbeatStopped)
{
    if (keyHook.KeyHookActive && keyHook.KeyHookPulsePending && !heartbeatStopped)
        keyHook.KeyHookLibrary.update(++keyHook.KeyHookCount);
    // Dropped even when nothing was sent, so pulses from a stopped heartbeat are not sent later.
    keyHook.KeyHookPulsePending = false;
    // Tested after the send: 32000 still goes out, then the next pulse sends 1.
    if (keyHook.KeyHookCount > kLastCount)
        keyHook.KeyHookCount = 0;
}

void ReleaseKeyHook(KeyHookState& keyHook)
{
    // The final 0 needs the entry and the open device, so it precedes both being cleared.
    if (keyHook.KeyHookActive && keyHook.KeyHookLibrary.update)
        keyHook.KeyHookLibrary.update(0);
    keyHook.KeyHookActive = false;
    keyHook.KeyHookLibrary = {};
    devices::CloseKeyHook();
}
