// Which ALSA devices the sound layer uses, and its log.
#include "platform/sound/SoundDevice.h"

#include <QByteArray>
#include <QDebug>
#include <QString>

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <mutex>

namespace sound {

namespace {

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// A variable that is set but empty gives an empty string, not the fallback. SoundDeviceName turns
// that back into "default", while SoundMixerName passes it on as "no mixer".
std::string Setting(const char* variable, const char* fallback)
{
    if (!qEnvironmentVariableIsSet(variable))
        return fallback;
    return qgetenv(variable).toStdString();
}

} // namespace

std::string SoundDeviceName()
{
    std::string name = Setting("CORVI3_SOUND_DEVICE", "default");
    return name.empty() ? std::string("default") : name;
}

std::string SoundMixerName()
{
    std::string name = Setting("CORVI3_SOUND_MIXER", "default");
    return name == "none" ? std::string() : name;
}

bool SoundDeviceAvailable()
{
    QuietAlsaErrors();
    snd_pcm_t* pcm = nullptr;
    // Opened non-blocking, so a device in use makes the probe fail at once instead of waiting for
    // it.
    if (snd_pcm_open(&pcm, SoundDeviceName().c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    snd_pcm_close(pcm);
    return true;
}

void SoundLog(const std::string& text)
{
    // Without noquote, QDebug would put the string in quotes and escape it.
    qDebug().noquote() << QString::fromStdString(text);
}

void QuietAlsaErrors()
{
    static std::once_flag once;
    // The handler is global to ALSA in the process; call_once lets several threads get here
    // together.
    std::call_once(once, [] { snd_lib_error_set_handler(&SilentAlsaError); });
}

} // namespace sound
