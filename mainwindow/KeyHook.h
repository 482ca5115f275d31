// The key hook of the console: it takes a running heartbeat count of the display, advanced once a second
// after the main cycle has placed the own ship, and 0 when the display ends. Our hook talks to the console
// device on [Devices] "key_hook_port"; without it the hook is off and nothing is sent.
#pragma once

#include <cstdint>

struct KeyHookEntries {
    void (*update)(int count) = nullptr;
    void (*setWindow)() = nullptr;
};

// The main window's hook (TForm1::keyHook), loaded once per process.
struct KeyHookState {
    KeyHookEntries KeyHookLibrary;
    bool KeyHookActive = false;
    // Set by the main cycle each time it has placed the own ship; taken by the one-second tick.
    bool KeyHookPulsePending = false;
    // The running count, 1..32000, then from 0 again.
    int KeyHookCount = 0;
};

// Binds our hook to the device on `devicePort` (nothing when 0), registers the window and sets
// KeyHookActive.
void LoadKeyHook(KeyHookState& keyHook, std::uint16_t devicePort);
// The one-second tick's step: one count per pulse of the main cycle, none while the main window's test
// key combination has stopped the heartbeat.
void KeyHookSecondTick(KeyHookState& keyHook, bool heartbeatStopped);
// At exit: the count 0, then the hook is released.
void ReleaseKeyHook(KeyHookState& keyHook);
