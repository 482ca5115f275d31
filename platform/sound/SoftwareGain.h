// The volumes of the master and wave lines where no mixer element controls them: a gain the wave output
// applies to the samples. Process-wide; safe from any thread.
#pragma once

#include <cstdint>
#include <functional>

namespace sound {

enum class MixerLineKind { Master, Wave };

// The volume scale of every mixer line of the layer.
constexpr std::uint32_t kVolumeMax = 65535;

// Full volume until set.
std::uint32_t SoftwareVolume(MixerLineKind line);
// Sets the line (clamped to kVolumeMax) and tells the watchers when the value changed.
void SetSoftwareVolume(MixerLineKind line, std::uint32_t volume);
// Master times wave, 0..1.
double SoftwareGainFactor();

// A watcher of the software lines, called on the thread that changed a value. Returns an id for
// UnwatchSoftwareVolume.
int WatchSoftwareVolume(std::function<void(MixerLineKind)> watcher);
void UnwatchSoftwareVolume(int id);

} // namespace sound
