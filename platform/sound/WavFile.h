// Reading of RIFF WAVE files with PCM samples into 16-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

struct WaveSound {
    int channels = 0;
    int rate = 0;                      // frames per second
    std::vector<std::int16_t> samples; // interleaved, channels per frame

    std::size_t Frames() const
    {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

// Reads a PCM wave file of 8 or 16 bits per sample, 1 or 2 channels; 8-bit samples are widened. False
// with `error` saying why for a missing file or another format.
bool ReadWavFile(const std::string& path, WaveSound* out, std::string* error);

// The same from the file's bytes.
bool ParseWav(const std::vector<std::uint8_t>& bytes, WaveSound* out, std::string* error);

} // namespace sound
