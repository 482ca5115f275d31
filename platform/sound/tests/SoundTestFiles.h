// Wave files and ALSA file outputs for the sound tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace soundtest {

// A mono or stereo PCM wave file of 16-bit samples.
inline QByteArray WavBytes(const std::vector<std::int16_t>& samples, int channels, int rate, int bits = 16)
{
    QByteArray data;
    for (std::int16_t s : samples) {
        if (bits == 8) {
            data.append(static_cast<char>((s >> 8) + 128));
        } else {
            data.append(static_cast<char>(s & 0xFF));
            data.append(static_cast<char>((s >> 8) & 0xFF));
        }
    }
    auto u32 = [](QByteArray& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [](QByteArray& b, std::uint16_t v) {
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>(v >> 8));
    };
    QByteArray out("RIFF");
    u32(out, static_cast<std::uint32_t>(36 + data.size()));
    out.append("WAVEfmt ");
    u32(out, 16);
    u16(out, 1);
    u16(out, static_cast<std::uint16_t>(channels));
    u32(out, static_cast<std::uint32_t>(rate));
    u32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(out, static_cast<std::uint16_t>(channels * bits / 8));
    u16(out, static_cast<std::uint16_t>(bits));
    out.append("data");
    u32(out, static_cast<std::uint32_t>(data.size()));
    out.append(data);
    return out;
}

// A square wave of the amplitude, `seconds` long, mono at 8000 frames per second.
inline std::vector<std::int16_t> SquareWave(int amplitude, double seconds, int rate = 8000)
{
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>((i / 20) % 2 ? -amplitude : amplitude);
    return s;
}

inline bool WriteSquareWav(const QString& path, int amplitude, double seconds)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(WavBytes(SquareWave(amplitude, seconds), 1, 8000)) > 0;
}

// The ALSA device name of a raw file output into `path`.
inline std::string FileDevice(const QString& path)
{
    return "file:'" + path.toStdString() + "',raw";
}

// The 16-bit samples an ALSA file output wrote, and their largest magnitude.
inline std::vector<std::int16_t> ReadRawSamples(const QString& path)
{
    QFile f(path);
    std::vector<std::int16_t> s;
    if (!f.open(QIODevice::ReadOnly))
        return s;
    const QByteArray b = f.readAll();
    s.resize(static_cast<std::size_t>(b.size() / 2));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(b[2 * i]) |
                                         (static_cast<std::uint8_t>(b[2 * i + 1]) << 8));
    return s;
}

inline int PeakOf(const std::vector<std::int16_t>& s)
{
    int peak = 0;
    for (std::int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

} // namespace soundtest
