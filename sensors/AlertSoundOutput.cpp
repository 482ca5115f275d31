// Alert sound output and its recording stand-in.
#include "sensors/AlertSoundOutput.h"

namespace {

std::mutex outputMutex;
std::shared_ptr<AlertSoundOutput>& Installed()
{
    // Never destroyed: the output threads may still read it while the process exits.
    static auto* output =
        new std::shared_ptr<AlertSoundOutput>(std::make_shared<RecordingAlertSoundOutput>());
    return *output;
}

} // namespace

std::vector<std::string> RecordingAlertSoundOutput::Calls() const
{
    std::lock_guard guard(mutex_);
    return calls_;
}

void RecordingAlertSoundOutput::Clear()
{
    std::lock_guard guard(mutex_);
    calls_.clear();
}

void RecordingAlertSoundOutput::Record(std::string call)
{
    std::lock_guard guard(mutex_);
    if (calls_.size() >= kMaxCalls)
        calls_.erase(calls_.begin());
    calls_.push_back(std::move(call));
}

std::shared_ptr<AlertSoundOutput> AlertSounds()
{
    std::lock_guard guard(outputMutex);
    return Installed();
}

void SetAlertSoundOutput(std::shared_ptr<AlertSoundOutput> output)
{
    std::lock_guard guard(outputMutex);
    Installed() = output ? std::move(output) : std::make_shared<RecordingAlertSoundOutput>();
}
