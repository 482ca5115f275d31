// The byte source of a serial port of the port table.
#include "sensors/SerialPortByteSource.h"

#include "sensors/SerialPortTable.h"

#include <climits>

// Adapts the serial port table to the byte source interface of the sentence input.
// InputByteSourceOf picks the source for a port, and the methods then pass status, reads and
// purges to the table under the port's index. The objects hold nothing but that index, so line
// state and locking stay in the table.
static_assert(kCommRxOverflow == kLineErrorRxOverflow && kCommOverrun == kLineErrorOverrun &&
                  kCommParity == kLineErrorParity && kCommFraming == kLineErrorFrame &&
                  kCommBreak == kLineErrorBreak,
              "the input reads the line errors of the port table by their bits");

CommStatus SerialPortByteSource::GetCommStatus()
{
    const SerialLineStatus s = ComPortStatus(index_);
    CommStatus status;
    status.errors = s.errors;
    // The count is unsigned in the table and int here; anything above INT_MAX is capped so that it
    // cannot turn negative.
    status.waiting =
        s.bytesWaiting > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(s.bytesWaiting);
    return status;
}

int SerialPortByteSource::ReadBytes(char* buffer, int count)
{
    const int n = ReadComPortBytes(index_, buffer, count);
    return n < 0 ? 0 : n;
}

void SerialPortByteSource::PurgeInput()
{
    PurgeComPort(index_);
}

ISentenceByteSource* InputByteSourceOf(int port)
{
    static SerialPortByteSource tablePorts[kComPortCount] = {
        SerialPortByteSource(0), SerialPortByteSource(1), SerialPortByteSource(2),  SerialPortByteSource(3),
        SerialPortByteSource(4), SerialPortByteSource(5), SerialPortByteSource(6),  SerialPortByteSource(7),
        SerialPortByteSource(8), SerialPortByteSource(9), SerialPortByteSource(10), SerialPortByteSource(11)};
    if (port < 0 || port >= kComPortCount)
        return nullptr;
    // A registered source takes precedence, even when the table's port is closed; the open flag
    // only matters without one.
    if (SentenceByteSources[port] != nullptr)
        return SentenceByteSources[port];
    return SerialPorts.open[port] ? &tablePorts[port] : nullptr;
}
