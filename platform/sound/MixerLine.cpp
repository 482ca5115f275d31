// One volume line of the mixer that serves the alert sound device.
#include "platform/sound/MixerLine.h"

#include "platform/sound/SoundDevice.h"

#include <alsa/asoundlib.h>

#include <cmath>

namespace sound {

namespace {

// Element names by line, the usual first.
const char* const kMasterElements[] = {"Master", "Speaker", "Headphone"};
const char* const kWaveElements[] = {"PCM", "Wave"};

// Returns the first listed element that the loaded mixer has at index 0, or null. With no "Master"
// but a "Speaker", the master line is the "Speaker" element. The element belongs to the mixer and
// is gone once that is closed.
snd_mixer_elem_t* FindElement(snd_mixer_t* mixer, MixerLineKind kind)
{
    snd_mixer_selem_id_t* id = nullptr;
    // The id is allocated on this function's stack, so it needs no free; the lambda reuses it for
    // each name.
    snd_mixer_selem_id_alloca(&id);
    auto find = [&](const char* name) {
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, name);
        return snd_mixer_find_selem(mixer, id);
    };
    if (kind == MixerLineKind::Master) {
        for (const char* name : kMasterElements)
            if (snd_mixer_elem_t* e = find(name))
                return e;
    } else {
        for (const char* name : kWaveElements)
            if (snd_mixer_elem_t* e = find(name))
                return e;
    }
    return nullptr;
}

} // namespace

MixerLine::~MixerLine()
{
    Close();
}

bool MixerLine::Open()
{
    // Releases what an earlier Open took, so reopening leaks no mixer and starts from cleared
    // state.
    Close();
    if (!SoundDeviceAvailable())
        return false;
    const std::string name = SoundMixerName();
    if (!name.empty()) {
        snd_mixer_t* mixer = nullptr;
        if (snd_mixer_open(&mixer, 0) == 0) {
            // Elements can be looked up only after attach, register and load, in this order. If
            // one fails, the handle is closed and the software gain takes over, so Open still
            // succeeds. The member is set only for a fully loaded mixer.
            if (snd_mixer_attach(mixer, name.c_str()) == 0 &&
                snd_mixer_selem_register(mixer, nullptr, nullptr) == 0 && snd_mixer_load(mixer) == 0) {
                mixer_ = mixer;
                return true;
            }
            snd_mixer_close(mixer);
        }
    }
    software_ = true;
    return true;
}

// Needs a successful Open first and fails only without one: a mixer that lacks the line still
// gives true, with the software gain behind it.
bool MixerLine::FindLine(MixerLineKind kind)
{
    if (!mixer_ && !software_)
        return false;
    kind_ = kind;
    if (mixer_)
        element_ = FindElement(mixer_, kind);
    if (!element_) {
        // A device whose mixer lacks the line is set through the software gain.
        software_ = true;
        hasControl_ = true;
        controlName_ = "Software gain";
        channels_ = 1;
        // Both ends of 0..65535 count, which makes 65536 steps.
        steps_ = static_cast<int>(kVolumeMax) + 1;
        return true;
    }
    controlName_ = snd_mixer_selem_get_name(element_);
    hasControl_ = snd_mixer_selem_has_playback_volume(element_) != 0;
    disabled_ = snd_mixer_selem_is_active(element_) == 0;
    channels_ = 0;
    for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c)
        if (snd_mixer_selem_has_playback_channel(element_, static_cast<snd_mixer_selem_channel_id_t>(c)))
            ++channels_;
    if (hasControl_) {
        snd_mixer_selem_get_playback_volume_range(element_, &rawMin_, &rawMax_);
        // A raw range of 0..87 gives 88 steps.
        steps_ = static_cast<int>(rawMax_ - rawMin_ + 1);
        // An empty range leaves nothing to set. Clearing the flag makes GetVolume and SetVolume
        // refuse, which keeps GetVolume from dividing by zero.
        if (rawMax_ <= rawMin_)
            hasControl_ = false;
    }
    return true;
}

