// Our operator keypad driver: the operator panel (keys and knobs), the two operator keyboards with lamps
// and the pan/tilt camera controller, reached over a DeviceLink. The entries have the driver's calling
// shapes so the program binds them like the library's; each answers from the state the device last sent.
//
// Device to program, one or more lines a datagram: "PANEL s" panel status; "CMD w" a panel command word
// (queued); "KB1 s", "KB2 s" keyboard status (low byte); "KEY1 k", "KEY2 k" a keyboard key code (queued);
// "BUSY1 b", "BUSY2 b"; "CAM s" camera status; "CAMERR e"; "FOVPT f p t" field of view, pan and tilt.
// Program to device: "HELLO" (the device answers with its whole state), "PUT text", "LED1 m", "LED2 m",
// "CAMCMD n", "TP text", "OBJ text1<TAB>text2", "RESETPAN n".
#pragma once

#include <cstdint>

namespace devices {

struct KeypadDriverEntries {
    int (*VFKBGetStat)() = nullptr;
    int (*VFKBGetCmd)() = nullptr;
    void (*VFKBPutString)(const char*) = nullptr;
    int (*VKKBGetStat)() = nullptr;
    int (*VKKBGetKB)() = nullptr;
    void (*VKKBPutLedCmd)(int) = nullptr;
    int (*VKKBGetLED)() = nullptr;
    int (*VKKB2GetStat)() = nullptr;
    int (*VKKB2GetKB)() = nullptr;
    void (*VKKB2PutLedCmd)(int) = nullptr;
    int (*VKKB2GetLED)() = nullptr;
    int (*VNN3GetStat)() = nullptr;
    int (*VNN3GetError)() = nullptr;
    void (*VNN3PutCmd)(int) = nullptr;
    int (*VNN3GetFOVPT)(char*) = nullptr;
    void (*VNN3PutTP)(const char*) = nullptr;
    void (*VNN3PutCurOBJ)(const char*, const char*) = nullptr;
    void (*VNN3SetResetPan)(int) = nullptr;
};

// The buffer `VNN3GetFOVPT` writes into holds at least this many bytes.
inline constexpr int kFovPtBufferSize = 64;

// Opens the driver for the device on loopback port `devicePort` and waits briefly for its state; false
// (and nothing bound) when the device does not answer.
bool OpenKeypadDriver(std::uint16_t devicePort, KeypadDriverEntries* entries);
void CloseKeypadDriver();

} // namespace devices
