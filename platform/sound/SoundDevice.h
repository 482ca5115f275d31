// Which ALSA devices the sound layer uses, and its log.
#pragma once

#include <string>

namespace sound {

// The PCM device alert sounds play on: the environment variable CORVI3_SOUND_DEVICE, else "default".
// Any ALSA PCM name works, also a file output such as "file:'/tmp/out.raw',raw".
std::string SoundDeviceName();

// The control device whose mixer elements set the volumes: CORVI3_SOUND_MIXER, else "default". Empty or
// "none" means no mixer: the volumes become a gain applied to the samples.
std::string SoundMixerName();

// True when the PCM device opens for playback (it is closed again at once).
bool SoundDeviceAvailable();

// Writes one line of the layer to the program's debug output.
void SoundLog(const std::string& text);

// Keeps ALSA's own error printing off stderr; the layer reports what matters itself. Idempotent.
void QuietAlsaErrors();

} // namespace sound
