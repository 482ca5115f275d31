// Where the monitor output thread sends the alert sounds: the PC's wave output, the operator keyboard's
// sounder and the alert manager's repeat mark. The start-up installs the wave output of the sound layer
// (sensors/WaveAlertSoundOutput.h); until then, as in tests that do not start the program, the calls are
// recorded.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AlertSoundOutput {
public:
    virtual ~AlertSoundOutput() = default;
    // Starts playing a wave file of the program folder without waiting for it ("new_alarm.wav").
    virtual void PlayWave(const std::string& fileName) = 0;
    // Stops the wave playing, at once.
    virtual void StopWave() = 0;
    // True when the operator keyboard is there to sound.
    virtual bool OperatorKeyboardPresent() = 0;
    // Sends a text command to the operator panel ("TA,5"), under the operator-panel lock.
    virtual void SendPanelCommand(const std::string& command) = 0;
    // Tells the alert manager that a warning was sounded again.
    virtual void NoteWarningRepeat() = 0;
};

// Keeps the calls as texts: "wave new_alarm.wav", "stop", "panel TA,5", "repeat". Safe from any thread; keeps
// the latest kMaxCalls.
class RecordingAlertSoundOutput final : public AlertSoundOutput {
public:
    static constexpr std::size_t kMaxCalls = 256;
    explicit RecordingAlertSoundOutput(bool keyboardPresent = false) : keyboardPresent_(keyboardPresent) {}

    void PlayWave(const std::string& fileName) override { Record("wave " + fileName); }
    void StopWave() override { Record("stop"); }
    bool OperatorKeyboardPresent() override { return keyboardPresent_; }
    void SendPanelCommand(const std::string& command) override { Record("panel " + command); }
    void NoteWarningRepeat() override { Record("repeat"); }

    std::vector<std::string> Calls() const;
    void Clear();

private:
    void Record(std::string call);
    const bool keyboardPresent_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// The installed output (a recording output without keyboard until one is installed). Install before the
// output threads start; null restores the default.
std::shared_ptr<AlertSoundOutput> AlertSounds();
void SetAlertSoundOutput(std::shared_ptr<AlertSoundOutput> output);
