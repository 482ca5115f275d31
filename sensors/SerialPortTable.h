// The twelve serial ports COM1..COM12: their lines and write locks, the checksum step of every output
// sentence, and the break and DTR signals that stand in for relay contacts.
#pragma once

#include "platform/serial/SerialLine.h"
#include "platform/sys/CriticalSection.h"
#include "sensors/ComPortDevice.h"
#include "sensors/SentenceSource.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

constexpr int kComReceiveBufferSize = 1036;
// "No port" for the 0-based port bytes (port_alarm).
constexpr std::uint8_t kNoPortIndex = 255;

// Sensor-port roles (entries of SetupParameters.sensor_port) that the output side writes to.
constexpr int kGgaOutputPortSlot = 19;    // position and time for the IEC 62065 autopilot
constexpr int kNavtexPortSlot = 25;       // "Navtex"
constexpr int kCameraPortSlot = 26;       // "Camera"
constexpr int kControlUnitPortSlot = 27;  // "Control unit": driven by the keypad library, never opened here
constexpr int kTrackControlPortSlot = 28; // "Trackcontrol"
constexpr int kMonitorPortSlot = 29;      // "Monitor ctrl."

// The serial ports; the arrays are indexed by port index 0..11 (COM1..COM12).
struct SerialPortTable {
    // The open line of the port; null when closed or when opening failed. Changed only under the lock.
    std::atomic<SerialLine*> handle[kComPortCount] = {};
    // Write lock of the port, held for one read or one write call. The locks live as long as the table,
    // so a writer never waits on a lock that closing has freed.
    CriticalSection lock[kComPortCount];
    // The port is read as an input by the input cycle (see SetComPortInput).
    std::atomic<bool> open[kComPortCount] = {};
    // Input bytes of the last read.
    char receiveBuffer[kComPortCount][kComReceiveBufferSize] = {};

    // Serialises the sentences that go to the TCP sentence clients and to the proprietary port. Taken
    // before that port's own lock when both are held. Lives for the whole run.
    CriticalSection OutputLock;
    // DTR pulse of the alarm line in main-cycle ticks (100 ms); -1 idle.
    std::atomic<int> AlarmLinePulseCountdown{-1};
    // Port indexes that input handling learns from received sentences; -1 unknown.
    std::atomic<int> RadarTargetPortIndex{-1};
    std::atomic<int> NavtexReceiverPortIndex{-1};
};

extern SerialPortTable SerialPorts;

// The alarm line's DTR pulse, in main-cycle ticks.
constexpr int kAlarmLinePulseTicks = 25;

// Opens and configures port index 0..11 (8 data bits, no parity, one stop bit, no flow control, the baud
// rate of its code). A code outside 1..4 is set to 1 in the settings; the monitor-forward port takes the
// monitor port's code. True when the port is open. A device that cannot be opened is logged and leaves a
// null handle. An index outside 0..11 gives false and changes nothing.
bool OpenComPort(int index);

// Closes all twelve ports: purges and closes each line and clears the open flags (the input cycle stops
// reading them). Also forgets the radar-target and NAVTEX receiver ports learned from input.
void CloseComPorts();

// Sets the open flag of port index 0..11: while it is set the input cycle reads the port (the port is
// registered as its sentence byte source).
void SetComPortInput(int index, bool on);

// Writes the whole buffer to port index 0..11 under the port's lock. False when the port has no line.
bool WriteComPort(int index, const char* data, std::size_t size);
bool WriteComPort(int index, const std::string& text);

// The port's line status (bytes waiting, line errors since the last call), its received bytes and the
// purge of its queues (both, or the input only), for the input cycle. Status and reads are taken under
// the port's lock.
SerialLineStatus ComPortStatus(int index);
int ReadComPortBytes(int index, char* buffer, int size);
void PurgeComPort(int index);
void PurgeComPortInput(int index);

// True when port index 0..11 has a line.
bool ComPortHasHandle(int index);
// True when the 1-based port number (1..12) has a line.
bool ComPortNumberHasHandle(int port);
// The COM port (1..12) of a sensor-port role, 0 when the role has no serial port.
int ComPortOfSlot(int slot);

// The break state and DTR of port index 0..11, as they are. False when the port has no line or the device
// refused.
bool SetComPortBreak(int index, bool on);
bool SetComPortDtr(int index, bool on);

// Break on port index 0..11 (255 none) for the alarm relay: nothing when the port has no line or
// alarm_com_type is not 0.
void SetPortBreak(std::uint8_t index, bool on);

// DTR of port_alarm: nothing when it is 255, has no line, or alarm_com_type is not 0. On raises DTR and
// (re)starts the 2.5 s pulse; off drops it.
void SetAlarmLineDtr(bool on);

// The main cycle's look at the pulse: while the countdown is 0 or more it is decremented, and when it
// reaches exactly 0 DTR of the alarm line drops.
void StepAlarmLinePulse();

// The start-up opening of the ports: every port that is read as an input, has output bits, or is the
// BNWAS, VDR, INS or monitor-forward port is opened (the "Control unit" port stays closed) and its result
// becomes its open flag; `status` gets "Open Comport %d" before each, `failure` the port number of each
// port that failed. Then a digital BNWAS port is kept open for its signals but not read.
void OpenConfiguredComPorts(const std::function<void(const std::string&)>& status,
                            const std::function<void(int port)>& failure);
