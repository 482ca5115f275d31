// Serial port table, checksum step and line signals.
#include "sensors/SerialPortTable.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "sensors/OutputSettings.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorLog.h"
#include "sensors/SentenceByteSource.h"
#include "state/SetupParameters.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

// Holds the lines of the twelve COM ports and runs every read, write, purge and signal under the
// port's own lock, so a line cannot be deleted during a call. OpenComPort prepares a line before
// putting it in the table, and DropLine takes it out and deletes it. Whether a port is read is
// separate: SetComPortInput sets the flag and registers the byte source, so a port can be open for
// output or signals alone. The alarm pulse ends only if StepAlarmLinePulse keeps being called.
SerialPortTable SerialPorts;

namespace {

bool ValidIndex(int index)
{
    return index >= 0 && index < kComPortCount;
}

// A port as the input cycle reads it. The reads take the port's lock themselves, so the source offers the
// reader no lock of its own.
class ComPortByteSource final : public ISentenceByteSource {
public:
    int index = 0;
    CommStatus GetCommStatus() override
    {
        const SerialLineStatus status = ComPortStatus(index);
        return {status.errors, static_cast<int>(status.bytesWaiting)};
    }
    int ReadBytes(char* buffer, int count) override { return ReadComPortBytes(index, buffer, count); }
    void PurgeInput() override { PurgeComPortInput(index); }
    std::mutex* WriteLock() override { return nullptr; }
};

ComPortByteSource* ByteSource(int index)
{
    // Static, so a pointer handed to SetSentenceByteSource stays valid after the port is closed.
    static ComPortByteSource sources[kComPortCount];
    sources[index].index = index;
    return &sources[index];
}

// Takes the line out of the table and closes it; the caller holds the port's lock.
void DropLine(int index, bool purge)
{
    // The table holds a raw owning pointer; moving it into a unique_ptr deletes the line on
    // return, while the caller's lock still keeps others out.
    std::unique_ptr<SerialLine> line(SerialPorts.handle[index].exchange(nullptr));
    if (!line)
        return;
    if (purge)
        line->Purge();
    line->Close();
}

} // namespace

bool OpenComPort(int index)
{
    if (!ValidIndex(index))
        return false;
    {
        // The old line is closed before the device is opened again. The lock is released for the
        // opening itself, and calls made meanwhile find a null handle and treat the port as
        // closed.
        ScopedLock guard(SerialPorts.lock[index]);
        DropLine(index, false); // opening again replaces the line
    }

    const std::string device = ComPortDevicePath(index);
    // A reference, so both the correction to 1 and the monitor's code below are written back to
    // the settings.
    std::uint8_t& code = SetupParameters.port_baud[index];
    if (code < 1 || code > 4)
        code = 1;
    const int monitorPort = SetupParameters.sensor_port[kMonitorPortSlot];
    // The second monitor controller talks at the monitor's rate.
    if (SensorInputSettings.monitor_forward_port == index + 1 && monitorPort >= 1 &&
        monitorPort <= kComPortCount)
        code = SetupParameters.port_baud[monitorPort - 1];
    const int baud = BaudRateOfCode(code);

    std::unique_ptr<SerialLine> line = CreateSerialLine();
    if (!line->Open(device, baud)) {
        char text[512];
        std::snprintf(text, sizeof text, "<OpenComPort> COM%d: cannot open %s: %s", index + 1, device.c_str(),
                      line->ErrorText().c_str());
        SensorLog(text);
        return false;
    }
    // The relay contacts start released.
    if (index == SetupParameters.port_alarm && SetupParameters.alarm_com_type == 0)
        line->SetDtr(false);
    // fitness_alarm_port counts from 1 while port_alarm above counts from 0. Both signals are set
    // before the line enters the table, so no other call can reach it earlier.
    if (index + 1 == SetupParameters.fitness_alarm_port && OutputSettings.FitnessAlarmMode == 0)
        line->SetDtr(false);

    ScopedLock guard(SerialPorts.lock[index]);
    // Ownership passes to the table here; DropLine takes it back.
    SerialPorts.handle[index] = line.release();
    return true;
}

void CloseComPorts()
{
    SerialPorts.RadarTargetPortIndex = -1;
    SerialPorts.NavtexReceiverPortIndex = -1;
    for (int i = 0; i < kComPortCount; ++i) {
        // Input is switched off first, so the port is no longer registered for reading when its
        // line goes.
        SetComPortInput(i, false);
        ScopedLock guard(SerialPorts.lock[i]);
        DropLine(i, true);
    }
}

void SetComPortInput(int index, bool on)
{
    if (!ValidIndex(index))
        return;
    // Does not look for a line: a port switched on without one reports an empty status and reads 0
    // bytes.
    SerialPorts.open[index] = on;
    SetSentenceByteSource(index, on ? ByteSource(index) : nullptr);
}

bool WriteComPort(int index, const char* data, std::size_t size)
{
    if (!ValidIndex(index))
        return false;
    ScopedLock guard(SerialPorts.lock[index]);
    SerialLine* line = SerialPorts.handle[index];
    if (!line)
        return false;
    line->Write(data, size); // the count written is not looked at
    return true;
}

bool WriteComPort(int index, const std::string& text)
{
    return WriteComPort(index, text.data(), text.size());
}

