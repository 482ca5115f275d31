// Reading of RIFF WAVE files with PCM samples into 16-bit samples.
#include "platform/sound/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace sound {

namespace {

constexpr std::size_t kMaxWaveBytes = 64u << 20; // no alert sound is near this

// Little-endian, as RIFF stores its numbers: 44 AC 00 00 in hex gives 44100. The top byte is
// widened to unsigned before the shift, because as an int it could run into the sign bit.
std::uint32_t U32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Returns false so that callers can report and leave in one statement; a null error pointer drops
// the text.
bool Fail(std::string* error, const char* text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// Walks the chunks up to the sample data, then checks the format and converts. The result is
// assigned only on success, so a failure leaves the caller's sound untouched.
bool ParseWav(const std::vector<std::uint8_t>& bytes, WaveSound* out, std::string* error)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    // The walk ends at the data chunk, so a format chunk must come before it; otherwise the format
    // stays 0 and is refused as not PCM.
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // The 8-byte chunk header must fit, which also keeps the subtraction for the available bytes
    // from wrapping.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::size_t size = U32(chunk + 4);
        const std::size_t available = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end 16 bytes into the chunk body.
            if (size < 16 || size > available)
                return Fail(error, "bad format chunk");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, available); // a truncated file plays what it has
            break;
        }
        if (size > available)
            break;
        // A chunk of 5 bytes advances by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1); // chunks are padded to even length
    }
    if (format != 1)
        return Fail(error, "not PCM samples");
    // These limits also keep the frame size between 1 and 4 bytes, so the division below is never
    // by zero.
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000 || (bits != 8 && bits != 16))
        return Fail(error, "unsupported sample format");
    if (!data)
        return Fail(error, "no sample data");
    WaveSound sound;
    sound.channels = channels;
    sound.rate = static_cast<int>(rate);
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
    // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo hold 2 whole
    // frames, so 4 samples.
    const std::size_t count = dataSize / frameBytes * static_cast<std::size_t>(channels);
    sound.samples.resize(count);
    // 8-bit samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768 and 255
    // becomes 32512.
    for (std::size_t i = 0; i < count; ++i)
        sound.samples[i] = bits == 8 ? static_cast<std::int16_t>((data[i] - 128) << 8)
                                     : static_cast<std::int16_t>(U16(data + 2 * i));
    *out = std::move(sound);
    return true;
}

bool ReadWavFile(const std::string& path, WaveSound* out, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail(error, "cannot open the file");
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // Checked before the buffer is allocated; tellg gives -1 when the position cannot be had.
    if (size < 0 || static_cast<std::size_t>(size) > kMaxWaveBytes)
        return Fail(error, "file too large");
    file.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short sets the fail bit, so a partly read file is refused here.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return Fail(error, "cannot read the file");
    return ParseWav(bytes, out, error);
}

} // namespace sound
