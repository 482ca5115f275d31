#include "sensors/OperatorKeypad.h"

#include "platform/devices/KeypadDriver.h"
#include "state/PanelEntryMode.h"

#include <QDir>
#include <QLibrary>

#include <mutex>

OperatorKeypadLibrary Keypad;
bool KeypadPresent = false;
bool Vnn3Enabled = false;
bool PanelPresent = false;
bool Keyboard1Present = false;
bool Keyboard2Present = false;
bool Keyboard1Busy = false;
bool Keyboard2Busy = false;
int Keyboard1LedMask = 0;
int Keyboard2LedMask = 0;
int LastPanelKey = 0;
int PanelKeyGuard = 0;
int PanelTapCount = 0;
int PanelTapWindow = 0;
int KeypadBrilliance = 200;

namespace {

QLibrary* Library = nullptr;
std::mutex PanelLock;

template <class F> void Bind(F& function, const char* name)
{
    function = reinterpret_cast<F>(Library->resolve(name));
}

constexpr int kPanelConnected = 2;
constexpr int kKeyboardConnected = 4;

bool KeyboardConnected(int (*getStat)())
{
    return getStat && (getStat() & 0xFF) == kKeyboardConnected;
}

} // namespace

bool LoadOperatorKeypad(const QString& folder, std::uint16_t devicePort)
{
    UnloadOperatorKeypad();
    devices::KeypadDriverEntries entries;
    if (devicePort != 0 && devices::OpenKeypadDriver(devicePort, &entries)) {
        Keypad = entries;
        KeypadPresent = true;
        Vnn3Enabled = Keypad.VNN3PutCmd != nullptr;
        return true;
    }
    auto* library = new QLibrary(QDir(folder).filePath(QString::fromLatin1(kKeypadLibraryName)));
    if (!library->load()) {
        delete library;
        return false;
    }
    Library = library;
    Bind(Keypad.VFKBGetStat, "_VFKBGetStat");
    Bind(Keypad.VFKBGetCmd, "_VFKBGetCmd");
    Bind(Keypad.VFKBPutString, "_VFKBPutString");
    Bind(Keypad.VKKBGetStat, "_VKKBGetStat");
    Bind(Keypad.VKKBGetKB, "_VKKBGetKB");
    Bind(Keypad.VKKBPutLedCmd, "_VKKBPutLedCmd");
    Bind(Keypad.VKKBGetLED, "_VKKBGetLED");
    Bind(Keypad.VKKB2GetStat, "_VKKB2GetStat");
    Bind(Keypad.VKKB2GetKB, "_VKKB2GetKB");
    Bind(Keypad.VKKB2PutLedCmd, "_VKKB2PutLedCmd");
    Bind(Keypad.VKKB2GetLED, "_VKKB2GetLED");
    Bind(Keypad.VNN3GetStat, "_VNN3GetStat");
    Bind(Keypad.VNN3GetError, "_VNN3GetError");
    Bind(Keypad.VNN3PutCmd, "_VNN3PutCmd");
    Bind(Keypad.VNN3GetFOVPT, "_VNN3GetFOVPT");
    Bind(Keypad.VNN3PutTP, "_VNN3PutTP");
    Bind(Keypad.VNN3PutCurOBJ, "_VNN3PutCurOBJ");
    Bind(Keypad.VNN3SetResetPan, "_VNN3SetResetPan");
    KeypadPresent = true;
    Vnn3Enabled = Keypad.VNN3PutCmd != nullptr;
    return true;
}

void UnloadOperatorKeypad()
{
    PanelPresent = Keyboard1Present = Keyboard2Present = false;
    KeypadPresent = false;
    Vnn3Enabled = false;
    Keypad = OperatorKeypadLibrary{};
    devices::CloseKeypadDriver();
    if (Library) {
        Library->unload();
        delete Library;
        Library = nullptr;
    }
}

void ReadOperatorDevicePresence(bool panelEnabled)
{
    PanelPresent = KeypadPresent && panelEnabled && Keypad.VFKBGetStat && Keypad.VFKBGetCmd &&
                   Keypad.VFKBGetStat() == kPanelConnected;
    ReadKeyboardPresence();
}

void ReadKeyboardPresence()
{
    // A keyboard is used only with all the functions its readers and lamps call.
    Keyboard1Present =
        KeypadPresent && Keypad.VKKBGetKB && Keypad.VKKBPutLedCmd && KeyboardConnected(Keypad.VKKBGetStat);
    Keyboard2Present =
        KeypadPresent && Keypad.VKKB2GetKB && Keypad.VKKB2PutLedCmd && KeyboardConnected(Keypad.VKKB2GetStat);
}

bool OperatorDevicePresent()
{
    return PanelPresent || Keyboard1Present || Keyboard2Present;
}

void SendPanelCommand(const char* text)
{
    if (!PanelPresent || !Keypad.VFKBPutString)
        return;
    const std::lock_guard<std::mutex> hold(PanelLock);
    try {
        Keypad.VFKBPutString(text);
    } catch (...) {
        // The panel misses this command; the next one is sent as usual.
    }
}

void StopOperatorDevices()
{
    if (Keyboard1Present)
        Keypad.VKKBPutLedCmd(0);
    if (Keyboard2Present)
        Keypad.VKKB2PutLedCmd(0);
    Keyboard1LedMask = Keyboard2LedMask = 0;
    if (Vnn3Enabled)
        Keypad.VNN3PutCmd(2);
    SendPanelCommand("A01,010");
    SendPanelCommand("A02,6,1");
}

void PanelClickTiming()
{
    if (PanelKeyGuard > 0) {
        --PanelKeyGuard;
        PanelTapWindow = kPanelTapWindowTicks;
        if (PanelKeyGuard == 0) {
            if (PanelEntryMode == 2)
                ++PanelTapCount;
            else if (PanelEntryMode == 3)
                PanelTapCount = 2;
        }
    }
    if (PanelTapWindow > 0 && --PanelTapWindow == 0)
        PanelTapCount = 0;
}
