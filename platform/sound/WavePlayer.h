// Plays wave files on the alert sound device from a worker thread. A new sound replaces the one playing;
// stopping takes effect within a few tens of milliseconds. Samples are scaled by the software gain.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace sound {

struct WaveSound;

class WavePlayer {
public:
    struct Status {
        std::uint64_t handled = 0;       // requests taken up, played or not (no device, bad file)
        std::uint64_t started = 0;       // sounds that began to play
        std::uint64_t finished = 0;      // sounds that ended, played out or stopped
        bool playing = false;            // a sound is on the device now
        std::uint64_t framesWritten = 0; // of the current or last sound
        bool lastStopped = false;        // the last sound was cut short
    };

    WavePlayer();
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Starts playing the file without waiting; the sound playing is stopped first.
    void Play(const std::string& path);
    // Stops the sound playing and forgets one not yet begun.
    void Stop();

    Status CurrentStatus() const;
    // Waits until `done` holds for the status, at most `timeout`; false on time-out.
    bool WaitFor(const std::function<bool(const Status&)>& done, std::chrono::milliseconds timeout) const;

private:
    void Run();
    void PlayFile(const std::string& path);
    void PlaySound(const WaveSound& wave);
    // Waits up to `time` unless a stop, a new sound or the end comes first; true when one did.
    bool WaitInterrupted(std::chrono::steady_clock::duration time);
    bool Interrupted() const;
    void LogProblem(const std::string& text);

    mutable std::mutex mutex_;
    mutable std::condition_variable wake_;    // the worker waits here for work
    mutable std::condition_variable changed_; // waiters for a status change wait here
    std::optional<std::string> pending_;
    bool stop_ = false;
    bool quit_ = false;
    Status status_;
    std::string lastProblem_;
    std::thread worker_;
};

} // namespace sound
