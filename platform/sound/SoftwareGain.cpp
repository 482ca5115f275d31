// The volumes of the master and wave lines where no mixer element controls them.
#include "platform/sound/SoftwareGain.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace sound {

namespace {

std::atomic<std::uint32_t> masterVolume{kVolumeMax};
std::atomic<std::uint32_t> waveVolume{kVolumeMax};

std::mutex watchMutex;
// A function-local static is built on first use, so a watcher may register even during static
// initialisation elsewhere.
std::map<int, std::function<void(MixerLineKind)>>& Watchers()
{
    static std::map<int, std::function<void(MixerLineKind)>> watchers;
    return watchers;
}
// Ids start at 1, which leaves 0 free to mean "no watch", as MixerLine uses it.
int nextWatchId = 1;

std::atomic<std::uint32_t>& Line(MixerLineKind line)
{
    return line == MixerLineKind::Master ? masterVolume : waveVolume;
}

} // namespace

std::uint32_t SoftwareVolume(MixerLineKind line)
{
    return Line(line).load();
}

void SetSoftwareVolume(MixerLineKind line, std::uint32_t volume)
{
    volume = std::min(volume, kVolumeMax);
    // Storing and comparing in one atomic step means that of two threads setting the same new
    // value, only one tells the watchers.
    if (Line(line).exchange(volume) == volume)
        return;
    // Watchers run on a copy with the mutex released, so they may add or remove watchers
    // themselves without a deadlock.
    std::map<int, std::function<void(MixerLineKind)>> watchers;
    {
        std::lock_guard guard(watchMutex);
        watchers = Watchers();
    }
    for (auto& [id, watcher] : watchers)
        watcher(line);
}

// With both lines at about half, the factor is about 0.25.
double SoftwareGainFactor()
{
    return static_cast<double>(masterVolume.load()) / kVolumeMax * static_cast<double>(waveVolume.load()) /
           kVolumeMax;
}

int WatchSoftwareVolume(std::function<void(MixerLineKind)> watcher)
{
    std::lock_guard guard(watchMutex);
    const int id = nextWatchId++;
    Watchers()[id] = std::move(watcher);
    return id;
}

void UnwatchSoftwareVolume(int id)
{
    std::lock_guard guard(watchMutex);
    Watchers().erase(id);
}

} // namespace sound
