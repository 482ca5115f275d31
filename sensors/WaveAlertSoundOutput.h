// The alert sound output of the running program: wave files of the program folder played through the
// sound layer. This system has no operator keyboard sounder, and the monitor thread notes warning repeats
// with the alert manager itself.
#pragma once

#include "platform/sound/WavePlayer.h"
#include "sensors/AlertSoundOutput.h"

class WaveAlertSoundOutput final : public AlertSoundOutput {
public:
    void PlayWave(const std::string& fileName) override;
    void StopWave() override { player_.Stop(); }
    bool OperatorKeyboardPresent() override { return false; }
    void SendPanelCommand(const std::string&) override {}
    void NoteWarningRepeat() override {}

    sound::WavePlayer& Player() { return player_; }

private:
    sound::WavePlayer player_;
};

// Installs a new wave output as the alert sound output; the start-up calls it before the output threads
// start.
void InstallWaveAlertSoundOutput();
