/*
 * Binds one of two keypad drivers into a shared table of entry points and reaches the operator's
 * devices through it. LoadOperatorKeypad fills the table, the presence reads then ask the bound
 * driver which devices are connected, and the sending functions test the resulting flags before
 * they call. The presence reads must therefore follow loading. Unloading clears flags and table
 * before the driver goes. The panel's key timing counts down in the same record.
 */
#include "sensors/OperatorKeypad.h"

#include "platform/devices/KeypadDriver.h"

#include <QDir>
#include <QLibrary>

#include <mutex>

OperatorKeypadState OperatorKeypad;

namespace {

QLibrary* Library = nullptr;
// Held only around the panel's text command; the other driver calls are made without it.
std::mutex PanelLock;

// A name the library does not export resolves to null, so entries have to be tested before they
// are called.
template <class F> void Bind(F& function, const char* name)
{
    function = reinterpret_cast<F>(Library->resolve(name));
}

constexpr int kPanelConnected = 2;
constexpr int kKeyboardConnected = 4;

bool KeyboardConnected(int (*getStat)())
{
    // Only the low byte of the status is compared, so 0x0104 also reads as connected.
    return getStat && (getStat() & 0xFF) == kKeyboardConnected;
}

} // namespace

bool LoadOperatorKeypad(const QString& folder, std::uint16_t devicePort)
{
    // Starting from an empty state means a failed load leaves no flags or entries of an earlier
    // driver behind.
    UnloadOperatorKeypad();
    devices::KeypadDriverEntries entries;
    // When the port is set but the driver cannot be opened, control falls through to the library.
    if (devicePort != 0 && devices::OpenKeypadDriver(devicePort, &entries)) {
        OperatorKeypad.Keypad = entries;
        OperatorKeypad.KeypadPresent = true;
        OperatorKeypad.Vnn3Enabled = OperatorKeypad.Keypad.VNN3PutCmd != nullptr;
        return true;
    }
    auto* library = new QLibrary(QDir(folder).filePath(QString::fromLatin1(kKeypadLibraryName)));
    if (!library->load()) {
        delete library;
        return false;
    }
    // Bind resolves through this pointer, so it must be set before the first call below.
    Library = library;
    Bind(OperatorKeypad.Keypad.VFKBGetStat, "_VFKBGetStat");
    Bind(OperatorKeypad.Keypad.VFKBGetCmd, "_VFKBGetCmd");
    Bind(OperatorKeypad.Keypad.VFKBPutString, "_VFKBPutString");
    Bind(OperatorKeypad.Keypad.VKKBGetStat, "_VKKBGetStat");
    Bind(OperatorKeypad.Keypad.VKKBGetKB, "_VKKBGetKB");
    Bind(OperatorKeypad.Keypad.VKKBPutLedCmd, "_VKKBPutLedCmd");
    Bind(OperatorKeypad.Keypad.VKKBGetLED, "_VKKBGetLED");
    Bind(OperatorKeypad.Keypad.VKKB2GetStat, "_VKKB2GetStat");
    Bind(OperatorKeypad.Keypad.VKKB2GetKB, "_VKKB2GetKB");
    Bind(OperatorKeypad.Keypad.VKKB2PutLedCmd, "_VKKB2PutLedCmd");
    Bind(OperatorKeypad.Keypad.VKKB2GetLED, "_VKKB2GetLED");
    Bind(OperatorKeypad.Keypad.VNN3GetStat, "_VNN3GetStat");
    Bind(OperatorKeypad.Keypad.VNN3GetError, "_VNN3GetError");
    Bind(OperatorKeypad.Keypad.VNN3PutCmd, "_VNN3PutCmd");
    Bind(OperatorKeypad.Keypad.VNN3GetFOVPT, "_VNN3GetFOVPT");
    Bind(OperatorKeypad.Keypad.VNN3PutTP, "_VNN3PutTP");
    Bind(OperatorKeypad.Keypad.VNN3PutCurOBJ, "_VNN3PutCurOBJ");
    Bind(OperatorKeypad.Keypad.VNN3SetResetPan, "_VNN3SetResetPan");
    // Set without regard to which names were found, which is why each device's own entries are
    // tested as well.
    OperatorKeypad.KeypadPresent = true;
    OperatorKeypad.Vnn3Enabled = OperatorKeypad.Keypad.VNN3PutCmd != nullptr;
    return true;
}

