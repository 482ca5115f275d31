// The ENC usage ring file and its hourly copies.
#include "voyage/EncUsage.h"

#include "common/Crc32.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// 22 bytes times 720 slots gives 15840 bytes, the full size of the ring on disk.
constexpr std::size_t kRingBytes = sizeof(EncUsedEntry) * kEncUsedSlots;

std::uint16_t DayNumber(double oleDate)
{
    // Written as a negated range test so that a NaN date, which fails both comparisons, also gives
    // 0.
    if (!(oleDate > 0.0 && oleDate < 65536.0))
        return 0;
    // The time of day is cut off: 45000.75 becomes 45000.
    return static_cast<std::uint16_t>(oleDate);
}

bool WriteAside(const QString& path, const char* data, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteFileAtomically(path, std::string_view(data, static_cast<std::size_t>(size)));
}

} // namespace

QString EncUsedFilePath()
{
    return ProgramPath("\\log\\ENCused.dat");
}

EncUsedRing ParseEncUsed(const char* data, std::size_t size)
{
    EncUsedRing ring{};
    // Bytes past the ring's end are ignored, so the copy cannot overrun the array.
    std::memcpy(ring.data(), data, std::min(size, kRingBytes));
    return ring;
}

EncUsedRing ReadEncUsedFile(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return EncUsedRing{};
    const QByteArray bytes = in.read(kRingBytes);
    return ParseEncUsed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void UpdateEncUsedFile(const QString& path, const std::tm& local, const std::vector<TMapLegendData>& rows)
{
    EncUsedRing ring = ReadEncUsedFile(path);
    // 01:05 and 13:05 both give slot 65; the afternoon flag tells them apart.
    const int slot = (local.tm_hour % 12) * 60 + local.tm_min;
    if (slot < 0 || slot >= kEncUsedSlots)
        return;
    EncUsedEntry& e = ring[slot];
    // Clears the claim of twelve hours ago first; without a row at the position, the slot's other
    // fields keep their old values.
    e.agency = 0;
    for (const TMapLegendData& row : rows) {
        if (!row.atPosition)
            continue;
        e.afternoon = local.tm_hour >= 12 ? 1 : 0;
        e.agency = row.agency;
        // Zeroing first keeps the tail of a longer old name from showing behind a shorter new one.
        std::memset(e.cell, 0, sizeof e.cell);
        std::memcpy(e.cell, row.cellName.data(), std::min(row.cellName.size(), sizeof e.cell));
        e.enc = row.isEnc ? 1 : 0;
        e.edition = static_cast<std::int16_t>(row.edition);
        e.editionDate = DayNumber(row.editionDate);
        e.update = static_cast<std::int16_t>(row.updateNumber);
        e.updateDate = DayNumber(row.updateDate);
        break;
    }
    // The modulo wraps slot 719 to slot 0. Just the agency of that entry is overwritten.
    ring[(slot + 1) % kEncUsedSlots].agency = kEncUsedNextMark;
    WriteAside(path, reinterpret_cast<const char*>(ring.data()), kRingBytes);
}

std::uint32_t EncCopyCrc(const char* data, std::size_t size)
{
    std::uint32_t crc = kEncCopyCrcStart;
    for (std::size_t i = 0; i < size; ++i)
        crc = Crc32Update(static_cast<std::uint8_t>(data[i]), crc);
    return crc;
}

void WriteEncUsageLog(const std::tm& local)
{
    char name[32];
    std::snprintf(name, sizeof name, "\\Log\\%02d%02d%02d%02d.enc", local.tm_year % 100, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour);
    const QString copy = ProgramPath(name);
    QFile in(EncUsedFilePath());
    if (copy.isEmpty() || !in.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = in.read(kRingBytes);
    // Pads a short ring file with zeros, so the CRC below covers a fixed length.
    bytes.resize(kRingBytes, '\0');
    const std::uint32_t crc = EncCopyCrc(bytes.constData(), kRingBytes);
    // The CRC goes in low byte first, making the copy 15844 bytes long.
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((crc >> (8 * i)) & 0xFF));
    // The first copy of an hour stays.
    if (QFileInfo::exists(copy))
        return;
    if (WriteAside(copy, bytes.constData(), bytes.size()))
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}