// The watcher and the element callback hold a pointer to this object, so they are removed first.
// The element must be released before the mixer that owns it is closed. The handler itself is
// kept, but SetChangeHandler has to run again after reopening to register it.
void MixerLine::Close()
{
    if (watchId_) {
        UnwatchSoftwareVolume(watchId_);
        watchId_ = 0;
    }
    if (element_) {
        snd_mixer_elem_set_callback(element_, nullptr);
        element_ = nullptr;
    }
    if (mixer_) {
        snd_mixer_close(mixer_);
        mixer_ = nullptr;
    }
    software_ = hasControl_ = disabled_ = false;
    controlName_.clear();
    channels_ = steps_ = 0;
}

// The software gain gives one value, a mixer element one for each playback channel in channel
// order. If the mixer fails midway, the vector keeps the channels read so far.
bool MixerLine::GetVolume(std::vector<std::uint32_t>* values) const
{
    if (!hasControl_ || !values)
        return false;
    values->clear();
    if (software_) {
        values->push_back(SoftwareVolume(kind_));
        return true;
    }
    for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
        const auto channel = static_cast<snd_mixer_selem_channel_id_t>(c);
        if (!snd_mixer_selem_has_playback_channel(element_, channel))
            continue;
        long raw = 0;
        if (snd_mixer_selem_get_playback_volume(element_, channel, &raw) < 0)
            return false;
        // Maps the raw range onto 0..kVolumeMax: with a range of 0..87, raw 29 becomes 29 * 65535
        // / 87 = 21845.
        const double scaled =
            static_cast<double>(raw - rawMin_) * kVolumeMax / static_cast<double>(rawMax_ - rawMin_);
        values->push_back(static_cast<std::uint32_t>(std::lround(scaled)));
    }
    return !values->empty();
}

int MixerLine::SetVolume(std::uint32_t volume)
{
    if (!hasControl_)
        return -EINVAL;
    if (software_) {
        SetSoftwareVolume(kind_, volume);
        return 0;
    }
    // The inverse of the scaling in GetVolume, rounded to the nearest raw step, so a value may
    // read back changed: on a range of 0..87, 30000 becomes raw 40, which reads back as 30131.
    const long raw = rawMin_ + std::lround(static_cast<double>(volume) *
                                           static_cast<double>(rawMax_ - rawMin_) / kVolumeMax);
    return snd_mixer_selem_set_playback_volume_all(element_, raw);
}

// Call it after FindLine, since what gets registered depends on the line found there.
void MixerLine::SetChangeHandler(std::function<void()> onChange)
{
    onChange_ = std::move(onChange);
    if (software_ && hasControl_ && !watchId_) {
        // Registered once; later calls only replace onChange_, which the lambda looks up each
        // time. Watchers hear about both lines, hence the check of the kind.
        watchId_ = WatchSoftwareVolume([this](MixerLineKind line) {
            if (line == kind_ && onChange_)
                onChange_();
        });
    } else if (element_) {
        // The private pointer goes in before the callback, which needs it to find this object.
        snd_mixer_elem_set_callback_private(element_, this);
        snd_mixer_elem_set_callback(element_, &MixerLine::ElementCallback);
    }
}

// Empty on the software gain, which has nothing to poll.
std::vector<int> MixerLine::PollDescriptors() const
{
    std::vector<int> fds;
    if (!mixer_)
        return fds;
    const int count = snd_mixer_poll_descriptors_count(mixer_);
    if (count <= 0)
        return fds;
    std::vector<pollfd> polls(static_cast<std::size_t>(count));
    const int filled = snd_mixer_poll_descriptors(mixer_, polls.data(), static_cast<unsigned>(count));
    for (int i = 0; i < filled; ++i)
        fds.push_back(polls[static_cast<std::size_t>(i)].fd);
    return fds;
}

void MixerLine::HandleEvents()
{
    // ALSA calls ElementCallback from inside this call, so the handler runs on the caller's
    // thread.
    if (mixer_)
        snd_mixer_handle_events(mixer_);
}

int MixerLine::ElementCallback(snd_mixer_elem_t* elem, unsigned int mask)
{
    // The remove mask has all bits set and would pass the value test too, so it is compared as a
    // whole first.
    if (mask == SND_CTL_EVENT_MASK_REMOVE || !(mask & SND_CTL_EVENT_MASK_VALUE))
        return 0;
    auto* self = static_cast<MixerLine*>(snd_mixer_elem_get_callback_private(elem));
    if (self && self->onChange_)
        self->onChange_();
    return 0;
}

} // namespace sound