SerialLineStatus ComPortStatus(int index)
{
    if (!ValidIndex(index))
        return {};
    ScopedLock guard(SerialPorts.lock[index]);
    SerialLine* line = SerialPorts.handle[index];
    // Taking the status also resets the line errors, so a second caller would take them away from
    // the input cycle.
    return line ? line->TakeStatus() : SerialLineStatus{};
}

int ReadComPortBytes(int index, char* buffer, int size)
{
    if (!ValidIndex(index) || size <= 0)
        return 0;
    ScopedLock guard(SerialPorts.lock[index]);
    SerialLine* line = SerialPorts.handle[index];
    if (!line)
        return 0;
    const std::int64_t n = line->Read(buffer, static_cast<std::size_t>(size));
    // A failed read looks like an empty one; errors show up only through the status.
    return n > 0 ? static_cast<int>(n) : 0;
}

void PurgeComPort(int index)
{
    if (!ValidIndex(index))
        return;
    ScopedLock guard(SerialPorts.lock[index]);
    if (SerialLine* line = SerialPorts.handle[index])
        line->Purge();
}

void PurgeComPortInput(int index)
{
    if (!ValidIndex(index))
        return;
    ScopedLock guard(SerialPorts.lock[index]);
    if (SerialLine* line = SerialPorts.handle[index])
        line->PurgeInput();
}

bool ComPortHasHandle(int index)
{
    // Reads the atomic pointer without the lock, so the answer can be outdated at once. The
    // functions that use the line check it again under the lock.
    return ValidIndex(index) && SerialPorts.handle[index].load() != nullptr;
}

bool ComPortNumberHasHandle(int port)
{
    // Port 0, meaning none, becomes index -1 and gives false.
    return ComPortHasHandle(port - 1);
}

int ComPortOfSlot(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(sizeof SetupParameters.sensor_port))
        return 0;
    const int port = SetupParameters.sensor_port[slot];
    // A role may also be fed by another source: the stored value 13 is the first LAN input and
    // gives 0 here.
    return port >= 1 && port <= kComPortCount ? port : 0;
}

// The lock only keeps the line alive across the call; signals do not wait for anything else.
bool SetComPortBreak(int index, bool on)
{
    if (!ValidIndex(index))
        return false;
    ScopedLock guard(SerialPorts.lock[index]);
    SerialLine* line = SerialPorts.handle[index];
    return line && line->SetBreak(on);
}

bool SetComPortDtr(int index, bool on)
{
    if (!ValidIndex(index))
        return false;
    ScopedLock guard(SerialPorts.lock[index]);
    SerialLine* line = SerialPorts.handle[index];
    return line && line->SetDtr(on);
}

void SetPortBreak(std::uint8_t index, bool on)
{
    if (index == kNoPortIndex || !ComPortHasHandle(index) || SetupParameters.alarm_com_type != 0)
        return;
    SetComPortBreak(index, on);
}

void SetAlarmLineDtr(bool on)
{
    const std::uint8_t index = SetupParameters.port_alarm;
    if (index == kNoPortIndex || !ComPortHasHandle(index) || SetupParameters.alarm_com_type != 0)
        return;
    if (on) {
        SetComPortDtr(index, true);
        // Raising the line again during a pulse starts the full count anew. Dropping it leaves the
        // countdown running, which only repeats the drop later.
        SerialPorts.AlarmLinePulseCountdown = kAlarmLinePulseTicks;
    } else {
        SetComPortDtr(index, false);
    }
}

void StepAlarmLinePulse()
{
    if (SerialPorts.AlarmLinePulseCountdown < 0)
        return;
    // Set to 25, the count reaches 0 on the 25th call and drops DTR. The next call takes it from 0
    // to -1, which is idle, without dropping it again.
    if (--SerialPorts.AlarmLinePulseCountdown == 0)
        SetAlarmLineDtr(false);
}

void OpenConfiguredComPorts(const std::function<void(const std::string&)>& status,
                            const std::function<void(int port)>& failure)
{
    for (int i = 0; i < kComPortCount; ++i) {
        SetComPortInput(i, false);
        const int port = i + 1;
        const bool needed =
            SetupParameters.port_active[i] != 0 || (SetupParameters.port_xmit[i] & 0xFF) != 0 ||
            SetupParameters.fitness_alarm_port == port || OutputSettings.VdrPort == port ||
            SensorInputSettings.ins_port == port || SensorInputSettings.monitor_forward_port == port;
        if (!needed)
            continue;
        char text[32];
        std::snprintf(text, sizeof text, "Open Comport %d", port);
        if (status)
            status(text);
        if (SetupParameters.sensor_port[kControlUnitPortSlot] == port)
            continue;
        const bool opened = OpenComPort(i);
        // A failed port stays unregistered, and the loop goes on with the others.
        SetComPortInput(i, opened);
        if (!opened && failure)
            failure(port);
    }
    const int bnwas = SetupParameters.fitness_alarm_port;
    // Has to follow the loop, which has just switched this port on for input; its line stays in
    // the table for the signals.
    if (bnwas >= 1 && bnwas <= kComPortCount && OutputSettings.FitnessAlarmMode == 0)
        SetComPortInput(bnwas - 1, false); // open for its signals, not read
}
