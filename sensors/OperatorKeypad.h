// The operator keypad driver: our driver over the console device's port when [Devices] "keypad_port" is
// set, else a driver library looked for by name in the program folder at start. It serves the operator
// panel (keys and knobs), the two operator keyboards with lamps and the camera controller. Without a
// driver, or without a function of a device, that device is off for the run and nothing calls into it.
#pragma once

#include "platform/devices/KeypadDriver.h"

#include <QString>

#include <cstdint>

// The entries of whichever driver is bound; both drivers have the same calling shapes.
using OperatorKeypadLibrary = devices::KeypadDriverEntries;

// The file name looked for, without the platform's prefix and suffix.
inline constexpr const char* kKeypadLibraryName = "vfkb";

constexpr int kPanelKeyGuardTicks = 15;
constexpr int kAlertKeyHoldTicks = 10;
constexpr int kPanelTapWindowTicks = 25;

// The operator devices as the driver found them; one record per process.
struct OperatorKeypadState {
    // The bound driver's entries.
    OperatorKeypadLibrary Keypad{};
    // The driver is bound (some of its functions may still be missing).
    bool KeypadPresent = false;
    // The camera controller's command entry is bound.
    bool Vnn3Enabled = false;
    // The devices in use: the panel when it is enabled in the settings and reports itself connected at start;
    // a keyboard while its status says connected (re-read every 10 s).
    bool PanelPresent = false;
    bool Keyboard1Present = false;
    bool Keyboard2Present = false;
    // A keyboard's last status said busy: it takes no lamp command until that clears.
    bool Keyboard1Busy = false;
    bool Keyboard2Busy = false;
    // The lamp mask last sent to each keyboard.
    int Keyboard1LedMask = 0;
    int Keyboard2LedMask = 0;

    // Panel key timing, counted in 20 ms ticks: the last key, the repeat guard (15 after each accepted key),
    // the tap count (0 the key's digit, n its n-th letter) and the letter window (25).
    int LastPanelKey = 0;
    int PanelKeyGuard = 0;
    int PanelTapCount = 0;
    int PanelTapWindow = 0;
    // Main cycles (100 ms) left in which the keyboards' keys are ignored after their alert key handled an
    // alert.
    int AlertKeyHoldOff = 0;
    // The panel's key backlight, 0..255.
    int KeypadBrilliance = 200;
    // What the panel's digit keys do: 0 chart commands, 1 numeric entry, 2 text entry (multi-tap letters),
    // 3 waypoint-table entry. Windows that take typed input set it when shown and reset it when hidden.
    int PanelEntryMode = 0;
};
extern OperatorKeypadState OperatorKeypad;

// Binds our driver when the device port is set (`devicePort`), else looks for the library in `folder`.
// False (everything off) when neither answers.
bool LoadOperatorKeypad(const QString& folder, std::uint16_t devicePort = 0);
// Unbinds the library; every device is off afterwards.
void UnloadOperatorKeypad();
// Whether each device answers now: the panel only when `panelEnabled` (its port is configured).
void ReadOperatorDevicePresence(bool panelEnabled);
// Re-reads the keyboards' connection (the ten-second tick).
void ReadKeyboardPresence();
// Any operator device takes input.
bool OperatorDevicePresent();

// Sends a text command to the operator panel under the panel lock; a failing call is ignored. Only while
// the panel is present.
void SendPanelCommand(const char* text);

// At exit: the panel's backlight low and its volume at 1, the camera controller off.
void QuietenOperatorDevices();
// Once the timers have stopped at exit: the keyboards' lamps out.
void BlankKeyboardLamps();

// The click timing of the 20 ms thread timer: the repeat guard and the letter window run down.
void PanelClickTiming();
