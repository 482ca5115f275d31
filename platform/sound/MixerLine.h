// One volume line of the mixer that serves the alert sound device: the master or the wave-output line,
// on an ALSA mixer element, or on the software gain when the device has no mixer. Volumes are on the
// scale 0..kVolumeMax whatever the element's own range.
#pragma once

#include "platform/sound/SoftwareGain.h"

#include <functional>
#include <string>
#include <vector>

struct _snd_mixer;
struct _snd_mixer_elem;

namespace sound {

class MixerLine {
public:
    MixerLine() = default;
    ~MixerLine();
    MixerLine(const MixerLine&) = delete;
    MixerLine& operator=(const MixerLine&) = delete;

    // Opens the mixer of the configured device. False when there is no sound device at all; a device
    // without a mixer opens onto the software gain.
    bool Open();
    // Finds the line; false when the mixer has none of that kind.
    bool FindLine(MixerLineKind kind);
    void Close();

    bool IsSoftware() const { return software_; }
    // The line's volume control: present, usable, and its name ("Master", "PCM", "Software gain").
    bool HasVolumeControl() const { return hasControl_; }
    bool ControlDisabled() const { return disabled_; }
    const std::string& ControlName() const { return controlName_; }
    int Channels() const { return channels_; }
    int Minimum() const { return 0; }
    int Maximum() const { return static_cast<int>(kVolumeMax); }
    int Steps() const { return steps_; }

    // The value of every channel; false when the mixer refuses.
    bool GetVolume(std::vector<std::uint32_t>* values) const;
    // Every channel to the volume; 0 or the mixer's negative error code.
    int SetVolume(std::uint32_t volume);

    // Changes made elsewhere: the descriptors to watch for readability, and the call that reads the
    // pending events and runs `onChange` for a change of this line. The software gain reports through
    // `onChange` directly.
    void SetChangeHandler(std::function<void()> onChange);
    std::vector<int> PollDescriptors() const;
    void HandleEvents();

private:
    static int ElementCallback(_snd_mixer_elem* elem, unsigned int mask);

    _snd_mixer* mixer_ = nullptr;
    _snd_mixer_elem* element_ = nullptr;
    bool software_ = false;
    MixerLineKind kind_ = MixerLineKind::Master;
    bool hasControl_ = false;
    bool disabled_ = false;
    std::string controlName_;
    int channels_ = 0;
    int steps_ = 0;
    long rawMin_ = 0;
    long rawMax_ = 0;
    int watchId_ = 0;
    std::function<void()> onChange_;
};

} // namespace sound
