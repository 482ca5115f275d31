// Recording serial line.
#include "platform/serial/RecordingSerialLine.h"

// Passes calls to an optional inner line and notes them for later inspection. Without an inner
// line, Write appends to written_ while open and Read returns 0. The mutex guards the recorded
// fields but is not held during inner calls, so a slow device does not block the query methods,
// which return copies.
RecordingSerialLine::RecordingSerialLine(std::unique_ptr<SerialLine> inner) : inner_(std::move(inner)) {}

bool RecordingSerialLine::Open(const std::string& device, int baudRate)
{
    const bool ok = inner_ ? inner_->Open(device, baudRate) : true;
    std::lock_guard guard(mutex_);
    device_ = device;
    baudRate_ = baudRate;
    // Device and rate are noted even when the inner line fails to open; only open_ reflects the
    // outcome, and without an inner line it is always true.
    open_ = ok;
    return ok;
}

void RecordingSerialLine::Close()
{
    if (inner_)
        inner_->Close();
    std::lock_guard guard(mutex_);
    open_ = false;
}

bool RecordingSerialLine::IsOpen() const
{
    std::lock_guard guard(mutex_);
    return open_;
}

std::string RecordingSerialLine::ErrorText() const
{
    return inner_ ? inner_->ErrorText() : std::string();
}

std::int64_t RecordingSerialLine::Write(const char* data, std::size_t size)
{
    // With an inner line the bytes are not recorded, so Written() stays empty.
    if (inner_)
        return inner_->Write(data, size);
    std::lock_guard guard(mutex_);
    if (!open_)
        return -1;
    // Nothing clears this text, so it runs on across Close and a later Open.
    written_.append(data, size);
    return static_cast<std::int64_t>(size);
}

SerialLineStatus RecordingSerialLine::TakeStatus()
{
    return inner_ ? inner_->TakeStatus() : SerialLineStatus{};
}

std::int64_t RecordingSerialLine::Read(char* data, std::size_t maxSize)
{
    return inner_ ? inner_->Read(data, maxSize) : 0;
}

void RecordingSerialLine::Purge()
{
    if (inner_)
        inner_->Purge();
    std::lock_guard guard(mutex_);
    ++purges_;
}

void RecordingSerialLine::PurgeInput()
{
    if (inner_)
        inner_->PurgeInput();
    std::lock_guard guard(mutex_);
    ++inputPurges_;
}

bool RecordingSerialLine::SetBreak(bool on)
{
    if (inner_)
        inner_->SetBreak(on); // a pseudo-terminal may refuse; the call is what counts here
    std::lock_guard guard(mutex_);
    // Repeated calls with the same state are each kept, in call order.
    signals_.push_back({LineSignal::Break, on});
    return true;
}

bool RecordingSerialLine::SetDtr(bool on)
{
    if (inner_)
        inner_->SetDtr(on);
    std::lock_guard guard(mutex_);
    signals_.push_back({LineSignal::Dtr, on});
    return true;
}

std::string RecordingSerialLine::Device() const
{
    std::lock_guard guard(mutex_);
    return device_;
}

int RecordingSerialLine::BaudRate() const
{
    std::lock_guard guard(mutex_);
    return baudRate_;
}

std::vector<LineSignalCall> RecordingSerialLine::Signals() const
{
    std::lock_guard guard(mutex_);
    return signals_;
}

std::string RecordingSerialLine::Written() const
{
    std::lock_guard guard(mutex_);
    return written_;
}

int RecordingSerialLine::PurgeCount() const
{
    std::lock_guard guard(mutex_);
    return purges_;
}

int RecordingSerialLine::InputPurgeCount() const
{
    std::lock_guard guard(mutex_);
    return inputPurges_;
}

bool RecordingSerialLine::BreakOn() const
{
    std::lock_guard guard(mutex_);
    // Searches from the newest call back. After Break on, Dtr on, Break off, the first Break met
    // is the off, so the result is false.
    for (auto it = signals_.rbegin(); it != signals_.rend(); ++it)
        if (it->signal == LineSignal::Break)
            return it->on;
    return false;
}

bool RecordingSerialLine::DtrOn() const
{
    std::lock_guard guard(mutex_);
    // Same backward search as BreakOn, skipping Break entries.
    for (auto it = signals_.rbegin(); it != signals_.rend(); ++it)
        if (it->signal == LineSignal::Dtr)
            return it->on;
    return false;
}
