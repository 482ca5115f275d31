// QSerialPort line: configuration and input through Qt, writes and line signals on the descriptor.
#include "platform/serial/QtSerialLine.h"

#include <QSerialPort>

#include <cerrno>
#include <cstring>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Opens and configures a device through QSerialPort, then keeps its descriptor in the atomic fd_,
// which Write, SetBreak and SetDtr use without touching the Qt object. Reads, status and purges go
// through port_. Open publishes fd_ only once configuration has succeeded, and Close sets it to -1
// before the port goes, so fd_ alone decides IsOpen.
QtSerialLine::QtSerialLine() = default;

QtSerialLine::~QtSerialLine()
{
    Close();
}

bool QtSerialLine::Open(const std::string& device, int baudRate)
{
    // Dropping the earlier port first means a failed Open leaves the line closed, not still on the
    // old device.
    Close();
    errorText_.clear();
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(QString::fromStdString(device));
    if (!port->open(QIODevice::ReadWrite)) {
        errorText_ = port->errorString().toStdString();
        return false;
    }
    const bool configured = port->setBaudRate(baudRate) && port->setDataBits(QSerialPort::Data8) &&
                            port->setParity(QSerialPort::NoParity) &&
                            port->setStopBits(QSerialPort::OneStop) &&
                            port->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        errorText_ = port->errorString().toStdString();
        port->close();
        return false;
    }
    port->setReadBufferSize(kInputQueueSize);
    port_ = std::move(port);
    fd_ = static_cast<int>(port_->handle());
    haveCounters_ = false;
    // Stores the driver's running counters as the baseline; with haveCounters_ just cleared,
    // errors from before this open are not reported.
    TakeLineErrors(); // start counting from now
    return true;
}

void QtSerialLine::Close()
{
    fd_ = -1;
    if (port_) {
        port_->close();
        port_.reset();
    }
}

bool QtSerialLine::IsOpen() const
{
    return fd_ >= 0;
}

std::int64_t QtSerialLine::Write(const char* data, std::size_t size)
{
    const int fd = fd_;
    if (fd < 0)
        return -1;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A failure part-way reports what went out: 100 of 300 bytes and then an error gives 100,
        // and the next call meets the error.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return done > 0 ? static_cast<std::int64_t>(done) : -1;
        // The output queue is full: wait until the device takes more, but not for ever.
        pollfd p{fd, POLLOUT, 0};
        int r;
        do {
            // The limit applies to each wait, not the whole write, so a slow device that keeps
            // taking bytes can exceed it in total. On a stall the short count, possibly 0, is
            // returned.
            r = ::poll(&p, 1, kWriteStallMs);
        } while (r < 0 && errno == EINTR);
        if (r <= 0)
            break;
    }
    return static_cast<std::int64_t>(done);
}

std::uint32_t QtSerialLine::TakeLineErrors()
{
    const int fd = fd_;
    serial_icounter_struct counters{};
    if (fd < 0 || ::ioctl(fd, TIOCGICOUNT, &counters) != 0)
        return 0; // a device without error counters (a pseudo-terminal) reports none
    std::uint32_t errors = 0;
    // The counters only accumulate, so a difference from the stored value marks a new error.
    // Parity going from 3 to 5 sets its bit once, and the next call reports nothing unless it
    // moves again.
    if (haveCounters_) {
        if (counters.buf_overrun != bufOverrun_)
            errors |= kLineErrorRxOverflow;
        if (counters.overrun != overrun_)
            errors |= kLineErrorOverrun;
        if (counters.parity != parity_)
            errors |= kLineErrorParity;
        if (counters.frame != frame_)
            errors |= kLineErrorFrame;
        if (counters.brk != brk_)
            errors |= kLineErrorBreak;
    }
    haveCounters_ = true;
    bufOverrun_ = counters.buf_overrun;
    overrun_ = counters.overrun;
    parity_ = counters.parity;
    frame_ = counters.frame;
    brk_ = counters.brk;
    return errors;
}

SerialLineStatus QtSerialLine::TakeStatus()
{
    SerialLineStatus status;
    if (!port_ || fd_ < 0)
        return status;
    // Without an event loop nothing moves the driver's bytes into the port's buffer: look once now.
    port_->waitForReadyRead(0);
    status.errors = TakeLineErrors();
    status.bytesWaiting = static_cast<std::uint32_t>(port_->bytesAvailable());
    return status;
}

std::int64_t QtSerialLine::Read(char* data, std::size_t maxSize)
{
    if (!port_ || fd_ < 0)
        return -1;
    // Polls the driver only when Qt's buffer is empty; the zero timeout keeps the call from
    // blocking.
    if (port_->bytesAvailable() == 0)
        port_->waitForReadyRead(0);
    return port_->read(data, static_cast<qint64>(maxSize));
}

void QtSerialLine::Purge()
{
    if (port_)
        port_->clear(QSerialPort::AllDirections);
}

void QtSerialLine::PurgeInput()
{
    if (port_)
        port_->clear(QSerialPort::Input);
}

bool QtSerialLine::SetBreak(bool on)
{
    const int fd = fd_;
    return fd >= 0 && ::ioctl(fd, on ? TIOCSBRK : TIOCCBRK) == 0;
}

bool QtSerialLine::SetDtr(bool on)
{
    const int fd = fd_;
    int bits = TIOCM_DTR;
    // TIOCMBIS and TIOCMBIC change just the bits given in the mask, so RTS keeps its state.
    return fd >= 0 && ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}