void UnloadOperatorKeypad()
{
    OperatorKeypad.PanelPresent = OperatorKeypad.Keyboard1Present = OperatorKeypad.Keyboard2Present = false;
    OperatorKeypad.KeypadPresent = false;
    OperatorKeypad.Vnn3Enabled = false;
    // The entries are emptied before the library is unloaded, since they would otherwise point
    // into code no longer mapped.
    OperatorKeypad.Keypad = OperatorKeypadLibrary{};
    devices::CloseKeypadDriver();
    if (Library) {
        Library->unload();
        delete Library;
        Library = nullptr;
    }
}

void ReadOperatorDevicePresence(bool panelEnabled)
{
    // The order matters: the status entry is called last, once it is known to be bound. Unlike the
    // keyboards, the panel has its whole status compared.
    OperatorKeypad.PanelPresent = OperatorKeypad.KeypadPresent && panelEnabled &&
                                  OperatorKeypad.Keypad.VFKBGetStat && OperatorKeypad.Keypad.VFKBGetCmd &&
                                  OperatorKeypad.Keypad.VFKBGetStat() == kPanelConnected;
    ReadKeyboardPresence();
}

void ReadKeyboardPresence()
{
    // A keyboard is used only with all the functions its readers and lamps call.
    OperatorKeypad.Keyboard1Present = OperatorKeypad.KeypadPresent && OperatorKeypad.Keypad.VKKBGetKB &&
                                      OperatorKeypad.Keypad.VKKBPutLedCmd &&
                                      KeyboardConnected(OperatorKeypad.Keypad.VKKBGetStat);
    OperatorKeypad.Keyboard2Present = OperatorKeypad.KeypadPresent && OperatorKeypad.Keypad.VKKB2GetKB &&
                                      OperatorKeypad.Keypad.VKKB2PutLedCmd &&
                                      KeyboardConnected(OperatorKeypad.Keypad.VKKB2GetStat);
}

bool OperatorDevicePresent()
{
    return OperatorKeypad.PanelPresent || OperatorKeypad.Keyboard1Present || OperatorKeypad.Keyboard2Present;
}

void SendPanelCommand(const char* text)
{
    // The presence flag covers only the status and key entries, so the text entry needs its own
    // test.
    if (!OperatorKeypad.PanelPresent || !OperatorKeypad.Keypad.VFKBPutString)
        return;
    const std::lock_guard<std::mutex> hold(PanelLock);
    try {
        OperatorKeypad.Keypad.VFKBPutString(text);
    } catch (...) {
        // The panel misses this command; the next one is sent as usual.
    }
}

void QuietenOperatorDevices()
{
    // This has to run while the driver is still bound; after unloading, the flags are off and
    // nothing would be sent.
    SendPanelCommand("A01,010");
    if (OperatorKeypad.Vnn3Enabled)
        OperatorKeypad.Keypad.VNN3PutCmd(2);
    SendPanelCommand("A02,6,1");
}

void BlankKeyboardLamps()
{
    // A keyboard counts as present only when its lamp entry is bound, so the flag alone protects
    // this call.
    if (OperatorKeypad.Keyboard1Present)
        OperatorKeypad.Keypad.VKKBPutLedCmd(0);
    if (OperatorKeypad.Keyboard2Present)
        OperatorKeypad.Keypad.VKKB2PutLedCmd(0);
    OperatorKeypad.Keyboard1LedMask = OperatorKeypad.Keyboard2LedMask = 0;
}

void PanelClickTiming()
{
    // A tap is counted when the guard runs out, not when the key is pressed. With the guard at 15
    // that is the 15th tick, or 300 ms. The window is refilled to 25 on each guarded tick and
    // loses one below in the same tick, so 24 further ticks without a key clear the tap count.
    if (OperatorKeypad.PanelKeyGuard > 0) {
        --OperatorKeypad.PanelKeyGuard;
        OperatorKeypad.PanelTapWindow = kPanelTapWindowTicks;
        if (OperatorKeypad.PanelKeyGuard == 0) {
            // Text entry steps to the next letter with each tap, waypoint-table entry goes
            // straight to 2, and the other modes leave the count alone.
            if (OperatorKeypad.PanelEntryMode == 2)
                ++OperatorKeypad.PanelTapCount;
            else if (OperatorKeypad.PanelEntryMode == 3)
                OperatorKeypad.PanelTapCount = 2;
        }
    }
    // The first test stops the window at zero, so the count is cleared once, on the tick the
    // window closes.
    if (OperatorKeypad.PanelTapWindow > 0 && --OperatorKeypad.PanelTapWindow == 0)
        OperatorKeypad.PanelTapCount = 0;
}
