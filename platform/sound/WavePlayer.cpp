// Plays wave files on the alert sound device from a worker thread.
#include "platform/sound/WavePlayer.h"

#include "platform/sound/SoftwareGain.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/WavFile.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace sound {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr unsigned kLatencyUs = 100000; // device buffer
constexpr auto kLead = 200ms;           // how far the writing may run ahead of the sound's own time
constexpr int kDeviceWaitMs = 100;      // one wait for room on the device
// With waits of up to 100 ms each, a device that takes nothing is given up after about two
// seconds.
constexpr int kMaxBusyWaits = 20;

// A missing device is reported once per run, not at every alert.
std::atomic<bool> missingDeviceLogged{false};

// The output vector is reused from chunk to chunk, so its memory is normally allocated once. A
// sample of 10000 at gain 0.25 becomes 2500.
void ScaleInto(const std::int16_t* in, std::size_t count, double gain, std::vector<std::int16_t>& out)
{
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const long v = std::lround(in[i] * gain);
        out[i] = static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L));
    }
}

} // namespace

WavePlayer::WavePlayer()
{
    QuietAlsaErrors();
    // Started in the constructor body, when the mutex and the condition variables that Run uses
    // already exist.
    worker_ = std::thread([this] { Run(); });
}

WavePlayer::~WavePlayer()
{
    {
        std::lock_guard guard(mutex_);
        // The flag also interrupts a sound in progress, so the join does not wait for its end.
        quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void WavePlayer::Play(const std::string& path)
{
    {
        std::lock_guard guard(mutex_);
        // There is one slot, not a queue: a newer path replaces one still waiting, and its
        // presence cuts the sound now playing.
        pending_ = path;
    }
    wake_.notify_all();
}

void WavePlayer::Stop()
{
    {
        std::lock_guard guard(mutex_);
        pending_.reset();
        // Stays set until Run takes the next path, so a Stop while idle does not cut a sound
        // requested later.
        stop_ = true;
    }
    wake_.notify_all();
}

WavePlayer::Status WavePlayer::CurrentStatus() const
{
    std::lock_guard guard(mutex_);
    return status_;
}

bool WavePlayer::WaitFor(const std::function<bool(const Status&)>& done,
                         std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The predicate runs with the mutex held, so it must not call methods of the player that lock
    // it. On a timeout the result is its final answer.
    return changed_.wait_for(lock, timeout, [&] { return done(status_); });
}

// Holds the mutex except while a file plays, so Play, Stop and CurrentStatus get through during
// the sound.
void WavePlayer::Run()
{
    std::unique_lock lock(mutex_);
    while (!quit_) {
        wake_.wait_for(lock, 500ms, [this] { return quit_ || pending_.has_value(); });
        if (quit_)
            break;
        if (!pending_)
            continue;
        const std::string path = *pending_;
        pending_.reset();
        // Cleared under the same lock that takes the path, so a Stop arriving after this point is
        // kept and cuts the new sound.
        stop_ = false;
        lock.unlock();
        PlayFile(path);
        lock.lock();
        // Counts files that could not be read or played as well, so a waiter can rely on it where
        // the started count does not move.
        ++status_.handled;
        changed_.notify_all();
    }
}

bool WavePlayer::Interrupted() const
{
    std::lock_guard guard(mutex_);
    return stop_ || quit_ || pending_.has_value();
}

// True when a stop, a quit or a new path ends the wait early, false when the full time passed.
bool WavePlayer::WaitInterrupted(Clock::duration time)
{
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, time, [this] { return stop_ || quit_ || pending_.has_value(); });
}

void WavePlayer::LogProblem(const std::string& text)
{
    {
        std::lock_guard guard(mutex_);
        // Only a repeat of the latest problem is dropped: A, A, B, A logs A, B, A.
        if (text == lastProblem_)
            return;
        lastProblem_ = text;
    }
    SoundLog(text);
}

void WavePlayer::PlayFile(const std::string& path)
{
    WaveSound wave;
    std::string error;
    if (!ReadWavFile(path, &wave, &error)) {
        LogProblem("Alert sound: " + path + ": " + error);
        return;
    }
    PlaySound(wave);
}

void WavePlayer::PlaySound(const WaveSound& wave)
{
    const std::string device = SoundDeviceName();
    snd_pcm_t* pcm = nullptr;
    // Non-blocking, so a full device returns -EAGAIN and the loop can still notice a stop.
    int rc = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (rc < 0) {
        if (!missingDeviceLogged.exchange(true))
            SoundLog("Alert sound: no sound output on \"" + device + "\" (" + snd_strerror(rc) + ")");
        return;
    }
    // The argument 1 lets ALSA resample when the device lacks the file's rate.
    rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                            static_cast<unsigned>(wave.channels), static_cast<unsigned>(wave.rate), 1,
                            kLatencyUs);
    if (rc < 0) {
        LogProblem("Alert sound: \"" + device + "\" refuses the sound's format (" + snd_strerror(rc) + ")");
        snd_pcm_close(pcm);
        return;
    }
    {
        std::lock_guard guard(mutex_);
        status_.playing = true;
        status_.framesWritten = 0;
        status_.lastStopped = false;
        ++status_.started;
    }
    changed_.notify_all();

    const std::size_t frames = wave.Frames();
    // One fiftieth of a second for each write, 882 frames at 44100. Short chunks let a stop or a
    // volume change take hold soon.
    const std::size_t chunkFrames = std::max<std::size_t>(1, static_cast<std::size_t>(wave.rate) / 50);
    const auto soundTime = [&](std::size_t f) {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(f) / wave.rate));
    };
    const Clock::time_point begin = Clock::now();
    std::vector<std::int16_t> chunk;
    std::size_t written = 0;
    bool stopped = false;
    int busyWaits = 0; // consecutive waits for room; a device that never takes samples is given up
    while (written < frames) {
        if (Interrupted()) {
            stopped = true;
            break;
        }
        // Devices that take samples faster than they sound (files) are held to the sound's own time, so a
        // stop cuts it as it would on a loudspeaker.
        const Clock::duration ahead = soundTime(written) - (Clock::now() - begin);
        // With 500 ms written after 100 ms, the writing is 400 ms ahead and waits 200 ms.
        if (ahead > kLead && WaitInterrupted(ahead - kLead)) {
            stopped = true;
            break;
        }
        const std::size_t count = std::min(chunkFrames, frames - written);
        // The gain is read anew for each chunk, so a volume change applies while the sound plays.
        ScaleInto(wave.samples.data() + written * static_cast<std::size_t>(wave.channels),
                  count * static_cast<std::size_t>(wave.channels), SoftwareGainFactor(), chunk);
        const snd_pcm_sframes_t n = snd_pcm_writei(pcm, chunk.data(), count);
        if (n == -EAGAIN) {
            if (++busyWaits > kMaxBusyWaits) {
                LogProblem("Alert sound: \"" + device + "\" takes no samples");
                break;
            }
            snd_pcm_wait(pcm, kDeviceWaitMs);
            continue;
        }
        busyWaits = 0;
        if (n < 0) {
            // Recovers from an underrun or a suspended device. The written count has not moved, so
            // the same frames are sent again.
            if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) {
                LogProblem(std::string("Alert sound: playing failed (") + snd_strerror(static_cast<int>(n)) +
                           ")");
                break;
            }
            continue;
        }
        // The device may take fewer frames than offered; the next chunk starts at the first one
        // not taken.
        written += static_cast<std::size_t>(n);
        {
            std::lock_guard guard(mutex_);
            status_.framesWritten = written;
        }
    }
    if (!stopped && written == frames) {
        // Let the device play out what it holds before it is closed.
        const Clock::duration left = soundTime(frames) - (Clock::now() - begin);
        // Writing ends ahead of the sound, so the rest of its duration is waited out, still open
        // to interruption.
        stopped = left > Clock::duration::zero() && WaitInterrupted(left);
        // Device latency can outlast that time, so the remaining delay is polled up to ten times
        // at 50 ms, half a second at most.
        for (int i = 0; !stopped && i < 10; ++i) {
            snd_pcm_sframes_t delay = 0;
            if (snd_pcm_delay(pcm, &delay) < 0 || delay <= 0)
                break;
            stopped = WaitInterrupted(std::chrono::milliseconds(kDeviceWaitMs / 2));
        }
    }
    // Discards what is still buffered, which makes a stop take effect at once instead of after the
    // buffer has played.
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
    {
        std::lock_guard guard(mutex_);
        status_.playing = false;
        // True only for an interruption; a device failure ends the sound with false. Both ways
        // come through here, so each started sound is also counted as finished.
        status_.lastStopped = stopped;
        ++status_.finished;
    }
    changed_.notify_all();
}

} // namespace sound
